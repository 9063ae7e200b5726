#pragma once
// What a switch of the main view asks of the video archive, which sits above the main screens:
// the archive's image mode, and an image the archive still holds in memory. Until it is installed
// the defaults answer as if it did not exist and log once that they are not connected.

#include "containers/CountPtr.h"
#include "ui/Control.h"

#include <cstdint>

class MainViewLinks {
public:
    virtual ~MainViewLinks() = default;

    // The archive's image mode (0-7); a change lets the tabs follow.
    virtual int32_t archiveMode();
    virtual void setArchiveMode(int32_t mode);
    // Stores and releases an image the archive's store still holds in memory.
    virtual void flushPendingImage();
    // The archive view's bottom pane; by default a reserved pane of its place.
    virtual CountPtr<Control> makeDataBar();
    // The image metadata view of the centre pane, (0,0)-(663,413) within it; by default an empty
    // window of that place.
    virtual CountPtr<Control> makeMetadataWindow();
    // The archive's folder view, the centre pane of the archive screen; by default its reserved place.
    virtual CountPtr<Control> makeFolderView();
};

MainViewLinks& mainViewLinks();
// Not owned; null puts the defaults back.
void setMainViewLinks(MainViewLinks* links);
// The place of a video pane whose window is not built: its id and rectangle, no face.
CountPtr<Control> reservedVideoPane(bool full);
CountPtr<Control> reservedDataBar();
// The place of the folder view while its window is not built.
CountPtr<Control> reservedFolderView();
