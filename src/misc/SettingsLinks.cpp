#include "misc/SettingsLinks.h"

#include "module/NotConnected.h"

bool SettingsLinks::setTouchOffsets(const uint8_t*, int32_t, int32_t)
{
    logNotConnected("SettingsLinks::setTouchOffsets");
    return true;
}

bool SettingsLinks::setTouchPressure(int32_t)
{
    logNotConnected("SettingsLinks::setTouchPressure");
    return true;
}

void SettingsLinks::showTouchCursor(bool) { logNotConnected("SettingsLinks::showTouchCursor"); }
void SettingsLinks::setSoundVolume(int32_t) { logNotConnected("SettingsLinks::setSoundVolume"); }
void SettingsLinks::setEncoderType(uint16_t, bool) { logNotConnected("SettingsLinks::setEncoderType"); }
void SettingsLinks::setImpedance(uint16_t, uint16_t) { logNotConnected("SettingsLinks::setImpedance"); }
void SettingsLinks::setEncoderGain(uint16_t, uint16_t, uint16_t) { logNotConnected("SettingsLinks::setEncoderGain"); }

void SettingsLinks::setEncoderOffset(uint16_t, uint16_t, uint16_t)
{
    logNotConnected("SettingsLinks::setEncoderOffset");
}

bool SettingsLinks::supportsSlewLimit()
{
    logNotConnected("SettingsLinks::supportsSlewLimit");
    return false;
}

void SettingsLinks::setSlewLimit(int32_t, int32_t) { logNotConnected("SettingsLinks::setSlewLimit"); }

bool SettingsLinks::isCncBoard()
{
    logNotConnected("SettingsLinks::isCncBoard");
    return false;
}

void SettingsLinks::setOpticalEdgeDebounceDistance(int32_t)
{
    logNotConnected("SettingsLinks::setOpticalEdgeDebounceDistance");
}

void SettingsLinks::setOpticalEdgeDebounceTime(double) { logNotConnected("SettingsLinks::setOpticalEdgeDebounceTime"); }

bool SettingsLinks::isProgramRunning()
{
    logNotConnected("SettingsLinks::isProgramRunning");
    return false;
}

bool SettingsLinks::isProgramEditing()
{
    logNotConnected("SettingsLinks::isProgramEditing");
    return false;
}

bool SettingsLinks::isProgramIdle()
{
    logNotConnected("SettingsLinks::isProgramIdle");
    return true;
}

bool SettingsLinks::getPrescribedProjection(int32_t&)
{
    logNotConnected("SettingsLinks::getPrescribedProjection");
    return false;
}

String SettingsLinks::getText(const char* key)
{
    logNotConnected("SettingsLinks::getText");
    return String(key);
}

bool SettingsLinks::addTestPointFeature(double, double, double)
{
    logNotConnected("SettingsLinks::addTestPointFeature");
    return false;
}

namespace {
SettingsLinks gDefaultLinks;
SettingsLinks* gLinks = &gDefaultLinks;
}  // namespace

SettingsLinks& settingsLinks() { return *gLinks; }

void setSettingsLinks(SettingsLinks* links) { gLinks = links != nullptr ? links : &gDefaultLinks; }
