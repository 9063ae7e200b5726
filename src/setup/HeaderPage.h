#pragma once
// The report header's six texts (three lines, each with a left and a right text), edited on the
// setup page and in the modal editor that the main screen's extra menu opens outside setup. Both
// windows lay the texts out alike and store them only on their save; every user may edit them.

#include "containers/CountPtr.h"
#include "screens/core/SetupPage.h"
#include "ui/ModalWindow.h"

#include <array>

// The six boxes, "Left1" to "Right3", of either window.
class HeaderBoxes {
public:
    static constexpr int32_t kCount = 6;

    // The background is added first by the owner.
    void build(Window& owner);
    void release();
    void load(Window& owner);
    void save(Window& owner);

    Control* box(int32_t index) const
    {
        return index >= 0 && index < kCount && mBoxes[index].isValid() ? &*mBoxes[index] : nullptr;
    }

private:
    std::array<CountPtr<Control>, kCount> mBoxes;
};

class SetupCenterHeaderWindow : public SetupPage {
public:
    SetupCenterHeaderWindow();
    ~SetupCenterHeaderWindow() override;

    void save() override { mBoxes.save(*this); }
    void load() override { mBoxes.load(*this); }

    Control* box(int32_t index) const { return mBoxes.box(index); }

private:
    HeaderBoxes mBoxes;
};

// The modal editor, (100,135)-(700,465): FINISH stores the six texts and closes, QUIT closes
// without storing; a touch outside leaves it open, and the live-position repaint passes it by.
class ReportHeaderWindow : public ModalWindow {
public:
    ReportHeaderWindow();
    ~ReportHeaderWindow() override;

    bool keyPress(int32_t key) override;
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    void paintIfNecessary(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    void save() override { mBoxes.save(*this); }
    void load() override { mBoxes.load(*this); }

    Control* box(int32_t index) const { return mBoxes.box(index); }

private:
    HeaderBoxes mBoxes;
};

CountPtr<Control> makeHeaderPage();
// The extra menu's editor: built, put on top of the desktop, run until it closes, released.
void runReportHeaderWindow();
