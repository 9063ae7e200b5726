/*
 * Ties the item keys of the CNC setup pages to the functions that make them, and enters or removes
 * the whole table in one pass. No page is built here; only the makers are handed to
 * registerSetupPage.
 */
#include "cnc/CncPages.h"

#include "cnc/CncAutoHomePage.h"
#include "cnc/CncButtonsPage.h"
#include "cnc/CncDigPosPage.h"
#include "cnc/CncFencePage.h"
#include "cnc/CncGeneralPage.h"
#include "cnc/CncJoystickPage.h"
#include "cnc/CncJoystickPidPage.h"
#include "cnc/CncLimitSwitchPage.h"
#include "cnc/CncPidSetupPage.h"
#include "cnc/CncProbePathPage.h"
#include "cnc/CncTestSetupPage.h"
#include "cnc/ZoomSetupPage.h"
#include "screens/core/SetupPage.h"

namespace {

struct CncPageEntry {
    const char* key;
    SetupPageMaker maker;
};

const CncPageEntry kCncPages[] = {
    {"CncGeneral", makeCncGeneralPage},          {"Buttons", makeCncButtonsPage},
    {"Joystick", makeCncJoystickPage},           {"DigPos", makeCncDigitalPositionerPage},
    {"SoftwareFence", makeCncSoftwareFencePage}, {"AutoHome", makeCncAutoHomePage},
    {"CncSetup", makeCncPidSetupPage},           {"CncTest", makeCncTestSetupPage},
    {"JoystickPid", makeCncJoystickPidPage},     {"ProbePath", makeCncProbePathPage},
    {"LimitSwitch", makeCncLimitSwitchPage},     {"Zoom", makeZoomSetupPage},
};

}  // namespace

void registerCncSetupPages(bool on)
{
    // Removal goes through the same call with a null maker, so a page added to kCncPages is
    // covered in both directions without further code.
    for (const CncPageEntry& page : kCncPages)
        registerSetupPage(page.key, on ? page.maker : nullptr);
}
