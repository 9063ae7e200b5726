/*
 * Supplies the fallback answers and the switch between them and an installed object. Each default
 * logs its own name and returns a fixed result. Callers go through settingsLinks(), which follows
 * gLinks; that pointer starts at the static default object, so it can be dereferenced without a
 * test.
 */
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
    // Must agree with the two answers above: neither running nor editing means idle.
    return true;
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

// The caller keeps ownership, so it must pass null here before destroying an installed object.
void setSettingsLinks(SettingsLinks* links) { gLinks = links != nullptr ? links : &gDefaultLinks; }
