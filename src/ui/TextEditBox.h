#pragma once
// A box of one or more text lines that the operator edits on the on-screen keyboard: a touch
// opens the keyboard (command "Keybd") with the box's text, limits and title; the keyboard hands
// an accepted text back through setText, and the box then runs its change command with its id,
// so that the owner can store the text. The box draws into its own copy of the drawing context
// given at construction.
//
// The edit opened by a touch stays open after the keyboard closes until FINISH or QUIT reaches
// the focused box; QUIT then puts back the text from before the last setText.

#include "graphicsapi/core/ScrContext.h"
#include "ui/Control.h"

class TextEditBox : public Control {
public:
    static constexpr uint16_t kHighlightFill = 0x5995;
    static constexpr uint16_t kPlainFill = 0xFFFF;

    // title may be null (none); changeCommand is an 8-bit name, null or empty for none.
    TextEditBox(const ScrRect& rect, const ScrContext& context, int16_t id, int32_t maxLength, bool masked,
                int32_t lines, int32_t requiredLevel, bool allowEmpty, const String* title, bool wordList,
                bool tabFrame, bool highlight, const char* changeCommand, bool readOnly);
    TextEditBox(const TextEditBox& other) = default;
    TextEditBox& operator=(const TextEditBox& other) = default;
    // A keyboard still open past the box hands its text to nobody.
    ~TextEditBox() override;

    bool keyPress(int32_t key) override;
    // Opens the keyboard modally; runs the change command when it accepted a text.
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    bool canFocus() override;
    bool acceptInput() override;
    // Not 0: masked.
    void setMode(int32_t mode) override;
    int32_t getMode() override { return mMasked ? 1 : 0; }
    // Repaints at once when the text changes (not while hidden or starting up).
    void setText(const String& text) override;
    virtual const String& getText() const { return mText; }

    const String& getPreviousText() const { return mPreviousText; }
    bool isEditing() const { return mEditing; }
    int32_t getLines() const { return mLines; }

private:
    bool levelAllows();

    String mText;
    String mPreviousText;
    String mTitle;
    QuickString mChangeCommand;
    int32_t mMaxLength;
    int32_t mLines;
    bool mEditing = false;
    bool mMasked;
    bool mAllowEmpty;
    bool mWordList;
    bool mTabFrame;
    bool mHighlight;
    bool mReadOnly;
    ScrContext mContext;
    int32_t mRequiredLevel;
};
