// Archiving the camera picture as a video image feature: the frame is frozen on the screen, the
// feature takes the part position and one point, enters the feature list and shows the new
// archived image, which carries the feature's data. In a program run the feature stays out of the
// list and the image takes the annotations of the image recorded with the program.
#include "archive/VideoArchive.h"
#include "archive/VideoArchiveImageStore.h"
#include "features/core/Feature.h"
#include "features/core/FeatureImage.h"
#include "features/core/FeatureList.h"
#include "features/core/VideoImageFeature.h"
#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/MathVideoImage.h"
#include "geometry/core/ProbeTip.h"
#include "geometry/core/ProbedPointList.h"
#include "geometry/core/ProbedPt.h"
#include "measure/ProgramStepMeasure.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "module/ParamList.h"
#include "programs/core/BusNames.h"
#include "programs/core/ProgramManager.h"
#include "screens/core/MainState.h"

#include <new>

namespace {

// The list takes the feature unless it is full or refuses the name.
void addFeatureToList(const CountPtr<Feature>& feature)
{
    if (!gFeatureList.isValid())
        return;
    try {
        gFeatureList->add(feature);
    } catch (const char*) {
        return;
    }
    gLastFeature = feature;
    gFeatureList->unmarkAll();
    gFeatureList->selectLast();
}

// The items a program's feature carries, as an image the store can copy from.
CountPtr<VqfImage> programImageOf(const CountPtr<FeatureImage>& data)
{
    CountPtr<VqfImage> image(new (std::nothrow) VqfImage);
    if (!image.isValid() || !data.isValid())
        return CountPtr<VqfImage>();
    uint32_t position = 0;
    int32_t type = 0;
    Array<uint8_t> bytes;
    while (data->nextMarkupItem(position, type, bytes)) {
        CountPtr<VqfData> item = VqfImage::makeBlock(type, bytes.firstPos(), bytes.count());
        if (!item.isValid() || !image->mItems.append(item))
            return CountPtr<VqfImage>();
    }
    position = 0;
    String text;
    while (data->nextExifItem(position, type, text)) {
        Array<uint8_t> utf16;
        for (uint32_t k = 0; k < text.length(); ++k) {
            utf16.append(static_cast<uint8_t>(text[k]));
            utf16.append(static_cast<uint8_t>(text[k] >> 8));
        }
        utf16.append(0);
        utf16.append(0);
        CountPtr<VqfData> item = VqfImage::makeBlock(type, utf16.firstPos(), utf16.count());
        if (!item.isValid() || !image->mItems.append(item))
            return CountPtr<VqfImage>();
    }
    return image;
}

}  // namespace

void VideoArchive::captureImageFeature()
{
    gMeasuredFeature = CountPtr<Feature>(new (std::nothrow) VideoImageFeature);
    if (gMeasuredFeature.isValid())
        gMeasuredFeature->finishMeasurement(gMeasuredFeature);
}

void VideoArchive::archiveFeatureImage(const CountPtr<Feature>& feature)
{
    mKeywordFilter = 0;
    archiveTitleMessage("ArchivingImage");
    if (mShowingStoredImage != 0)
        releaseFrame();
    freezeFrame();
    mArchiveHold = 1;
    if (!feature.isValid()) {
        archiveClearTitleMessages();
        return;
    }
    feature->counts().setPointCount(1);
    CaptureTime time;
    const CountPtr<MathFeat> result = feature->getMathFeat();
    if (result.isValid() && result->getType() == kVideoImageFeatureType) {
        MathVideoImage& math = static_cast<MathVideoImage&>(*result);
        PosVec position;
        gCoordinateConverter.getPartPosition(position);
        math.setPos(position);
        math.getDateTime(time);
        CountPtr<ProbedPointList> points(new (std::nothrow) ProbedPointList);
        if (points.isValid()) {
            points->addPoint(ProbedPt(position, UnitVec(1, 0, 0), CountPtr<ProbeTip>(new (std::nothrow) ProbeTip)));
            math.setProbedPoints(points);
        }
    }
    const bool running = gProgramManager.isRunning();
    if (!running)
        addFeatureToList(feature);
    CountPtr<VqfImage> image;
    int32_t id = 0;
    if (gVideoArchiveImageStore.archiveImage(image, id, time)) {
        if (feature->getType() == kVideoImageFeatureType)
            static_cast<VideoImageFeature&>(*feature).setImageId(id);
        if (!gVideoArchiveImageStore.addFeatureData(image, feature))
            gOtLog << "Unable to add feature data to Vqf Image" << '\n';
        if (running && feature->getType() == kVideoImageFeatureType) {
            CountPtr<FeatureImage> data;
            static_cast<VideoImageFeature&>(*feature).getImageData(data);
            if (!gVideoArchiveImageStore.copyProgramItems(image, programImageOf(data)))
                gOtLog << "Unable to restore image data from program feature" << '\n';
        }
    } else {
        gOtLog << "Unable to save Vqf Image" << '\n';
    }
    ParamList arguments;
    arguments.setLong(0, 1);
    EVT_SetEventName(evt::kShowFlEvent, arguments);
    gMeasurement.endForViewChange();
    if (!running)
        gProgramManager.addStep(new (std::nothrow) ProgramStepMeasure(feature));
    archiveClearTitleMessages();
}
