// What the toolkit asks of the program manager's state, the main screens and the feature model.
// The program manager, its cursor and the feature list answer; the others' overrides go here as
// they arrive.
#include "tarvo/Wiring.h"

#include "features/FeatureList.h"
#include "programs/ProgramManager.h"
#include "screens/MainHandlers.h"
#include "ui/FeatureLinks.h"
#include "ui/UiLinks.h"

namespace {

class ProductUiLinks final : public UiLinks {
public:
    bool isProgramRunning() override { return gProgramManager.isRunning(); }
    bool isProgramIdle() override { return gProgramManager.isIdle(); }
    bool isStartupPending() override { return isMainStartupPending(); }
};

class ProductFeatureLinks final : public FeatureLinks {
public:
    bool isFeatureListShown() override { return gFeatureList->getDisp(); }
    bool isProgramShown() override { return gFeatureList->getDprog(); }
    bool isCurrentFeatureRow(int32_t row) override { return gFeatureList->isCurrentRow(row); }
    bool isProgramEditing() override { return gProgramManager.isEditing(); }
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
