#include "top/Top.h"
#include "asker/Asker.h"
#include "base/Base.h"
#include "held/Held.h"
#include "services/Chime.h"
int topSum() { return topValue() + baseValue() + heldRing() + (askerName() != nullptr); }
class TopChime : public Chime {
public:
    int ring() override { return topSum(); }
};
