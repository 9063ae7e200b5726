// What the toolkit asks of the program manager, the image controller, the main screens and the
// feature model. The program manager, its cursor and the feature list answer; the others'
// overrides go here as they arrive.
#include "tarvo/Wiring.h"

#include "features/FeatureList.h"
#include "programs/ProgramCursor.h"
#include "programs/ProgramManager.h"
#include "screens/MainHandlers.h"
#include "ui/FeatureLinks.h"
#include "ui/UiLinks.h"
#include "video/ImageController.h"

namespace {

class ProductUiLinks final : public UiLinks {
public:
    bool isProgramRunning() override { return gProgramManager.isRunning(); }
    bool isProgramIdle() override { return gProgramManager.isIdle(); }
    void stopProgram() override { gProgramManager.stop(); }
    bool programKeyPress(int32_t key) override { return gProgramManager.keyPress(key); }
    bool isStartupPending() override { return isMainStartupPending(); }
    void stepBacklight(bool up) override { gImageController.stepBacklight(up); }
};

class ProductFeatureLinks final : public FeatureLinks {
public:
    bool isFeatureListShown() override { return gFeatureList->getDisp(); }
    bool isProgramShown() override { return gFeatureList->getDprog(); }
    bool isCurrentFeatureRow(int32_t row) override { return gFeatureList->isCurrentRow(row); }
    bool isProgramEditing() override { return gProgramManager.isEditing(); }
    bool isProgramCursorRow(int32_t row) override { return gProgramCursor.isCurrentRow(row); }
};

ProductUiLinks gUiLinks;
ProductFeatureLinks gFeatureLinks;

}  // namespace

void installUiLinks()
{
    setUiLinks(&gUiLinks);
    setFeatureLinks(&gFeatureLinks);
}

void restoreUiLinks()
{
    setFeatureLinks(nullptr);
    setUiLinks(nullptr);
}
