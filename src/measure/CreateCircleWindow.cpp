/*
 * Takes a circle's centre and size from the operator and makes the circle. The typed values go
 * into the setup settings, buildCircle reads them back from there, and the listed circle becomes
 * gMeasuredFeature, which the program step and the undo step then take.
 */
#include "measure/CreateCircleWindow.h"

#include "features/core/CircleFeature.h"
#include "features/core/FeatureList.h"
#include "geometry/core/MathCircle.h"
#include "measure/ProgramStepCreateFeature.h"
#include "misc/SetupSettings.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/UndoStack.h"
#include "text/TextList.h"

namespace {

constexpr int32_t kCircleCode = 1;

// Filled by position: the getters of x, y, z, radius flag and size, then the setters in the same
// order.
const RoundSettings kCircleSettings = {&SetupSettings::getCircleX,       &SetupSettings::getCircleY,
                                       &SetupSettings::getCircleZ,       &SetupSettings::getCircleRadDiam,
                                       &SetupSettings::getCircleSize,    &SetupSettings::setCircleX,
                                       &SetupSettings::setCircleY,       &SetupSettings::setCircleZ,
                                       &SetupSettings::setCircleRadDiam, &SetupSettings::setCircleSize};

}  // namespace

CreateCircleWindow::CreateCircleWindow()
    : CreateRoundWindow(ScrRect(150, 110, 370, 250, ScrRect::kOriginSize), lookupText("CreateCircle"),
                        lookupText("CreateCircles"))
{
    const int32_t step = rowStep(5.5);
    mXBox = addCentreRow(step, "CreateX");
    mYBox = addCentreRow(2 * step, "CreateY");
    // Needs mXBox, since it sets the focus there; load comes last because it writes into all the
    // boxes.
    addSizeRows(step);
    load();
}

CreateCircleWindow::~CreateCircleWindow() = default;

void CreateCircleWindow::load()
{
    if (gSetupSettings.isValid())
        showValues(kCircleSettings.remembered(*gSetupSettings));
}

void CreateCircleWindow::apply()
{
    if (!gSetupSettings.isValid() || !boxesUsable({&mXBox, &mYBox, &mZBox, &mValueBox})) {
        mOk = false;
        return;
    }
    // Stored before building, as buildCircle looks at the settings and not at the boxes.
    kCircleSettings.remember(*gSetupSettings, typedValues());
    // On failure neither a program step nor an undo step is made, and the cleared mOk keeps the
    // window open.
    if (!buildCircle()) {
        mOk = false;
        return;
    }
    gProgramManager.addStep(new ProgramStepCreateFeature(gMeasuredFeature));
    pushUndo(new UndoCreateCircle);
}

bool buildCircle()
{
    if (!gSetupSettings.isValid())
        return false;
    const RoundValues values = kCircleSettings.remembered(*gSetupSettings);
    CountPtr<Feature> feature;
    int32_t code;
    MathCircle* circle = newRoundFeature<CircleFeature, MathCircle>(values, feature, code);
    if (circle == nullptr)
        return false;
    // radiusLength turns the size into a radius according to the radius flag, so setRadius gets a
    // radius even when a diameter was typed.
    circle->setRadius(values.radiusLength());
    return listCreatedFeature(feature);
}

// Reads the settings unchecked: make it only where they are valid, as apply does after its own
// test.
UndoCreateCircle::UndoCreateCircle()
    : UndoCreateFeature(gMeasuredFeature, kCircleCode), mValues(kCircleSettings.remembered(*gSetupSettings))
{}

UndoCreateCircle::~UndoCreateCircle() = default;

void UndoCreateCircle::restoreValues()
{
    if (gSetupSettings.isValid())
        kCircleSettings.remember(*gSetupSettings, mValues);
}
