// The setup centre's answers to the main screens: the frame made at start-up, the page on show,
// leaving setup for a routine that needs the main screen, and the touch calibration's page save.
// The encoder procedures of the board's windows and the main screens reach the encoders page.
#include "tarvo/Wiring.h"

#include "axisbd/windows/AxisWindowLinks.h"
#include "screens/MainScreenLinks.h"
#include "screens/MainState.h"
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
    setEncoderPageLinks(&gEncoderPageLinks);
}

void restoreSetupLinks()
{
    setMainSetupLinks(nullptr);
    setEncoderPageLinks(nullptr);
}
