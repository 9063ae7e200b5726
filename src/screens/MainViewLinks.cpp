/*
 * Keeps one replaceable link object behind mainViewLinks(), starting with a built-in default so
 * that callers get a usable object before anything is installed. An installed object must outlive
 * its use here, because only its address is kept; passing null to setMainViewLinks() drops that
 * address.
 */
#include "screens/MainViewLinks.h"

#include "module/NotConnected.h"
#include "ui/Window.h"

#include <new>

namespace {

MainViewLinks gDefaultView;
MainViewLinks* gView = &gDefaultView;

}  // namespace

int32_t MainViewLinks::archiveMode()
{
    logNotConnected("MainViewLinks::archiveMode");
    return 0;
}

void MainViewLinks::setArchiveMode(int32_t) { logNotConnected("MainViewLinks::setArchiveMode"); }

void MainViewLinks::flushPendingImage() { logNotConnected("MainViewLinks::flushPendingImage"); }

CountPtr<Control> MainViewLinks::makeDataBar() { return reservedDataBar(); }
CountPtr<Control> MainViewLinks::makeMetadataWindow()
{
    return CountPtr<Control>(new (std::nothrow) Window(ScrRect(0, 0, 663, 413), 0));
}

MainViewLinks& mainViewLinks() { return *gView; }

void setMainViewLinks(MainViewLinks* links) { gView = links != nullptr ? links : &gDefaultView; }

CountPtr<Control> MainViewLinks::makeFolderView() { return reservedFolderView(); }
