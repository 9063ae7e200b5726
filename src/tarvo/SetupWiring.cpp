// The setup centre's answers to the main screens: the frame made at start-up, the page on show,
// leaving setup for a routine that needs the main screen, and the touch calibration's page save;
// the debug page's log history, kept while the debug setting is on. The encoder procedures of the
// board's windows and the main screens reach the encoders page.
#include "tarvo/Wiring.h"

#include "axisbd/windows/AxisWindowLinks.h"
#include "module/LogHistory.h"
#include "screens/MainScreenLinks.h"
#include "screens/MainState.h"
#include "setup/DebugPage.h"
#include "setup/EncodersPage.h"
#include "setup/SetupWindow.h"
namespace {

class ProductEncoderPageLinks final : public EncoderPageLinks {
public:
    bool isEncoderPageOpen() override { return gSetupActive && gSetupEncodersWindow != nullptr; }
    int32_t selectedAxis() override
    {
        return gSetupEncodersWindow != nullptr ? gSetupEncodersWindow->getSelectedAxis() : 0;
    }
    void savePage() override
    {
        if (gSetupEncodersWindow != nullptr)
            gSetupEncodersWindow->save();
    }
    void loadPage() override
    {
        if (gSetupEncodersWindow != nullptr)
            gSetupEncodersWindow->load();
    }
};

ProductEncoderPageLinks gEncoderPageLinks;

}  // namespace

void installSetupLinks()
{
    setMainSetupLinks(&setupCentreLinks());
    setLogHistoryGate(debugHistoryGate);
    setEncoderPageLinks(&gEncoderPageLinks);
}

void restoreSetupLinks()
{
    setEncoderPageLinks(nullptr);
    setLogHistoryGate(nullptr);
    setMainSetupLinks(nullptr);
}
