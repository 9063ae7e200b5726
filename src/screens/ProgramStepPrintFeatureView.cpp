/*
 * A program step that prints the view of one feature, which it remembers by id rather than by
 * pointer. When run, it looks the id up in the current feature list and prints only if the feature
 * is there. Saving and loading use the same scope and field name, so renaming either on one side
 * alone makes stored steps unreadable.
 */
#include "screens/ProgramStepPrintFeatureView.h"

#include "features/Feature.h"
#include "features/FeatureList.h"
#include "graphicsapi/DeviceContext.h"
#include "graphicsapi/DrawPrimitives.h"
#include "programs/ProgramManager.h"
#include "screens/FeaturePanel.h"
#include "storage/TokenFile.h"
#include "text/TextList.h"

namespace {

constexpr const char* kDestinationKeys[] = {"ListUSBPrinter", "ListSerialDevice", "ListFile", "ListUSBEpson"};
constexpr int32_t kDestinationCount = 4;

}  // namespace

ProgramStepPrintFeatureView::ProgramStepPrintFeatureView() : mName(kTypeName) {}

ProgramStepPrintFeatureView::ProgramStepPrintFeatureView(int32_t featureId) : mName(kTypeName), mFeatureId(featureId) {}

String ProgramStepPrintFeatureView::getDisplayName() { return currentText("ProgStepPrintFeatView"); }

void ProgramStepPrintFeatureView::execute(CountPtr<ExecuteStepResult>& result, int32_t tick)
{
    setRunTick(tick);
    // The modal flag is held for the whole lookup and print. Any new early return before it is
    // lowered again would leave the program manager believing a modal window is still up.
    gProgramManager.setModalShown(true);
    CountPtr<Feature> feature;
    if (gFeatureList.isValid() && gFeatureList->findById(mFeatureId, feature) && feature.isValid())
        printFeatureView(feature);
    gProgramManager.setModalShown(false);
    // A missing feature or a failed print does not stop the program.
    result = new ExecuteStepResultNextStep;
}

void ProgramStepPrintFeatureView::paint(DeviceContext& context, int16_t x, int16_t y, int32_t)
{
    ScrRect r(mRect);
    r.offset(x, y);
    context.pushState();
    context.setFontSize(20);
    context.setColor(0);
    context.setFont(0);
    int32_t penX = r.getLeft() + 20;
    int32_t penY = r.getTop() + 95;
    drawString(context, currentText("SetupPrintDestination"), penX, penY);
    penX += 22;
    // A destination outside 0 to 3 leaves just the label drawn, as it would index past the key
    // table.
    if (mDestination >= 0 && mDestination < kDestinationCount)
        drawString(context, currentText(kDestinationKeys[mDestination]), penX, penY);
    context.popState();
    Control::setDirty(false);
}

bool ProgramStepPrintFeatureView::save(TokenFile& file)
{
    TokenScope scope(file, "PrintFeatViewStep");
    return scope.entered() && file.writeInt("mFeatureId", mFeatureId);
}

bool ProgramStepPrintFeatureView::load(TokenFile& file)
{
    TokenScope scope(file, "PrintFeatViewStep");
    uint8_t bytes[4];
    if (!scope.entered() || !file.read("mFeatureId", bytes, 4))
        return false;
    // The bytes are stored lowest first: 44, 1, 0, 0 gives 44 + 1 * 256 = 300. Shifting them as
    // unsigned values keeps a high top byte from overflowing a signed int. On a failed read the
    // earlier return leaves mFeatureId as it was.
    mFeatureId =
        int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24);
    return true;
}

void registerFeatureViewSteps()
{
    registerStepKind(ProgramStepPrintFeatureView::kTypeName, ProgramStepPrintFeatureView::create);
}
