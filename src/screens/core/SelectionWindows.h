#pragma once
// Pop-ups that let the operator pick one entry of a short list with a large button. The caller
// adds the window to the desktop (the topmost child takes all input); each button runs the
// caller's command with its id, and that command does the work and removes the pop-up. The keys
// ENTER to QUIT close it without running anything.
// - ButtonSelectionWindow: one column of text buttons, ids 0 to n - 1.
// - ComboButtonSelectionWindow: feature-type buttons (id = type code) and text buttons (id =
//   entry index) side by side, up to five a column, a vertical line between the two groups.
// Both take the entry strings out of the caller's array, which is empty afterwards.

#include "ui/Window.h"

template <class T>
class Array;
class String;
struct ScrBitmap;

using SelectionEntries = Array<CountPtr<String>>;

class ButtonSelectionWindow : public Window {
public:
    ButtonSelectionWindow(SelectionEntries& entries, int32_t currentIndex, const char* command);

    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    bool keyPress(int32_t key) override;
};

class ComboButtonSelectionWindow : public Window {
public:
    ComboButtonSelectionWindow(const Array<int32_t>& types, int32_t currentType, const char* typeCommand,
                               SelectionEntries& entries, int32_t currentEntry, const char* entryCommand);

    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    bool keyPress(int32_t key) override;
};

// The button faces: 133 x 60 for the current entry, 132 x 60 for the others (key 0xFFFF).
ScrBitmap* selectionButtonPicture(bool current);
