/*
 * Keeps one pointer to the part-following object in use, starting at a built-in default, so
 * callers always get a valid reference and need no null check before they ask.
 */
#include "geometry/PartFollowLinks.h"

#include "module/NotConnected.h"

namespace {
PartFollowLinks gDefaultPartFollowLinks;
PartFollowLinks* gPartFollowLinks = &gDefaultPartFollowLinks;
}  // namespace

bool PartFollowLinks::isPartFollow()
{
    logNotConnected("PartFollowLinks::isPartFollow");
    return false;
}

void PartFollowLinks::setPartFollow(bool) { logNotConnected("PartFollowLinks::setPartFollow"); }

PartFollowLinks& partFollowLinks() { return *gPartFollowLinks; }

void setPartFollowLinks(PartFollowLinks* links)
{
    gPartFollowLinks = links != nullptr ? links : &gDefaultPartFollowLinks;
}
