#pragma once
// The box through which the operator types a number on the keypad: lengths, angles in
// degrees-minutes-seconds (DMS) or decimal degrees, plain decimals, whole numbers with limits,
// digit groups and digit passwords. The edit type decides what the keys do, how the typed text
// becomes a value and what the idle box shows.
//
// Words used here:
// - entry: typing is in progress; the box shows the text as typed (mText);
// - idle: no entry; a value type shows its value formatted by the display settings, a text
//   type shows mText;
// - value types report mValue (millimetres, radians or a plain number), text types leave the
//   text to the owner (getValueText);
// - blank: the value kNoValue, which a box that allows it shows as nothing.
//
// Keys reach only the focused box. ENTER converts the entry and moves the focus on, FINISH
// converts it and is left to the window, CANCEL removes the last character, QUIT restores the
// text the owner set last.

#include "ui/Control.h"

class DeviceContext;
class DisplaySettings;

class EditBox : public Control {
public:
    static constexpr double kNoValue = 99999999.0;

    enum EditType : int32_t {
        kWholeNumber = 0,  // unsigned, with optional limits; read by the owner as text
        kDecimalText = 1,  // unsigned decimal, read by the owner as text
        kPlainDecimal = 2,
        kAngle = 3,
        kUnsignedAngle = 4,
        kDmsAngle = 5,  // always degrees, minutes and seconds
        kHalfAngle = 6,
        kSignedDecimal = 7,
        kSignedDecimalText = 8,
        kSignedWholeText = 9,
        kLength = 10,
        kUnsignedLength = 11,
        kFullLength = 12,   // shown at full precision
        kDigitGroups = 13,  // digit groups separated by blanks (printer control codes)
        kDigits = 14,       // digits only (the setup password)
        kFineAngle = 15,
        kLineAngle = 16,
        kSignedAngle = 17,
    };

    static constexpr char kDegreeMark = char(0xB0);
    static constexpr char kMinutesMark = '\'';
    static constexpr char kSecondsMark = '"';

    // Command names are 8-bit texts (null = none); a non-null limit text sets that limit to
    // the text read as a number. Limits are tested by the whole-number type only.
    EditBox(const ScrRect& rect, int16_t id, int32_t editType, int32_t maxLength, bool masked, bool tabFrame,
            int32_t fontSize, int32_t justification, int32_t font, int32_t requiredLevel, const char* altEnabledCommand,
            const char* enabledCommand, bool disabled, bool allowBlank, const char* minimumText,
            const char* maximumText);
    EditBox(const EditBox& other) = default;
    EditBox& operator=(const EditBox& other) = default;
    ~EditBox() override;

    bool keyPress(int32_t key) override;
    // Accepts the entry of the focused control first (as ENTER would), then takes the focus.
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    // Length boxes answer true to the unit change (bit 2).
    bool update(int32_t changeMask) override;
    bool canFocus() override;
    // Converts an entry in progress; always true.
    bool acceptInput() override;
    // Marks the box dirty.
    void setValueText(const QuickString& text) override;
    QuickString getValueText() override;
    // Does not mark the box dirty.
    void setValue(double value) override;
    // 0 for a text type.
    double getValue() override;
    void setMode(int32_t editType) override;
    int32_t getMode() override { return mEditType; }

    // Appends typed characters; a text starting with "-" toggles the sign instead.
    virtual void appendText(const QuickString& text);
    // Access level, disabled flag and the enabled queries.
    virtual bool isEnabled();
    virtual bool isBlank();
    // Only a box that allows blank; does not mark it dirty.
    virtual void clear();
    // Background, frame and the drawing state for the text.
    virtual void prepareContext(DeviceContext& context, const ScrRect& rect);

    // Turns an entry into the value; always true.
    bool convertText();

    bool isEditing() const { return mEditing; }
    const QuickString& getText() const { return mText; }
    const QuickString& getSavedText() const { return mSavedText; }
    bool isValueType() const;

protected:
    bool isAngleType() const;
    bool isPlainNumberType() const;
    bool togglesSign() const;
    bool isDmsEntry() const;
    // What the box shows now (the masked form included).
    String shownText();
    String idleText();
    void decimalKey();
    void cycleDmsMarks();
    void completeAngle();
    void testLimits();
    void markChanged();
    void fillFromValue(double value);

    int32_t mEditType;
    QuickString mText;
    QuickString mSavedText;
    QuickString mAltEnabledCommand;
    QuickString mEnabledCommand;
    double mValue = 0.0;
    double mMinimum = 0.0;
    double mMaximum = 0.0;
    bool mHasMinimum = false;
    bool mHasMaximum = false;
    int32_t mMaxLength;
    bool mEditing = false;
    bool mMasked;
    bool mTabFrame;
    bool mDisabled;
    bool mAllowBlank;
    int32_t mFontSize;
    int32_t mJustification;
    int32_t mFont;
    int32_t mRequiredLevel;
};

// The text of a numeric key code ("0"-"9", ".", "-"); false for every other code.
bool keyCodeToText(int32_t key, QuickString& out);

// The display settings in use, or defaults while none are loaded.
const DisplaySettings& editDisplaySettings();
