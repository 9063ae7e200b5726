#pragma once
// The places of the video and archive panes that the main view reserves until their modules fill
// them.

#include "containers/CountPtr.h"
#include "ui/Control.h"

// The place of a video pane whose window is not built: its id and rectangle, no face.
CountPtr<Control> reservedVideoPane(bool full);
CountPtr<Control> reservedDataBar();
// The place of the folder view while its window is not built.
CountPtr<Control> reservedFolderView();
