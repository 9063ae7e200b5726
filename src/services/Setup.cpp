/*
 * Routes setup requests to the installed setup centre, or to a default object that logs the call
 * and does nothing more. The default's queries answer false, and the selected axis is 0, so
 * callers carry on as with setup closed.
 */
#include "services/Setup.h"

#include "module/NotConnected.h"

namespace {

Setup gDefaultSetup;
Setup* gSetup = &gDefaultSetup;

}  // namespace

void Setup::makeSetupFrame() { logNotConnected("Setup::makeSetupFrame"); }

void Setup::saveSetupPage() { logNotConnected("Setup::saveSetupPage"); }

void Setup::reloadSetupPage() { logNotConnected("Setup::reloadSetupPage"); }

// The page is never looked at, so even a null pointer gets false here.
bool Setup::isShownPage(const Control*)
{
    logNotConnected("Setup::isShownPage");
    return false;
}

void Setup::leaveSetupCentre() { logNotConnected("Setup::leaveSetupCentre"); }

bool Setup::isMiscSetupPageOpen()
{
    logNotConnected("Setup::isMiscSetupPageOpen");
    return false;
}

bool Setup::isSetupFinishing()
{
    logNotConnected("Setup::isSetupFinishing");
    return false;
}

void Setup::takeTsCalibration(const uint8_t*, int32_t, int32_t, int32_t)
{
    logNotConnected("Setup::takeTsCalibration");
}

void Setup::resumeSetupFinish() { logNotConnected("Setup::resumeSetupFinish"); }

bool Setup::isEncoderPageOpen()
{
    logNotConnected("Setup::isEncoderPageOpen");
    return false;
}

int32_t Setup::selectedAxis()
{
    logNotConnected("Setup::selectedAxis");
    return 0;
}

void Setup::savePage() { logNotConnected("Setup::savePage"); }

void Setup::loadPage() { logNotConnected("Setup::loadPage"); }

void Setup::runReportHeaderWindow() { logNotConnected("Setup::runReportHeaderWindow"); }

// Reads the pointer at the moment of the call; a reference kept across setSetupCentre still names
// the object installed before.
Setup& setupCentre() { return *gSetup; }

void setSetupCentre(Setup* setupCentre) { gSetup = setupCentre != nullptr ? setupCentre : &gDefaultSetup; }
