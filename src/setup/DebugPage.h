#pragma once
// The debug page: the log history as a scrolling list of 27 lines, and PRINT writing the whole
// history to "TarvoDebug.log" on the USB drive (8-bit, CR LF after each line, replacing an older
// file). The first line shown (gDebugTopLine) belongs to the program, so a rebuilt page opens
// where the last one was.

#include "containers/CountPtr.h"
#include "screens/core/SetupPage.h"

class ParamList;
class SetupCenterDebugWindow;

extern SetupCenterDebugWindow* gSetupDebugWindow;
extern int32_t gDebugTopLine;

class SetupCenterDebugWindow : public SetupPage {
public:
    static constexpr int32_t kPageLines = 27;
    static constexpr int32_t kPrintKey = 3;

    SetupCenterDebugWindow();
    ~SetupCenterDebugWindow() override;

    // part as the scroll bar reports it (0 thumb, 1 page up, 2 page down, 3 line up, 4 line down),
    // position 0..1 for the thumb.
    void scroll(int32_t part, double position);
    bool keyPress(int32_t key) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;

    Control* scrollBar() const { return mScrollBar.isValid() ? &*mScrollBar : nullptr; }

private:
    CountPtr<Control> mScrollBar;
};

// The whole history to the drive's "TarvoDebug.log"; false (and the failure logged) when the
// drive is missing or the file could not be opened or completely written.
bool writeDebugLog();

// The log history's gate: lines are kept while the debug setting is on and the gauge input does
// not own the serial port.
bool debugHistoryGate();

// "Scroll Debug Window" (short: bar id, short: part, double: position): scrolls the debug page
// while it exists; returns 0.
int32_t scrollDebugWindowCommand(ParamList& input, ParamList& output, ParamList& registered);

CountPtr<Control> makeDebugPage();
