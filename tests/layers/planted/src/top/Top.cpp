#include "top/Top.h"
#include "asker/Asker.h"
#include "base/Base.h"
#include "held/Held.h"
#include "services/BusNames.h"
#include "services/Chime.h"
int topSum() { return topValue() + baseValue() + heldRing() + (askerName() != nullptr); }
// alias declares each of these through a function type.
int topTwice() { return 2 * topSum(); }
int topThrice() { return 3 * topSum(); }
int topFour() { return 4 * topSum(); }
class TopChime : public Chime {
public:
    int ring() override { return topSum(); }
};
// Names the commands relative and declarer answer, which closes a cycle through each with the bus
// counted only where its road up to top is counted too.
const char* topAsks() { return cmd::kDeclarerValue.text != nullptr ? cmd::kRelativeValue.text : nullptr; }
