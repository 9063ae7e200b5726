#include "misc/SettingsLinks.h"

bool SettingsLinks::setTouchOffsets(const uint8_t*, int32_t, int32_t) { return true; }
bool SettingsLinks::setTouchPressure(int32_t) { return true; }
void SettingsLinks::showTouchCursor(bool) {}
void SettingsLinks::setSoundVolume(int32_t) {}
void SettingsLinks::setEncoderType(uint16_t, bool) {}
void SettingsLinks::setImpedance(uint16_t, uint16_t) {}
void SettingsLinks::setEncoderGain(uint16_t, uint16_t, uint16_t) {}
void SettingsLinks::setEncoderOffset(uint16_t, uint16_t, uint16_t) {}
bool SettingsLinks::supportsSlewLimit() { return false; }
void SettingsLinks::setSlewLimit(int32_t, int32_t) {}
bool SettingsLinks::isCncBoard() { return false; }
void SettingsLinks::setOpticalEdgeDebounceDistance(int32_t) {}
void SettingsLinks::setOpticalEdgeDebounceTime(double) {}
bool SettingsLinks::configureSerialPort(int32_t, int32_t, int32_t, int32_t, int32_t) { return false; }
bool SettingsLinks::isProgramRunning() { return false; }
bool SettingsLinks::isProgramEditing() { return false; }
bool SettingsLinks::isProgramIdle() { return true; }
bool SettingsLinks::getPrescribedProjection(int32_t&) { return false; }
String SettingsLinks::getText(const char* key) { return String(key); }
bool SettingsLinks::addTestPointFeature(double, double, double) { return false; }

namespace {
SettingsLinks gDefaultLinks;
SettingsLinks* gLinks = &gDefaultLinks;
}  // namespace

SettingsLinks& settingsLinks() { return *gLinks; }

void setSettingsLinks(SettingsLinks* links) { gLinks = links != nullptr ? links : &gDefaultLinks; }
