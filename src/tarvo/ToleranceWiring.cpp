// What the tolerance evaluations ask of the feature list: the feature model's own answers; and
// what the tolerance windows ask of the main screens: whether the tolerance view is up.
#include "tarvo/Wiring.h"

#include "features/FeatureToleranceLinks.h"
#include "screens/MainWindow.h"
#include "tolerances/ToleranceLinks.h"
#include "tolerances/windows/ToleranceWindowLinks.h"

namespace {

class ToleranceView : public ToleranceWindowLinks {
public:
    bool isToleranceView() override { return gViewMode == 4; }
};

ToleranceView gToleranceView;

}  // namespace

void installToleranceLinks()
{
    setToleranceLinks(&featureToleranceLinks());
    setToleranceWindowLinks(&gToleranceView);
}

void restoreToleranceLinks()
{
    setToleranceWindowLinks(nullptr);
    setToleranceLinks(nullptr);
}
