/*
 * Runs, draws and stores the step that prints an archived image. execute finds the feature by its
 * id, then the image by the id the feature holds, and prints it while it holds the print session
 * and the modal flag. Painting shows only the destination, and the saved record carries only the
 * feature id.
 */
#include "archive/ProgramStepPrintImage.h"

#include "archive/ArchivePrinting.h"
#include "archive/VideoArchive.h"
#include "archive/VideoArchiveImageStore.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "features/core/VideoImageFeature.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramRun.h"
#include "screens/core/PrintSession.h"
#include "screens/core/ProgramStepPrintFeatureView.h"
#include "text/TextList.h"

ProgramStepPrintImage::ProgramStepPrintImage() : mName(kTypeName) {}

String ProgramStepPrintImage::getDisplayName() { return currentText("ProgStepPrintImage"); }

void ProgramStepPrintImage::execute(CountPtr<ExecuteStepResult>& result, int32_t tick)
{
    setRunTick(tick);
    // Started from a step between the pages of a running print, it waits for that print's end.
    const PrintSession session;
    if (!session.held()) {
        // The plain result does not ask for the next step, so the program does not move on.
        result = new ExecuteStepResult;
        return;
    }
    gProgramRun.setModalShown(true);
    bool printed = false;
    CountPtr<Feature> feature;
    CountPtr<VqfImage> image;
    // The order matters: the type must be checked before the cast to VideoImageFeature.
    if (gFeatureList.isValid() && gFeatureList->findById(mFeatureId, feature) && feature.isValid() &&
        feature->getType() == kVideoImageFeatureType &&
        gVideoArchiveImageStore.findImageById(static_cast<VideoImageFeature&>(*feature).getImageId(), image)) {
        // The printed feature stands in as gLastFeature during the print; the counted pointer
        // keeps the former one alive until it is put back.
        const CountPtr<Feature> previous = gLastFeature;
        gLastFeature = feature;
        printed = printArchivedImage(image, true);
        gLastFeature = previous;
    }
    if (!printed)
        archiveMessage("ImagePrintFailure");
    gProgramRun.setModalShown(false);
    result = new ExecuteStepResultNextStep;
}

void ProgramStepPrintImage::paint(DeviceContext& context, int16_t x, int16_t y, int32_t)
{
    ScrRect r(mRect);
    r.offset(x, y);
    paintPrintDestination(context, r, mDestination);
    Control::setDirty(false);
}

bool ProgramStepPrintImage::save(TokenFile& file) { return saveFeatureIdRecord(file, "PrintImageStep", mFeatureId); }

bool ProgramStepPrintImage::load(TokenFile& file) { return loadFeatureIdRecord(file, "PrintImageStep", mFeatureId); }
