// What the extra menu asks of the modules above the main screens. The setup centre answers the
// configurator's way out of setup; the laser pointer, the CNC switches, the data output and the
// modal windows join with their modules.
#include "tarvo/Wiring.h"

#include "screens/SetupPage.h"
#include "screens/ToolBarLinks.h"
#include "serial/DataOutput.h"

namespace {

class ProductExtraMenuLinks final : public ExtraMenuLinks {
public:
    void leaveSetupForConfigurator() override { leaveSetupCentre(); }
    void sendValue(char letter) override
    {
        const char name[2] = {letter, '\0'};
        sendPositionLine(String(name));
    }
};

ProductExtraMenuLinks gExtraMenuLinks;

}  // namespace

void installExtraMenuLinks() { setExtraMenuLinks(&gExtraMenuLinks); }

void restoreExtraMenuLinks() { setExtraMenuLinks(nullptr); }
