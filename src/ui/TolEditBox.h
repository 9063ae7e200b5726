#pragma once
// The edit box of the tolerance windows: it shows a value of a tolerance on light green when the
// value passes and light red when it fails, may be left blank, takes the focus only when it is
// editable, and ignores access levels and enabled queries. A touch toggles its focus. The pass
// flag is set by the owner, who repaints when it wants the new colour shown.

#include "ui/EditBox.h"

class TolEditBox : public EditBox {
public:
    static constexpr uint16_t kFocusFill = 0x5995;
    static constexpr uint16_t kPassFill = 0xF7BF;
    static constexpr uint16_t kFailFill = 0x79FE;
    static constexpr uint16_t kIdleTabColor = 0x18C6;

    TolEditBox(const ScrRect& rect, int16_t id, int32_t editType, int32_t maxLength, bool masked, bool pass,
               int32_t fontSize, bool editable, bool tabFrame);
    TolEditBox(const TolEditBox& other) = default;
    TolEditBox& operator=(const TolEditBox& other) = default;
    ~TolEditBox() override;

    // Accepts the focused control's entry (this box's included), then toggles the focus.
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    bool canFocus() override;
    bool isEnabled() override;
    void prepareContext(DeviceContext& context, const ScrRect& rect) override;

    // Does not mark the box dirty.
    void setPass(bool pass) { mPass = pass; }
    bool isPass() const { return mPass; }
    bool isEditable() const { return mEditable; }

private:
    bool mPass;
    bool mEditable;
};
