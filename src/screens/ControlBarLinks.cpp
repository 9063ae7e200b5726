#include "screens/ControlBarLinks.h"

#include "module/NotConnected.h"

namespace {

LightBarLinks gDefaultLight;
ImageBarLinks gDefaultImage;
LightBarLinks* gLight = &gDefaultLight;
ImageBarLinks* gImage = &gDefaultImage;

}  // namespace

int32_t LightBarLinks::getLevel(int32_t)
{
    logNotConnected("LightBarLinks::getLevel");
    return 0;
}

void LightBarLinks::setLevel(int32_t, int32_t, bool) { logNotConnected("LightBarLinks::setLevel"); }

bool LightBarLinks::isLampOn(int32_t)
{
    logNotConnected("LightBarLinks::isLampOn");
    return false;
}

void LightBarLinks::setLampOn(int32_t, bool) { logNotConnected("LightBarLinks::setLampOn"); }

void LightBarLinks::setSegment(int32_t, bool, bool) { logNotConnected("LightBarLinks::setSegment"); }

bool LightBarLinks::isSegmentOn(int32_t)
{
    logNotConnected("LightBarLinks::isSegmentOn");
    return false;
}

int32_t LightBarLinks::getSegmentMask()
{
    logNotConnected("LightBarLinks::getSegmentMask");
    return 0;
}

int32_t ImageBarLinks::getContrast()
{
    logNotConnected("ImageBarLinks::getContrast");
    return 0;
}

void ImageBarLinks::setContrast(int32_t) { logNotConnected("ImageBarLinks::setContrast"); }

int32_t ImageBarLinks::getBrightness()
{
    logNotConnected("ImageBarLinks::getBrightness");
    return 0;
}

void ImageBarLinks::setBrightness(int32_t) { logNotConnected("ImageBarLinks::setBrightness"); }

LightBarLinks& lightBarLinks() { return *gLight; }
ImageBarLinks& imageBarLinks() { return *gImage; }
// Null selects the static default, so the pointer can be followed unchecked. The installed object
// is only pointed to: it must outlive its use or be replaced first.
void setLightBarLinks(LightBarLinks* links) { gLight = links != nullptr ? links : &gDefaultLight; }
void setImageBarLinks(ImageBarLinks* links) { gImage = links != nullptr ? links : &gDefaultImage; }
