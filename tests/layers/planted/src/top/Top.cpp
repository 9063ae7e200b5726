#include "top/Top.h"
#include "base/Base.h"
#include "services/Chime.h"
int topSum() { return topValue() + baseValue(); }
class TopChime : public Chime {
public:
    int ring() override { return topSum(); }
};
