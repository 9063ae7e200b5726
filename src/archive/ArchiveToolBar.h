#pragma once
// The tool bar's archive tab, answered by the archive: in the archive view the drive, filter,
// open, rename, copy and move buttons; over live video with an image feature shown the drawing
// modes, the text markup, the feature data and the properties; otherwise the camera capture and
// the properties. Button 1 opens the archive view from live video.

class ArchiveTabButtons;

ArchiveTabButtons& archiveToolBarTab();

// The archive's image mode is one of the edit modes (2 default, 3 move, 4 resize).
bool isArchiveEditMode();
