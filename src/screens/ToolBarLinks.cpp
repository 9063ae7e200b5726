/*
 * Keeps one pointer to the links object in use; it starts at a static default, so extraMenuLinks
 * can dereference it without a check.
 */
#include "screens/ToolBarLinks.h"

#include "module/NotConnected.h"

namespace {

ExtraMenuLinks gDefaultExtraMenuLinks;
ExtraMenuLinks* gExtraMenuLinks = &gDefaultExtraMenuLinks;

}  // namespace

void ExtraMenuLinks::runSendPromptWindow() { logNotConnected("ExtraMenuLinks::runSendPromptWindow"); }

ExtraMenuLinks& extraMenuLinks() { return *gExtraMenuLinks; }
void setExtraMenuLinks(ExtraMenuLinks* links) { gExtraMenuLinks = links != nullptr ? links : &gDefaultExtraMenuLinks; }
