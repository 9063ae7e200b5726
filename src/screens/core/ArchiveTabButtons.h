#pragma once
// What the tool bar asks of its archive tab, in the bar's own words: a button's face (a bitmap, or
// the command that draws it) and its press, each by the tab's state (the archive view, an image
// feature over live video, otherwise), so that a face and its action always agree. The archive
// answers; the wiring installs it. Until then the tab's buttons show nothing and do nothing.

#include <cstdint>

struct ScrBitmap;

struct ToolBarFace {
    ScrBitmap* bitmap = nullptr;
    const char* draw = "";
};

class ArchiveTabButtons {
public:
    virtual ~ArchiveTabButtons() = default;

    // Buttons 0 to 7.
    virtual ToolBarFace face(int16_t) { return {}; }
    virtual void press(int16_t) {}
};

// The buttons in use; never null. The object is not owned; null puts the unattached ones back.
ArchiveTabButtons& archiveTabButtons();
void setArchiveTabButtons(ArchiveTabButtons* buttons);
