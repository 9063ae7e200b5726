// What the extra menu asks of the modules above the main screens: the data output and the send
// prompt's window join with their modules.
#include "tarvo/Wiring.h"

#include "programs/send/SendPromptSelectionWindow.h"
#include "screens/ToolBarLinks.h"
#include "serial/DataOutput.h"

namespace {

class ProductExtraMenuLinks final : public ExtraMenuLinks {
public:
    void sendValue(char letter) override
    {
        const char name[2] = {letter, '\0'};
        Array<String> names;
        names.append(String(name));
        sendAndRecordValues(names);
    }
    void runSendPromptWindow() override { ::runSendPromptWindow(); }
};

ProductExtraMenuLinks gExtraMenuLinks;

}  // namespace

void installExtraMenuLinks() { setExtraMenuLinks(&gExtraMenuLinks); }

void restoreExtraMenuLinks() { setExtraMenuLinks(nullptr); }
