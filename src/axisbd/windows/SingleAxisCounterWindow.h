#pragma once
// A small modal window to check one axis after its encoder calibration: it shows the travel since
// a zero the operator can reset, in the display units, and counts the scale errors the board
// reports while it is open. Its buttons run "EC Counter Button" with their id: 0 closes the
// window, any other id sets the zero.

#include "containers/CountPtr.h"
#include "string/String.h"
#include "ui/ModalWindow.h"

#include <cstdint>

class ParamList;

class SingleAxisCounterWindow : public ModalWindow {
public:
    static constexpr int16_t kOkId = 0;
    static constexpr int16_t kZeroId = 1;

    explicit SingleAxisCounterWindow(int32_t axis);
    ~SingleAxisCounterWindow() override;

    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    void close(bool repaint) override;

    void onButton(int32_t id);
    // The idle step: reads the axis, counts a scale error, draws what changed of the value.
    void update();

    int32_t getScaleErrors() const { return mScaleErrors; }
    int32_t getZeroCount() const { return mZeroCount; }
    const String& getPreviousText() const { return mPreviousText; }

private:
    static void idleUpdate(void* window);
    void setZero();
    void showErrorCount();

    int32_t mAxis;
    int32_t mScaleErrors = 0;
    int32_t mZeroCount = 0;
    String mPreviousText;
    CountPtr<Control> mErrorLabel;
};

extern SingleAxisCounterWindow* gSingleAxisCounterWindow;

// "EC Counter Button" (short 0: the button's id).
int32_t ecCounterButtonCommand(ParamList& input, ParamList& output, ParamList& registered);
