/*
 * Supplies fallback bodies for the archive interface, and the pointer through which callers reach
 * the installed object. A call goes through archive() to that object; where its class overrides a
 * virtual method the override runs, else the body here logs its own name and returns a neutral
 * answer. Yes-or-no queries share none(), which joins the log entry to the false result. The
 * method bodies read no arguments and keep no state, so they depend on no order of calls.
 */
#include "services/Archive.h"

#include "module/NotConnected.h"

namespace {

Archive gDefaultArchive;
// Initialised with a constant address, so it is already set when a static constructor in another
// file calls archive().
Archive* gArchive = &gDefaultArchive;

// A query's default: nothing attached.
bool none(const char* function)
{
    // The name comes from the caller, because __func__ in this helper would give "none" for each
    // of them.
    logNotConnected(function);
    return false;
}

}  // namespace

void Archive::loadVideoArchive() { logNotConnected("Archive::loadVideoArchive"); }

bool Archive::showsStoredImage() { return none("Archive::showsStoredImage"); }

void Archive::archiveFeatureImage(const CountPtr<Feature>&) { logNotConnected("Archive::archiveFeatureImage"); }

// The CountPtr passed by reference stays as the caller left it. After false it may still hold an
// earlier picture, so test the result and not the pointer.
bool Archive::findImage(int32_t, CountPtr<FeatureImage>&) { return none("Archive::findImage"); }

bool Archive::copyImage(const CountPtr<FeatureImage>&, CountPtr<FeatureImage>&) { return none("Archive::copyImage"); }

bool Archive::attachFeatureData(const CountPtr<FeatureImage>&, const CountPtr<Feature>&)
{
    return none("Archive::attachFeatureData");
}

bool Archive::saveImage(const CountPtr<FeatureImage>&) { return none("Archive::saveImage"); }

void Archive::printFeatureImage(const CountPtr<Feature>&) { logNotConnected("Archive::printFeatureImage"); }

// Nothing is remembered: setMode(3) followed by getMode() still gives 0 here.
int32_t Archive::getMode()
{
    logNotConnected("Archive::getMode");
    return 0;
}

void Archive::setMode(int32_t) { logNotConnected("Archive::setMode"); }

bool Archive::isImageFeatureShown() { return none("Archive::isImageFeatureShown"); }

bool Archive::isFeatureDataMode() { return none("Archive::isFeatureDataMode"); }

void Archive::leaveFeatureData() { logNotConnected("Archive::leaveFeatureData"); }

void Archive::showFeatureData(const CountPtr<Feature>&) { logNotConnected("Archive::showFeatureData"); }

void Archive::scrollImageList(int32_t) { logNotConnected("Archive::scrollImageList"); }

bool Archive::drawArchivedImage(int32_t, int32_t, int32_t, int32_t, int32_t, bool)
{
    return none("Archive::drawArchivedImage");
}

void Archive::flushPendingImage() { logNotConnected("Archive::flushPendingImage"); }

bool Archive::makeDataBar(CountPtr<Control>&) { return none("Archive::makeDataBar"); }

bool Archive::makeFolderView(CountPtr<Control>&) { return none("Archive::makeFolderView"); }

bool Archive::makeMetadataWindow(CountPtr<Control>&) { return none("Archive::makeMetadataWindow"); }

bool Archive::makeViewer(const ScrRect&, CountPtr<Control>&) { return none("Archive::makeViewer"); }

bool Archive::isUsbArchiveOpen() { return none("Archive::isUsbArchiveOpen"); }

void Archive::selectUsbStore() { logNotConnected("Archive::selectUsbStore"); }

void Archive::selectInternalStore() { logNotConnected("Archive::selectInternalStore"); }

bool Archive::isKeywordFilter() { return none("Archive::isKeywordFilter"); }

void Archive::setKeywordFilter(bool) { logNotConnected("Archive::setKeywordFilter"); }

void Archive::loadMarkedImages() { logNotConnected("Archive::loadMarkedImages"); }

void Archive::renameImage() { logNotConnected("Archive::renameImage"); }

void Archive::copyImagesToOtherStore() { logNotConnected("Archive::copyImagesToOtherStore"); }

void Archive::moveImagesToOtherStore() { logNotConnected("Archive::moveImagesToOtherStore"); }

void Archive::addTextMarkup() { logNotConnected("Archive::addTextMarkup"); }

void Archive::captureImageFeature() { logNotConnected("Archive::captureImageFeature"); }

void Archive::openProperties() { logNotConnected("Archive::openProperties"); }

void Archive::checkStrokeTimeout() { logNotConnected("Archive::checkStrokeTimeout"); }

void Archive::freezeFrame() { logNotConnected("Archive::freezeFrame"); }

void Archive::releaseFrame() { logNotConnected("Archive::releaseFrame"); }

bool Archive::handleKey(int32_t) { return none("Archive::handleKey"); }

// The reference is to the object installed at this moment. One kept across setArchive() still
// names the earlier object, so fetch it anew for each use.
Archive& archive() { return *gArchive; }

// An installed object must outlive its stay here: pass null before destroying it, or archive()
// would return a dangling reference.
void setArchive(Archive* archive) { gArchive = archive != nullptr ? archive : &gDefaultArchive; }
