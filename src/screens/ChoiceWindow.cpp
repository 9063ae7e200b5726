/*
 * Builds a centred pop-up as a filled, bordered panel with a column of text buttons over it. The
 * panel is sized from the number of texts before any child exists, and each button carries its
 * index with the shared command, so the command can tell which choice was touched.
 */
#include "screens/ChoiceWindow.h"

#include "ui/ButtonFace.h"
#include "ui/FillControl.h"

namespace {

constexpr uint16_t kPanelFill = 0x1CE7;
constexpr uint16_t kPanelBorder = 0xD39C;
constexpr uint16_t kFace = 0xFFFF;
constexpr uint16_t kSelectedFace = 0xF1FF;
constexpr uint32_t kMaxChoices = 8;

ScrRect panelRect(uint32_t count)
{
    // One gap above each button and one below the last: 3 buttons give 3 * 60 + 10 = 190 high and
    // 300 wide, the rectangle (250, 205) to (549, 394).
    const int height =
        static_cast<int>(count) * (ChoiceWindow::kButtonHeight + ChoiceWindow::kGap) + ChoiceWindow::kGap;
    const int width = ChoiceWindow::kButtonWidth + 2 * ChoiceWindow::kGap;
    return ScrRect(400 - width / 2, 300 - height / 2, 400 - width / 2 + width - 1, 300 - height / 2 + height - 1);
}

}  // namespace

ChoiceWindow::ChoiceWindow(const Array<String>& texts, int32_t preselected, const char* command)
    : Window(panelRect(texts.count() < kMaxChoices ? texts.count() : kMaxChoices), 0)
{
    // Must be the same limit as in the base initialiser, or buttons would run past the panel;
    // texts after the eighth get no button.
    const uint32_t count = texts.count() < kMaxChoices ? texts.count() : kMaxChoices;
    const ScrRect* own = getRect();
    addChild(CountPtr<Control>(
        new FillControl(ScrRect(0, 0, own->getWidth() - 1, own->getHeight() - 1), 0, kPanelFill, kPanelBorder)));
    for (uint32_t i = 0; i < count; ++i) {
        String text;
        texts.get(i, text);
        const int top = kGap + static_cast<int>(i) * (kButtonHeight + kGap);
        // A preselected value of -1 equals no index, so every button keeps the plain face.
        const uint16_t face = static_cast<int32_t>(i) == preselected ? kSelectedFace : kFace;
        addChild(CountPtr<Control>(
            new TextButtonIcon(ScrRect(kGap, top, kGap + kButtonWidth - 1, top + kButtonHeight - 1),
                               static_cast<int16_t>(i), command, nullptr, text, 2, 16, 0, face, nullptr, false)));
    }
}
