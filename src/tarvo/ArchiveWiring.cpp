// The video archive's answers to the modules below it (archive/ArchiveService.cpp), and the main
// view's video panes, the picture's layout and the video targets a height point goes on with.
#include "archive/ArchiveService.h"
#include "archive/VideoArchive.h"
#include "archive/VideoArchiveImageList.h"
#include "archive/VideoArchiveImageStore.h"
#include "features/Feature.h"
#include "screens/MainViewLinks.h"
#include "services/Archive.h"
#include "tarvo/Wiring.h"
#include "video/MultiEdge.h"
#include "video/VideoGeometry.h"
#include "video/VideoWindows.h"

namespace {

class ProductMainViewLinks final : public MainViewLinks {
public:
    void selectVideoArea(bool fullScreen) override { vedSelectLayout(fullScreen); }
    CountPtr<Control> makeVideoPane(bool full) override { return ::makeVideoPane(full); }
    void continueVideoTargets() override { AdvanceCrosshairTarget(); }
};

ProductMainViewLinks gMainViewLinks;

}  // namespace

void installArchiveLinks()
{
    setArchive(&archiveService());
    setMainViewLinks(&gMainViewLinks);
}

void restoreArchiveLinks()
{
    // A second run in one process starts with the archive of a unit switched on afresh.
    gVideoArchive = VideoArchive();
    gVideoArchiveImageStore = VideoArchiveImageStore();
    gVideoArchiveImageList = VideoArchiveImageList();
    setMainViewLinks(nullptr);
    setArchive(nullptr);
}
