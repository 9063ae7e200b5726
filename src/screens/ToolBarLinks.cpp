#include "screens/ToolBarLinks.h"

#include "module/NotConnected.h"

namespace {

ToolBarArchiveLinks gDefaultToolBarArchiveLinks;
ToolBarArchiveLinks* gToolBarArchiveLinks = &gDefaultToolBarArchiveLinks;
ExtraMenuLinks gDefaultExtraMenuLinks;
ExtraMenuLinks* gExtraMenuLinks = &gDefaultExtraMenuLinks;

}  // namespace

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

void ExtraMenuLinks::sendValue(char) { logNotConnected("ExtraMenuLinks::sendValue"); }

void ExtraMenuLinks::runSendPromptWindow() { logNotConnected("ExtraMenuLinks::runSendPromptWindow"); }

void ExtraMenuLinks::runReportHeaderWindow() { logNotConnected("ExtraMenuLinks::runReportHeaderWindow"); }

void ExtraMenuLinks::leaveSetupForConfigurator() { logNotConnected("ExtraMenuLinks::leaveSetupForConfigurator"); }

ToolBarArchiveLinks& toolBarArchiveLinks() { return *gToolBarArchiveLinks; }
ExtraMenuLinks& extraMenuLinks() { return *gExtraMenuLinks; }
void setToolBarArchiveLinks(ToolBarArchiveLinks* links)
{
    gToolBarArchiveLinks = links != nullptr ? links : &gDefaultToolBarArchiveLinks;
}
void setExtraMenuLinks(ExtraMenuLinks* links) { gExtraMenuLinks = links != nullptr ? links : &gDefaultExtraMenuLinks; }
