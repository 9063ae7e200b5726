#pragma once
// The button faces: the ButtonControl family that nearly every screen uses. They keep the
// press, repeat, access-level and enabled behaviour of ButtonControl but draw themselves, with
// no border and no pressed look (the key click acknowledges a press); the label of a face that
// is not enabled turns grey.
// - ButtonIcon: a face colour with a bitmap centred on it; no bitmap, nothing drawn.
// - CompoundButtonIcon: a second bitmap, or a command-drawn overlay, on top.
// - TextButtonIcon: a label in a box, from a text key, a label command or a literal text.
// - DynamicButtonIcon: the bitmap (and a draw command) fetched from a command at every paint.
// Bitmaps are not owned.

#include "ui/ButtonControl.h"

struct ScrBitmap;

class ButtonIcon : public ButtonControl {
public:
    ButtonIcon();
    ButtonIcon(const ScrRect& rect, int16_t id, const char* pressCommand, ScrBitmap* bitmap, bool transparent,
               uint16_t faceColor, bool autoRepeat, const char* repeatCommand, int32_t requiredLevel,
               const char* altEnabledCommand, const char* enabledCommand, bool disabled);
    ButtonIcon(const ButtonIcon& other);
    ButtonIcon& operator=(const ButtonIcon& other);
    ~ButtonIcon() override;

    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    virtual void drawBackground(DeviceContext& context, int16_t x, int16_t y);

    void setBitmap(ScrBitmap* bitmap);
    ScrBitmap* getBitmap() const { return mBitmap; }

protected:
    void copyFrom(const ButtonIcon& other);

    uint8_t mBitmapTransparent = 0;
    ScrBitmap* mBitmap = nullptr;
    uint16_t mIconFaceColor = 0;
};

class CompoundButtonIcon : public ButtonIcon {
public:
    CompoundButtonIcon(const ScrRect& rect, int16_t id, const char* pressCommand, ScrBitmap* bitmap, ScrBitmap* overlay,
                       uint16_t faceColor, const char* overlayCommand);
    CompoundButtonIcon(const CompoundButtonIcon&) = delete;
    CompoundButtonIcon& operator=(const CompoundButtonIcon&) = delete;
    ~CompoundButtonIcon() override;

    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    void setOverlayBitmap(ScrBitmap* bitmap);

private:
    ScrBitmap* mOverlayBitmap = nullptr;
    QuickString mOverlayCommand;
};

class TextButtonIcon : public ButtonIcon {
public:
    static constexpr int32_t kDisabledLabelScheme = 3;
    static constexpr uint16_t kMarkerColor = 0x00F8;

    TextButtonIcon();
    // Key form: the label comes from textKey (looked up, run as the label command, or taken as
    // it is). A null label box is the whole button.
    TextButtonIcon(const ScrRect& rect, int16_t id, const char* pressCommand, ScrBitmap* bitmap, const char* textKey,
                   int32_t justification, int32_t fontSize, int32_t colorScheme, uint16_t faceColor,
                   const ScrRect* labelRect, bool multiline, bool fromCommand, int32_t requiredLevel,
                   const char* altEnabledCommand, const char* enabledCommand, bool disabled, bool literal);
    // String form: the label is the given text.
    TextButtonIcon(const ScrRect& rect, int16_t id, const char* pressCommand, ScrBitmap* bitmap, const String& label,
                   int32_t justification, int32_t fontSize, int32_t colorScheme, uint16_t faceColor,
                   const ScrRect* labelRect, bool multiline);
    TextButtonIcon(const TextButtonIcon& other);
    TextButtonIcon& operator=(const TextButtonIcon& other);
    ~TextButtonIcon() override;

    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    // Repaints at once when the text changes, unless hidden or still starting up.
    void setText(const String& text) override;
    const String& getText() const { return mLabel; }
    // Used from the next paint on; no repaint is requested.
    void setTextKey(const char* key) { mTextKey = key; }
    int32_t getMarker() const { return mMarker; }
    // The label's letters only, in its scheme's colour, so the picture shows around them (a small
    // picture key whose label would otherwise sit in a box of the scheme's background).
    void setLabelOverPicture(bool on) { mLabelOverPicture = on ? 1 : 0; }
    // A one-line label longer in a language than its place is drawn smaller, down to this size.
    void setLabelSmallest(int32_t size) { mLabelSmallest = size; }

private:
    void copyFrom(const TextButtonIcon& other);
    void resolveLabel();

    int32_t mLabelFontSize = 0;
    int32_t mLabelJustification = 0;
    QuickString mTextKey;
    String mLabel;
    ScrRect mLabelRect;
    int32_t mLabelScheme = 0;
    uint8_t mLabelMultiline = 0;
    uint8_t mLabelFromCommand = 0;
    uint8_t mLabelIsKey = 0;
    uint8_t mLabelIsLiteral = 0;
    uint8_t mLabelOverPicture = 0;
    int32_t mLabelSmallest = 0;
    // Of the last label command's answer: 0 none, 1 circle, 2 square.
    int32_t mMarker = 0;
};

class DynamicButtonIcon : public ButtonIcon {
public:
    DynamicButtonIcon();
    DynamicButtonIcon(const ScrRect& rect, int16_t id, const char* pressCommand, const char* bitmapCommand,
                      uint16_t faceColor);
    DynamicButtonIcon(const DynamicButtonIcon& other);
    DynamicButtonIcon& operator=(const DynamicButtonIcon& other);
    ~DynamicButtonIcon() override;

    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    const QuickString& getBitmapCommand() const { return mBitmapCommand; }

private:
    QuickString mBitmapCommand;
};
