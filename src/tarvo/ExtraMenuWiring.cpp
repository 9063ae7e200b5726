// What the extra menu asks of the modules above the main screens: the data output and the send
// prompt's window join with their modules.
#include "tarvo/Wiring.h"

#include "programs/send/SendPromptSelectionWindow.h"
#include "screens/ToolBarLinks.h"

namespace {

class ProductExtraMenuLinks final : public ExtraMenuLinks {
public:
    void runSendPromptWindow() override { ::runSendPromptWindow(); }
};

ProductExtraMenuLinks gExtraMenuLinks;

}  // namespace

void installExtraMenuLinks() { setExtraMenuLinks(&gExtraMenuLinks); }

void restoreExtraMenuLinks() { setExtraMenuLinks(nullptr); }
