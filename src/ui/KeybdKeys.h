#pragma once
// The keys of the on-screen keyboard and the panel behind them. The keys are children of the
// keyboard window (MainKeybdWindow), not of the panel, and act directly on the open keyboard
// and on its shared text (gKeybdText, gKeybdMaxLength, gKeybdTextField) instead of running
// named commands: each replaces the press, release and paint of ButtonControl, so none of the
// button's commands, colours or access checks take part.
// - KeybdKeySimple: appends a fixed text (Space).
// - KeybdKey: a letter key with one character per keyboard mode; it shows what it types.
// - KeybdShiftKey: the Shift toggle.
// - KeybdModeKey: one key in three touch areas ("thirds") that choose the character set.
// - KeybdNumKey: a number-pad key that hands its key code to the keyboard like a hard key.
// - KeybdWindow: the sunken panel drawn behind the keys.
//
// Hidden keys: the Shift key and the three extra letter keys share one place, and only one of
// them is shown. A hidden key refuses touches so that the touch reaches the shown one below,
// and it clears its area once (hide state 1 -> 2), so the panel shows through afterwards.

#include "ui/ButtonControl.h"
#include "ui/Window.h"

class KeybdKeySimple : public ButtonControl {
public:
    // Hide states.
    static constexpr int32_t kShown = 0;
    static constexpr int32_t kHiddenUncleared = 1;
    static constexpr int32_t kHiddenCleared = 2;

    KeybdKeySimple(const ScrRect& rect, const String& label, uint16_t value, int16_t id);
    KeybdKeySimple(const KeybdKeySimple&) = delete;
    KeybdKeySimple& operator=(const KeybdKeySimple&) = delete;
    ~KeybdKeySimple() override;

    // Appends the value to the keyboard text; refused while hidden or at the length limit.
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    void touchRelease(const ScrPoint& point) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;

    void setLabel(const String& label);
    void setValue(uint16_t value);
    // Repaints the key at once, without the paint scheduler: hiding clears its area.
    void setKeyHidden(bool hidden);

    const String& getLabel() const { return mLabel; }
    const String& getValue() const { return mValue; }
    int32_t getHideState() const { return mHideState; }
    bool isKeyPressed() const { return mKeyPressed != 0; }

protected:
    String mLabel;
    String mValue;
    uint8_t mKeyPressed = 0;
    int32_t mHideState = kShown;
};

class KeybdKey : public KeybdKeySimple {
public:
    static constexpr int32_t kVariants = 4;

    // chars: the four characters of the key, one per mode (lower, upper, symbols, international).
    KeybdKey(const ScrRect& rect, const uint16_t* chars, int16_t id);
    ~KeybdKey() override;

    // A mode outside 0..3 is ignored; otherwise the key shows and types that mode's character.
    void setVariant(int32_t variant);
    int32_t getVariant() const { return mVariant; }
    uint16_t getChar(int32_t variant) const { return mChars[variant & 3]; }

private:
    int32_t mVariant = 0;
    uint16_t mChars[kVariants] = {};
};

class KeybdShiftKey : public ButtonControl {
public:
    KeybdShiftKey(const ScrRect& rect, const String& label, int16_t id);
    KeybdShiftKey(const KeybdShiftKey&) = delete;
    KeybdShiftKey& operator=(const KeybdShiftKey&) = delete;
    ~KeybdShiftKey() override;

    // Toggles Shift and tells the open keyboard.
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    // Clears the pressed flag; no repaint, the look did not change.
    void touchRelease(const ScrPoint& point) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;

    void setKeyHidden(bool hidden);

    const String& getLabel() const { return mLabel; }
    bool isOn() const { return mOn != 0; }
    int32_t getHideState() const { return mHideState; }
    bool isKeyPressed() const { return mKeyPressed != 0; }

private:
    String mLabel;
    uint8_t mKeyPressed = 0;
    uint8_t mOn = 0;
    int32_t mHideState = KeybdKeySimple::kShown;
};

class KeybdModeKey : public ButtonControl {
public:
    static constexpr int32_t kThirds = 3;

    KeybdModeKey(const ScrRect& rect, const String& label0, const String& label1, const String& label2, int16_t id);
    KeybdModeKey(const KeybdModeKey&) = delete;
    KeybdModeKey& operator=(const KeybdModeKey&) = delete;
    ~KeybdModeKey() override;

    // Lays the thirds out over the rectangle; neighbours overlap by 2 pixels.
    void setRect(const ScrRect& rect) override;
    // Picks the third under the point, or the nearest within the touch zone, and tells the
    // open keyboard even when the choice did not change.
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    void touchRelease(const ScrPoint& point) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;

    int32_t getChoice() const { return mChoice; }
    const ScrRect& getThird(int32_t index) const { return mThirds[index % kThirds]; }
    const String& getThirdLabel(int32_t index) const { return mLabels[index % kThirds]; }
    bool isKeyPressed() const { return mKeyPressed != 0; }

private:
    String mLabels[kThirds];
    uint8_t mKeyPressed = 0;
    int32_t mChoice = 0;
    ScrRect mThirds[kThirds];
};

class KeybdNumKey : public ButtonControl {
public:
    // The id is 0.
    KeybdNumKey(const ScrRect& rect, const String& label, int32_t keyCode);
    KeybdNumKey(const KeybdNumKey&) = delete;
    KeybdNumKey& operator=(const KeybdNumKey&) = delete;
    ~KeybdNumKey() override;

    // Never hidden, never refuses: the open keyboard's key handler gets the code.
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    void touchRelease(const ScrPoint& point) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;

    const String& getLabel() const { return mLabel; }
    int32_t getKeyCode() const { return mKeyCode; }
    bool isKeyPressed() const { return mKeyPressed != 0; }

private:
    String mLabel;
    int32_t mKeyCode = 0;
    uint8_t mKeyPressed = 0;
};

class KeybdWindow : public Window {
public:
    // The id is 0.
    explicit KeybdWindow(const ScrRect& rect);
    KeybdWindow(const KeybdWindow&) = delete;
    KeybdWindow& operator=(const KeybdWindow&) = delete;
    ~KeybdWindow() override;

    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
};
