#pragma once
// Read-only text on the screen: titles, captions, values, and the text being typed on the
// on-screen keyboard.
// - TextField: a rectangle of text with its own drawing state (a copy of the context it was
//   built with), a plain fill or a frame, optional masking ("*" per character), one centred line
//   or several lines, an underline of the last characters, and an optional command run on a touch.
//   A change of text repaints the field at once, not through the paint scheduler, so that typing
//   redraws one rectangle per key; this is held back while start-up is pending.
// - LabelTextField: a label and a value on one baseline from the horizontal centre of the field.
//   Its rectangle is in screen coordinates: the parent's position is not added.

#include "graphicsapi/core/ScrContext.h"
#include "ui/Control.h"

class TextField : public Control {
public:
    static constexpr int32_t kRoundedRadius = 15;

    TextField(const ScrRect& rect, const String& text, const DeviceContext& context, bool framed, bool multiline,
              bool masked, int16_t id, const char* touchCommand, bool rounded, bool underlineEnabled);
    TextField(const TextField& other);
    TextField& operator=(const TextField& other);
    ~TextField() override;

    // True when the touch ran the field's command.
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    // Draws through the field's own state whatever context is given; a hidden field erases its
    // rectangle in the given context with its own background colour.
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    // Repaints at once when the text changed, unless hidden or start-up is pending. The underline
    // count is kept.
    void setText(const String& text) override;
    // As setText; the count is stored only when underlining is enabled, else 0.
    void setTextUnderlined(const String& text, int32_t underlineCount);
    const String& getText() const { return mText; }

    ScrContext& getContext() { return mContext; }
    int32_t getUnderlineCount() const { return mUnderlineCount; }
    const QuickString& getCommand() const { return mCommand; }

    void copyFrom(const TextField& other);

private:
    void storeText(const String& text);

    ScrContext mContext;
    String mText;
    QuickString mCommand;
    bool mFramed = false;
    bool mMultiline = false;
    bool mMasked = false;
    bool mRounded = false;
    bool mUnderlineEnabled = false;
    int32_t mUnderlineCount = 0;
};

class LabelTextField : public Control {
public:
    LabelTextField(const ScrRect& rect, const String& label, const DeviceContext& labelContext, const String& value,
                   const DeviceContext& valueContext, int16_t id);
    ~LabelTextField() override;

    // x and y are not used: the rectangle is already absolute.
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;

    const String& getLabel() const { return mLabel; }
    const String& getValue() const { return mValue; }

private:
    ScrContext mLabelContext;
    ScrContext mValueContext;
    String mLabel;
    String mValue;
};
