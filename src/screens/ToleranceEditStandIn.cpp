/*
 * A window with a single edit field that load() fills from the last feature's current tolerance.
 * Each load is counted, even one that finds no tolerance.
 */
#include "screens/ToleranceEditStandIn.h"

#include "features/Feature.h"
#include "features/FeatureList.h"
#include "string/QuickString.h"
#include "tolerances/Tol.h"
#include "ui/TolEditBox.h"

namespace {
constexpr int32_t kDecimalEntry = 10;
}

ToleranceEditStandIn::ToleranceEditStandIn(const ScrRect& rect) : Window(rect, 0)
{
    mField = new TolEditBox(ScrRect(10, 10, 200, 40, ScrRect::kOriginSize), 1, kDecimalEntry, 12, false, true, 20, true,
                            false);
    addChild(mField);
}

void ToleranceEditStandIn::load()
{
    ++mLoads;
    String name;
    if (gLastFeature.isValid()) {
        CountPtr<Tol> current = gLastFeature->getCurrentTolerance();
        if (current.isValid())
            name = current->getNameText();
    }
    // Without a feature or a tolerance the name is still empty here, which clears the text of an
    // earlier load.
    mField->setValueText(QuickString(name));
}
