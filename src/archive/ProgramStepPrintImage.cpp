#include "archive/ProgramStepPrintImage.h"

#include "archive/ArchivePrinting.h"
#include "archive/VideoArchive.h"
#include "archive/VideoArchiveImageStore.h"
#include "features/Feature.h"
#include "features/FeatureList.h"
#include "features/VideoImageFeature.h"
#include "graphicsapi/DeviceContext.h"
#include "graphicsapi/DrawPrimitives.h"
#include "programs/ProgramManager.h"
#include "storage/TokenFile.h"
#include "text/TextList.h"

namespace {

constexpr const char* kPrintDestinationKeys[] = {"ListUSBPrinter", "ListSerialDevice", "ListFile", "ListUSBEpson"};
constexpr int32_t kPrintDestinationCount = 4;

}  // namespace

ProgramStepPrintImage::ProgramStepPrintImage() : mName(kTypeName) {}

String ProgramStepPrintImage::getDisplayName() { return currentText("ProgStepPrintImage"); }

void ProgramStepPrintImage::execute(CountPtr<ExecuteStepResult>& result, int32_t tick)
{
    setRunTick(tick);
    gProgramManager.setModalShown(true);
    bool printed = false;
    CountPtr<Feature> feature;
    CountPtr<VqfImage> image;
    if (gFeatureList.isValid() && gFeatureList->findById(mFeatureId, feature) && feature.isValid() &&
        feature->getType() == kVideoImageFeatureType &&
        gVideoArchiveImageStore.findImageById(static_cast<VideoImageFeature&>(*feature).getImageId(), image)) {
        const CountPtr<Feature> previous = gLastFeature;
        gLastFeature = feature;
        printed = printArchivedImage(image, true);
        gLastFeature = previous;
    }
    if (!printed)
        archiveMessage("ImagePrintFailure");
    gProgramManager.setModalShown(false);
    result = new ExecuteStepResultNextStep;
}

void ProgramStepPrintImage::paint(DeviceContext& context, int16_t x, int16_t y, int32_t)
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
    if (mDestination >= 0 && mDestination < kPrintDestinationCount)
        drawString(context, currentText(kPrintDestinationKeys[mDestination]), penX, penY);
    context.popState();
    Control::setDirty(false);
}

bool ProgramStepPrintImage::save(TokenFile& file)
{
    TokenScope scope(file, "PrintImageStep");
    return scope.entered() && file.writeInt("mFeatureId", mFeatureId);
}

bool ProgramStepPrintImage::load(TokenFile& file)
{
    TokenScope scope(file, "PrintImageStep");
    uint8_t bytes[4];
    if (!scope.entered() || !file.read("mFeatureId", bytes, 4))
        return false;
    mFeatureId =
        int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24);
    return true;
}
