/*
 * Builds the edit box through which a message box asks for a value or a password, and installs
 * that builder as the factory the box's constructor calls.
 */
#include "ui/MessageBoxEntryField.h"

#include "ui/EditBox.h"
#include "ui/MessageBoxWindow.h"

namespace {

constexpr int32_t kFieldHeight = 30;
constexpr int32_t kFieldMaxLength = 10;
constexpr int32_t kFieldFontSize = 14;
constexpr int32_t kCentred = 2;
// The caller's text is taken over up to this many characters.
constexpr uint32_t kMaxInitialText = 255;

}  // namespace

CountPtr<Control> createMessageBoxEntryField(MessageBoxWindow& box)
{
    String* result = box.getEditResult();
    const bool password = box.getKind() == MessageBoxWindow::kKindPassword;
    // Done before the text is read below, so an old password never reaches the field; the caller's
    // String stays empty when the box is cancelled.
    if (password && result != nullptr)
        result->strEmpty();
    const int32_t w = box.getMaxX();
    const int32_t h = box.getMaxY();
    // The top at h - 100 must agree with kTextBottomWithField, where the box ends its message.
    const ScrRect rect(w / 8, h - 100, (w / 8) * 6, kFieldHeight, ScrRect::kOriginSize);
    EditBox* field = new EditBox(rect, 0, box.getEditType(), kFieldMaxLength, password, false, kFieldFontSize, kCentred,
                                 0, 0, nullptr, nullptr, false, false, nullptr, nullptr);
    if (field == nullptr)
        return CountPtr<Control>();
    CountPtr<Control> held(field);
    if (result != nullptr) {
        char text[kMaxInitialText + 1];
        result->getChars(text, sizeof text);
        field->setValueText(QuickString(text));
    }
    field->setFocus(true);
    return held;
}

void registerMessageBoxEntryField() { setMessageBoxFieldFactory(createMessageBoxEntryField); }
