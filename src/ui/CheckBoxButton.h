#pragma once
// A square box that a touch ticks or unticks. The owner reads and sets the state; after a touch
// the box runs its command (an owned copy of the name; empty for none) with its id. A box whose
// required access level is above the current one takes no touch and is outlined in light grey.

#include "ui/Control.h"

class CheckBoxButton : public Control {
public:
    static constexpr uint16_t kLockedOutline = 0x18C6;

    CheckBoxButton();
    CheckBoxButton(const ScrRect& rect, int16_t id, int32_t fontSize, int32_t scheme, bool checked,
                   int32_t requiredLevel, const char* command);
    ~CheckBoxButton() override;

    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    // Marks the box dirty and asks for a dirty-only repaint; runs no command.
    void setChecked(bool checked) override;
    bool isChecked() override;

private:
    uint8_t mChecked = 0;
    int32_t mFontSize = 12;
    QuickString mCommand;
    int32_t mScheme = 0;
    int32_t mRequiredLevel = 0;
};
