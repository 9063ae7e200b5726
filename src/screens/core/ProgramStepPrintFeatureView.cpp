/*
 * A program step that prints the view of one feature, identified by its id. When run, it waits
 * while another print holds the session, otherwise looks the feature up, prints it and lets the
 * program go on. The free functions below serve its painting and storage: one draws the
 * destination caption, and a matching pair writes and reads a record holding just a feature id.
 * Registration ties the step's type name to its factory.
 */
#include "screens/core/ProgramStepPrintFeatureView.h"

#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "programs/core/ProgramIcons.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramRun.h"
#include "screens/core/FeaturePanel.h"
#include "screens/core/PrintSession.h"
#include "storage/TokenFile.h"
#include "text/TextList.h"

namespace {

// The position in this table is the destination number, so the order matters and kDestinationCount
// must match its length.
constexpr const char* kDestinationKeys[] = {"ListUSBPrinter", "ListSerialDevice", "ListFile", "ListUSBEpson"};
constexpr int32_t kDestinationCount = 4;

}  // namespace

ProgramStepPrintFeatureView::ProgramStepPrintFeatureView() : mName(kTypeName) {}

ProgramStepPrintFeatureView::ProgramStepPrintFeatureView(int32_t featureId) : mName(kTypeName), mFeatureId(featureId) {}

String ProgramStepPrintFeatureView::getDisplayName() { return currentText("ProgStepPrintFeatView"); }

void ProgramStepPrintFeatureView::execute(CountPtr<ExecuteStepResult>& result, int32_t tick)
{
    setRunTick(tick);
    // Started from a step between the pages of a running print, it waits for that print's end.
    if (PrintSession::running()) {
        // The plain result, unlike ExecuteStepResultNextStep below, does not move the program on.
        // Returning before the modal flag is touched leaves that flag as it was.
        result = new ExecuteStepResult;
        return;
    }
    // The flag brackets the lookup and the print; a return added between the two calls would leave
    // it set.
    gProgramRun.setModalShown(true);
    CountPtr<Feature> feature;
    // The feature is looked up by id at each run, so one deleted since the step was made is simply
    // not found and nothing is printed.
    if (gFeatureList.isValid() && gFeatureList->findById(mFeatureId, feature) && feature.isValid())
        printFeatureView(feature);
    gProgramRun.setModalShown(false);
    // A missing feature or a failed print does not stop the program.
    result = new ExecuteStepResultNextStep;
}

void ProgramStepPrintFeatureView::paint(DeviceContext& context, int16_t x, int16_t y, int32_t)
{
    ScrRect r(mRect);
    r.offset(x, y);
    paintPrintDestination(context, r, mDestination);
    Control::setDirty(false);
}

bool ProgramStepPrintFeatureView::save(TokenFile& file)
{
    // The record name must be the same as in load, or stored steps can no longer be read.
    return saveFeatureIdRecord(file, "PrintFeatViewStep", mFeatureId);
}

bool ProgramStepPrintFeatureView::load(TokenFile& file)
{
    return loadFeatureIdRecord(file, "PrintFeatViewStep", mFeatureId);
}

void paintPrintDestination(DeviceContext& context, const ScrRect& stepRect, int32_t destination)
{
    context.pushState();
    context.setFontSize(20);
    context.setColor(0);
    context.setFont(0);
    int32_t penX = stepRect.getLeft() + 20;
    int32_t penY = stepRect.getTop() + 95;
    drawString(context, currentText("SetupPrintDestination"), penX, penY);
    penX += 22;
    // A number outside 0 to 3 leaves the caption without a destination instead of reading past the
    // table.
    if (destination >= 0 && destination < kDestinationCount)
        drawString(context, currentText(kDestinationKeys[destination]), penX, penY);
    context.popState();
}

bool saveFeatureIdRecord(TokenFile& file, const char* record, int32_t featureId)
{
    // The scope object must outlive the write, since the value belongs inside the record it has
    // entered.
    TokenScope scope(file, record);
    return scope.entered() && file.writeInt("mFeatureId", featureId);
}

bool loadFeatureIdRecord(TokenFile& file, const char* record, int32_t& featureId)
{
    TokenScope scope(file, record);
    uint8_t bytes[4];
    if (!scope.entered() || !file.read("mFeatureId", bytes, 4))
        return false;
    // The id is stored lowest byte first: 44, 1, 0, 0 gives 44 + 256 = 300. The bytes are widened
    // to unsigned before shifting, so a high top byte does not shift into a sign bit. After a
    // failed read featureId keeps its old value.
    featureId =
        int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24);
    return true;
}

void registerFeatureViewSteps()
{
    registerStepKind(ProgramStepPrintFeatureView::kTypeName, ProgramStepPrintFeatureView::create);
}

ScrBitmap* ProgramStepPrintFeatureView::getIcon() { return &gPrintFeatureViewStepBitmap; }
