#include "screens/ToolBarLinks.h"

#include "module/NotConnected.h"

namespace {

ToolBarMeasureLinks gDefaultToolBarMeasureLinks;
ToolBarMeasureLinks* gToolBarMeasureLinks = &gDefaultToolBarMeasureLinks;
ToolBarProgramLinks gDefaultToolBarProgramLinks;
ToolBarProgramLinks* gToolBarProgramLinks = &gDefaultToolBarProgramLinks;
ExtraMenuLinks gDefaultExtraMenuLinks;
ExtraMenuLinks* gExtraMenuLinks = &gDefaultExtraMenuLinks;

}  // namespace

void ToolBarMeasureLinks::openCreateWindow() { logNotConnected("ToolBarMeasureLinks::openCreateWindow"); }

void ToolBarProgramLinks::copyProgram() { logNotConnected("ToolBarProgramLinks::copyProgram"); }

bool ToolBarProgramLinks::isUsbStore()
{
    logNotConnected("ToolBarProgramLinks::isUsbStore");
    return false;
}

void ToolBarProgramLinks::setUsbStore(bool) { logNotConnected("ToolBarProgramLinks::setUsbStore"); }

void ToolBarProgramLinks::copyToOtherStore() { logNotConnected("ToolBarProgramLinks::copyToOtherStore"); }

bool ExtraMenuLinks::isLaserPointerOn()
{
    logNotConnected("ExtraMenuLinks::isLaserPointerOn");
    return false;
}

void ExtraMenuLinks::setLaserPointer(bool) { logNotConnected("ExtraMenuLinks::setLaserPointer"); }

bool ExtraMenuLinks::isSpeedToggle()
{
    logNotConnected("ExtraMenuLinks::isSpeedToggle");
    return false;
}

void ExtraMenuLinks::setSpeedToggle(bool) { logNotConnected("ExtraMenuLinks::setSpeedToggle"); }

bool ExtraMenuLinks::isAxisLock()
{
    logNotConnected("ExtraMenuLinks::isAxisLock");
    return false;
}

void ExtraMenuLinks::setAxisLock(bool) { logNotConnected("ExtraMenuLinks::setAxisLock"); }

bool ExtraMenuLinks::isMotorsOn()
{
    logNotConnected("ExtraMenuLinks::isMotorsOn");
    return false;
}

void ExtraMenuLinks::setMotorsOn(bool) { logNotConnected("ExtraMenuLinks::setMotorsOn"); }

void ExtraMenuLinks::sendValue(char) { logNotConnected("ExtraMenuLinks::sendValue"); }

void ExtraMenuLinks::runSendPromptWindow() { logNotConnected("ExtraMenuLinks::runSendPromptWindow"); }

ToolBarMeasureLinks& toolBarMeasureLinks() { return *gToolBarMeasureLinks; }
ToolBarProgramLinks& toolBarProgramLinks() { return *gToolBarProgramLinks; }
ExtraMenuLinks& extraMenuLinks() { return *gExtraMenuLinks; }
void setToolBarMeasureLinks(ToolBarMeasureLinks* links)
{
    gToolBarMeasureLinks = links != nullptr ? links : &gDefaultToolBarMeasureLinks;
}
void setToolBarProgramLinks(ToolBarProgramLinks* links)
{
    gToolBarProgramLinks = links != nullptr ? links : &gDefaultToolBarProgramLinks;
}
void setExtraMenuLinks(ExtraMenuLinks* links) { gExtraMenuLinks = links != nullptr ? links : &gDefaultExtraMenuLinks; }
