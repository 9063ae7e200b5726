#include "screens/ToolBarLinks.h"

#include "module/NotConnected.h"

namespace {

ToolBarMeasureLinks gDefaultToolBarMeasureLinks;
ToolBarMeasureLinks* gToolBarMeasureLinks = &gDefaultToolBarMeasureLinks;
ToolBarProgramLinks gDefaultToolBarProgramLinks;
ToolBarProgramLinks* gToolBarProgramLinks = &gDefaultToolBarProgramLinks;
ToolBarArchiveLinks gDefaultToolBarArchiveLinks;
ToolBarArchiveLinks* gToolBarArchiveLinks = &gDefaultToolBarArchiveLinks;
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

int32_t ToolBarArchiveLinks::getMode()
{
    logNotConnected("ToolBarArchiveLinks::getMode");
    return 0;
}

void ToolBarArchiveLinks::setMode(int32_t) { logNotConnected("ToolBarArchiveLinks::setMode"); }

bool ToolBarArchiveLinks::isKeywordFilter()
{
    logNotConnected("ToolBarArchiveLinks::isKeywordFilter");
    return false;
}

void ToolBarArchiveLinks::setKeywordFilter(bool) { logNotConnected("ToolBarArchiveLinks::setKeywordFilter"); }

void ToolBarArchiveLinks::selectUsbStore() { logNotConnected("ToolBarArchiveLinks::selectUsbStore"); }

void ToolBarArchiveLinks::selectInternalStore() { logNotConnected("ToolBarArchiveLinks::selectInternalStore"); }

void ToolBarArchiveLinks::loadMarkedImages() { logNotConnected("ToolBarArchiveLinks::loadMarkedImages"); }

void ToolBarArchiveLinks::renameImage() { logNotConnected("ToolBarArchiveLinks::renameImage"); }

void ToolBarArchiveLinks::copyImagesToOtherStore() { logNotConnected("ToolBarArchiveLinks::copyImagesToOtherStore"); }

void ToolBarArchiveLinks::moveImagesToOtherStore() { logNotConnected("ToolBarArchiveLinks::moveImagesToOtherStore"); }

void ToolBarArchiveLinks::addTextMarkup() { logNotConnected("ToolBarArchiveLinks::addTextMarkup"); }

void ToolBarArchiveLinks::captureImageFeature() { logNotConnected("ToolBarArchiveLinks::captureImageFeature"); }

void ToolBarArchiveLinks::openProperties() { logNotConnected("ToolBarArchiveLinks::openProperties"); }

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

void ExtraMenuLinks::runSendPromptWindow() { logNotConnected("ExtraMenuLinks::runSendPromptWindow"); }

void ExtraMenuLinks::runReportHeaderWindow() { logNotConnected("ExtraMenuLinks::runReportHeaderWindow"); }

void ExtraMenuLinks::leaveSetupForConfigurator() { logNotConnected("ExtraMenuLinks::leaveSetupForConfigurator"); }

ToolBarMeasureLinks& toolBarMeasureLinks() { return *gToolBarMeasureLinks; }
ToolBarProgramLinks& toolBarProgramLinks() { return *gToolBarProgramLinks; }
ToolBarArchiveLinks& toolBarArchiveLinks() { return *gToolBarArchiveLinks; }
ExtraMenuLinks& extraMenuLinks() { return *gExtraMenuLinks; }
void setToolBarMeasureLinks(ToolBarMeasureLinks* links)
{
    gToolBarMeasureLinks = links != nullptr ? links : &gDefaultToolBarMeasureLinks;
}
void setToolBarProgramLinks(ToolBarProgramLinks* links)
{
    gToolBarProgramLinks = links != nullptr ? links : &gDefaultToolBarProgramLinks;
}
void setToolBarArchiveLinks(ToolBarArchiveLinks* links)
{
    gToolBarArchiveLinks = links != nullptr ? links : &gDefaultToolBarArchiveLinks;
}
void setExtraMenuLinks(ExtraMenuLinks* links) { gExtraMenuLinks = links != nullptr ? links : &gDefaultExtraMenuLinks; }
