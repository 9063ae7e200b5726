/*
 * Adapts the Serial interface to the module's free functions, holding no state of its own, so
 * callers reach the data output, gauges and port 0 through one shared object.
 */
#include "serial/SerialService.h"

#include "containers/Array.h"
#include "posvec/PosVec.h"
#include "serial/DataOutput.h"
#include "serial/GaugeInput.h"
#include "serial/SerialPorts.h"
#include "string/String.h"

namespace {

class SerialService final : public Serial {
public:
    bool compensatedProbePosition(PosVec& out) override
    {
        getProbeHitPosition(out);
        return true;
    }
    void sendAxisValues(const Array<String>& names) override { ::sendAxisValues(names); }

    // Builds a list of one name, so 'X' goes out as "X" by the list-based send.
    void sendValue(char letter) override
    {
        const char name[2] = {letter, '\0'};
        Array<String> names;
        names.append(String(name));
        sendAndRecordValues(names);
    }

    // Always true: the position call reports no failure.
    bool displayedPosition(double& x, double& y, double& z) override
    {
        getDisplayedPosition(x, y, z);
        return true;
    }
    bool readGauge(int32_t axis, double& value, bool& error) override { return readGaugeAxis(axis, value, error); }

    bool configureSerialPort(int32_t baud, int32_t dataBits, int32_t parity, int32_t stopBits,
                             int32_t handshake) override
    {
        return configureSerialPort0(baud, dataBits, parity, stopBits, handshake);
    }
    // The leading :: picks the free function; without it the method would call itself endlessly.
    bool openSerialPort0() override { return ::openSerialPort0(); }
    void closeSerialPorts() override { ::closeSerialPorts(); }
};

SerialService gSerialService;

}  // namespace

Serial& serialService() { return gSerialService; }
