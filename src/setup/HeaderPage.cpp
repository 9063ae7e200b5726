/*
 * Edits the six report header texts in two windows, a setup page and a modal editor, which share
 * HeaderBoxes for layout, loading and saving. One table ties each box to its label and to the
 * getter and setter of its setting, so the same index serves all of them. Both constructors add
 * the background, build the boxes and then load them. Typed texts reach the settings only through
 * save.
 */
#include "setup/HeaderPage.h"

#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/ScrContext.h"
#include "misc/SetupSettings.h"
#include "setup/PageParts.h"
#include "ui/DeepControl.h"
#include "ui/DesktopWindow.h"
#include "ui/TextEditBox.h"

#include <new>

namespace {

constexpr int32_t kHeaderFirstTop = 50;
constexpr int32_t kHeaderRowPitch = 40;
constexpr int32_t kHeaderTextLength = 38;
constexpr int32_t kHeaderTextSize = 12;
constexpr int32_t kHeaderFinishKey = 17;
constexpr int32_t kHeaderQuitKey = 19;
constexpr int32_t kHeaderDroUpdate = 1;

// Pointers to members let one loop serve six differently named settings; a row's getter and setter
// must belong to the same text.
struct HeaderText {
    const char* key;
    const String& (SetupSettings::*get)() const;
    void (SetupSettings::*set)(const String&);
};

const HeaderText kHeaderTexts[HeaderBoxes::kCount] = {
    {"Left1", &SetupSettings::getLeft1, &SetupSettings::setLeft1},
    {"Left2", &SetupSettings::getLeft2, &SetupSettings::setLeft2},
    {"Left3", &SetupSettings::getLeft3, &SetupSettings::setLeft3},
    {"Right1", &SetupSettings::getRight1, &SetupSettings::setRight1},
    {"Right2", &SetupSettings::getRight2, &SetupSettings::setRight2},
    {"Right3", &SetupSettings::getRight3, &SetupSettings::setRight3},
};

}  // namespace

void HeaderBoxes::build(Window& owner)
{
    // The six boxes are all created from this one context, so font, justification and colour have
    // to be set before the loop.
    ScrContext context;
    context.setFontSize(kHeaderTextSize);
    context.setJustification(DeviceContext::kLeft);
    context.setColor(0);
    for (int32_t i = 0; i < kCount; ++i) {
        const int32_t top = kHeaderFirstTop + i * kHeaderRowPitch;
        addPart(owner, pageLabel(ScrRect(10, top, 90, 30, ScrRect::kOriginSize), kHeaderTexts[i].key,
                                 DeviceContext::kLeft, 14));
        mBoxes[i] = CountPtr<Control>(new (std::nothrow) TextEditBox(ScrRect(105, top, 468, 30, ScrRect::kOriginSize),
                                                                     context, 0, kHeaderTextLength, false, 1, 0, true,
                                                                     nullptr, false, false, false, nullptr, false));
        addPart(owner, mBoxes[i]);
    }
}

// The destructors call this so that the box references are dropped before the base window is
// destroyed.
void HeaderBoxes::release()
{
    for (CountPtr<Control>& b : mBoxes)
        b = CountPtr<Control>();
}

void HeaderBoxes::load(Window& owner)
{
    owner.acceptInput();
    if (Control* first = box(0))
        first->setFocus(true);
    // Without settings the boxes keep their present content, but the first one has already
    // received the focus.
    if (!gSetupSettings.isValid())
        return;
    for (int32_t i = 0; i < kCount; ++i)
        if (Control* b = box(i))
            b->setText((*gSetupSettings.*kHeaderTexts[i].get)());
}

void HeaderBoxes::save(Window& owner)
{
    if (gSetupSettings.isValid()) {
        for (int32_t i = 0; i < kCount; ++i)
            if (auto* b = dynamic_cast<TextEditBox*>(box(i)))
                (*gSetupSettings.*kHeaderTexts[i].set)(b->getText());
    }
    owner.acceptInput();
    if (Control* first = box(0))
        first->setFocus(true);
}

// SetupCenterHeaderWindow

SetupCenterHeaderWindow::SetupCenterHeaderWindow()
{
    addPart(*this, CountPtr<Control>(new (std::nothrow) ThreeSidedDeepControl(ScrRect(0, 0, 634, 494))));
    mBoxes.build(*this);
    load();
}

SetupCenterHeaderWindow::~SetupCenterHeaderWindow() { mBoxes.release(); }

CountPtr<Control> makeHeaderPage() { return CountPtr<Control>(new (std::nothrow) SetupCenterHeaderWindow); }

// ReportHeaderWindow

ReportHeaderWindow::ReportHeaderWindow() : ModalWindow(ScrRect(100, 135, 700, 465), 0, false, 0.0)
{
    addPart(*this, CountPtr<Control>(new (std::nothrow) DeepControl(ScrRect(0, 0, 600, 330, ScrRect::kOriginSize), 0)));
    mBoxes.build(*this);
    load();
}

ReportHeaderWindow::~ReportHeaderWindow() { mBoxes.release(); }

bool ReportHeaderWindow::keyPress(int32_t key)
{
    // Saving has to precede closing, while the boxes are still in use. Other keys go to the base
    // window, but its result is dropped: the editor reports every key as handled.
    if (key == kHeaderFinishKey) {
        save();
        close(true);
        return true;
    }
    if (key == kHeaderQuitKey) {
        close(true);
        return true;
    }
    Window::keyPress(key);
    return true;
}

bool ReportHeaderWindow::touchPress(const ScrPoint& point, int32_t touchFlag)
{
    Window::touchPress(point, touchFlag);
    return true;
}

void ReportHeaderWindow::paintIfNecessary(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    // Apart from the two cases refused here the window is painted at once, with no test of whether
    // anything changed.
    if (mode == kHeaderDroUpdate || isHidden())
        return;
    paint(context, x, y, mode);
}

void runReportHeaderWindow()
{
    if (!gDesktop.isValid())
        return;
    auto* window = new (std::nothrow) ReportHeaderWindow;
    if (window == nullptr)
        return;
    // This reference keeps the window alive until runModal has returned, even if closing takes it
    // off the desktop; the raw pointer depends on it.
    CountPtr<Control> held(window);
    gDesktop->addChild(held);
    window->runModal();
}
