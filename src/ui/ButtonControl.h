#pragma once
// The touch button and the base of every button family. What a button does is bound by command
// names: a touch on an enabled button clicks and executes its press command at once with the
// button's id as a short in cell 0; a held auto-repeat button repeats on touch moves; whether it
// is enabled follows the access level and two named queries; it draws a filled or rounded face
// with a border (light grey when not enabled) and a solid pressed look, and it can hand the
// drawing of its contents to a named paint command. Buttons take no keys.

#include "ui/Control.h"

class ButtonControl : public Control {
public:
    static constexpr uint16_t kDisabledBorder = 0x18C6;

    ButtonControl();
    ButtonControl(const ScrRect& rect, int16_t id, const char* pressCommand, uint16_t faceColor, uint16_t borderColor,
                  int32_t cornerRadius, bool autoRepeat, const char* repeatCommand, int32_t requiredLevel,
                  const char* altEnabledCommand, const char* enabledCommand, bool disabled, const char* paintCommand,
                  bool showPressed);
    // A copy starts with a repeat deadline of 0.
    ButtonControl(const ButtonControl& other);
    ButtonControl& operator=(const ButtonControl& other);
    ~ButtonControl() override;

    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    bool touchMove(const ScrPoint& point, int32_t touchFlag) override;
    void touchRelease(const ScrPoint& point) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;

    // Runs the enabled queries on every call. A query whose answer cannot be read counts as
    // "not enabled".
    bool isEnabled();
    // A new size about the current centre, applied (and the old area erased) at the next paint.
    void resizeCentred(int16_t width, int16_t height);
    void setFaceColor(uint16_t color);
    bool isPressed() const { return mPressed != 0; }
    const QuickString& getPressCommand() const { return mPressCommand; }
    const ScrRect& getPendingRect() const { return mPendingRect; }
    uint32_t getNextRepeatTime() const { return mNextRepeatTime; }

protected:
    void copyFrom(const ButtonControl& other);
    // Sets the pressed look and counts a partial repaint.
    void markPressed();
    // Clicks and executes a command with the id; false for an empty name.
    bool executeWithId(const QuickString& command);

    uint8_t mPressed = 0;
    uint8_t mAutoRepeat = 0;
    uint8_t mDisabled = 0;
    uint8_t mResizePending = 0;
    uint8_t mShowPressed = 0;
    QuickString mPressCommand;
    QuickString mRepeatCommand;
    QuickString mAltEnabledCommand;
    QuickString mEnabledCommand;
    QuickString mPaintCommand;
    uint16_t mFaceColor = 0;
    uint16_t mBorderColor = 0;
    int32_t mCornerRadius = 0;
    uint32_t mNextRepeatTime = 0;
    int32_t mRequiredLevel = 0;
    ScrRect mPendingRect;
};
