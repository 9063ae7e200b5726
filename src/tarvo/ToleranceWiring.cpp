// What the tolerance windows ask of the main screens: whether the tolerance view is up.
#include "tarvo/Wiring.h"

#include "screens/MainWindow.h"
#include "tolerances/windows/ToleranceWindowLinks.h"

namespace {

class ToleranceView : public ToleranceWindowLinks {
public:
    bool isToleranceView() override { return gViewMode == 4; }
};

ToleranceView gToleranceView;

}  // namespace

void installToleranceLinks() { setToleranceWindowLinks(&gToleranceView); }

void restoreToleranceLinks() { setToleranceWindowLinks(nullptr); }
