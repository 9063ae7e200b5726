#pragma once
// What a switch of the main view asks of the video, which sits above the main screens: the camera
// image mapped onto the centre pane or the whole screen, its panes, and the video targets a height
// point goes on with. Until it is installed the defaults answer as if it did not exist and log once
// that they are not connected. The places of the archive's panes while it has none.

#include "containers/CountPtr.h"
#include "ui/Control.h"

#include <cstdint>

class MainViewLinks {
public:
    virtual ~MainViewLinks() = default;

    // True maps the camera image onto the whole screen, false onto the centre pane.
    virtual void selectVideoArea(bool fullScreen);
    // The video target playback takes its next target group, or ends when none is left.
    virtual void continueVideoTargets();
    // The video pane of view mode 0 (false) or 3 (true); by default a reserved pane of its place.
    virtual CountPtr<Control> makeVideoPane(bool full);
};

MainViewLinks& mainViewLinks();
// Not owned; null puts the defaults back.
void setMainViewLinks(MainViewLinks* links);
// The place of a video pane whose window is not built: its id and rectangle, no face.
CountPtr<Control> reservedVideoPane(bool full);
CountPtr<Control> reservedDataBar();
// The place of the folder view while its window is not built.
CountPtr<Control> reservedFolderView();
