#include "serial/SerialService.h"

#include "serial/DataOutput.h"

namespace {

class SerialService final : public Serial {
public:
    void sendAxisValues(const Array<String>& names) override { ::sendAxisValues(names); }
};

SerialService gSerialService;

}  // namespace

Serial& serialService() { return gSerialService; }
