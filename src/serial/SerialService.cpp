#include "serial/SerialService.h"

#include "posvec/PosVec.h"
#include "serial/DataOutput.h"
#include "serial/Rs232PortTable.h"

namespace {

class SerialService final : public Serial {
public:
    bool compensatedProbePosition(PosVec& out) override
    {
        getProbeHitPosition(out);
        return true;
    }
    bool sendString(const char* text, int32_t port) override { return gRs232PortTable.sendString(text, port); }
    void sendAxisValues(const Array<String>& names) override { ::sendAxisValues(names); }
};

SerialService gSerialService;

}  // namespace

Serial& serialService() { return gSerialService; }
