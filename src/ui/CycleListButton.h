#pragma once
// A choice among a fixed list of text keys. Each allowed touch steps to the next entry, wrapping
// after the last, and the owner reads and sets the entry as a decimal text. The list is a static
// table ended by a null pointer: it is neither copied nor owned, nor is the command name.
//
// A button whose required access level is above the current one keeps its text but shows no
// choice mark and takes no touch. After a touch it runs its command with its id, so the owner can
// react at once; a value set by the owner runs nothing.

#include "ui/Control.h"

class CycleListButton : public Control {
public:
    CycleListButton();
    // An index outside the list starts at the first entry.
    CycleListButton(const ScrRect& rect, int16_t id, const char* const* items, int32_t index, int32_t justification,
                    int32_t fontSize, const char* command, int32_t scheme, ScrBitmap* icon, int32_t requiredLevel);
    ~CycleListButton() override;

    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    // Takes the leading "%d" of the text; a text without a number, or an index outside the
    // list, changes nothing. Neither repaints nor runs the command.
    void setValueText(const QuickString& text) override;
    QuickString getValueText() override;

    int32_t getIndex() const { return mIndex; }

private:
    int32_t itemCount() const;

    int32_t mFontSize = 12;
    int32_t mJustification = 0;
    const char* const* mItems = nullptr;
    int32_t mIndex = 0;
    const char* mCommand = nullptr;
    int32_t mScheme = 0;
    ScrBitmap* mIcon = nullptr;
    int32_t mRequiredLevel = 0;
};
