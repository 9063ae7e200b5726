/*
 * Keeps one current pointer per source, each starting at a built-in default object, so the getters
 * can return a reference without checking for null.
 */
#include "geometry/core/ConversionSources.h"

namespace {

StageCorrection gNoCorrection;
StageCorrection* gCorrection = &gNoCorrection;
ConversionCamera gNoCamera;
ConversionCamera* gCamera = &gNoCamera;
ConversionProbe gNoProbe;
ConversionProbe* gProbe = &gNoProbe;

}  // namespace

StageCorrection& stageCorrection() { return *gCorrection; }

// An installed object must stay alive while it is in use here; pass null before destroying it.
void setStageCorrection(StageCorrection* corrections)
{
    gCorrection = corrections != nullptr ? corrections : &gNoCorrection;
}

ConversionCamera& conversionCamera() { return *gCamera; }

void setConversionCamera(ConversionCamera* camera) { gCamera = camera != nullptr ? camera : &gNoCamera; }

ConversionProbe& conversionProbe() { return *gProbe; }

void setConversionProbe(ConversionProbe* probe) { gProbe = probe != nullptr ? probe : &gNoProbe; }
