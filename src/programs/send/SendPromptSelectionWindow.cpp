/*
 * Shows the value selection over the last feature in a modal window, and handles the tab command
 * and the registration of the step kind. Sending is left to the destructor, so closing the window
 * sends unless the quit key cleared mSendOnClose first.
 */
#include "programs/send/SendPromptSelectionWindow.h"

#include "devices/Sound.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "graphicsapi/core/ScrContext.h"
#include "module/ParamList.h"
#include "programs/send/ProgramStepSendPrompt.h"
#include "ui/DesktopWindow.h"

#include <new>

namespace {

constexpr int32_t kQuitKey = 19;
constexpr int32_t kFinishKey = 17;

}  // namespace

SendPromptSelectionWindow::SendPromptSelectionWindow()
    : ModalWindow(ScrRect(375, 375, 0, 0, ScrRect::kCentred), 0, false, 0.0)
{
    {
        ScrContext context;
        context.clearAlphaLayer();
    }
    mSelection.attach(this, true);
    mSelection.setFeature(gLastFeature);
    mSelection.rebuild();
    // Ticked after attach, which creates the box; rebuild keeps that box.
    mSelection.setSendLabels(true);
}

SendPromptSelectionWindow::~SendPromptSelectionWindow()
{
    // Has to come before the member selection is destroyed, since its rows hold the ticks.
    if (mSendOnClose)
        mSelection.sendSelected();
    removeAllChildren();
}

bool SendPromptSelectionWindow::keyPress(int32_t key)
{
    if (Window::keyPress(key))
        return true;
    if (key == kQuitKey) {
        playSound(1);
        // Cleared before close, because the destructor reads it.
        mSendOnClose = false;
        close(true);
        return true;
    }
    if (key == kFinishKey) {
        playSound(1);
        close(true);
        return true;
    }
    return false;
}

void runSendPromptWindow()
{
    if (!gLastFeature.isValid() || !gDesktop.isValid())
        return;
    auto* window = new (std::nothrow) SendPromptSelectionWindow;
    if (window == nullptr)
        return;
    // This reference keeps the window alive through runModal, even once it has left the desktop.
    CountPtr<Control> held(window);
    gDesktop->addChild(held);
    window->runModal();
}

int32_t sendPromptButtonCommand(ParamList& input, ParamList&, ParamList&)
{
    int16_t mode = 0;
    // With no current selection or no mode in the input the command does nothing and still returns
    // 0.
    if (gSendPromptSelection != nullptr && input.getShort(0, mode))
        gSendPromptSelection->selectDataMode(mode);
    return 0;
}

void registerSendPromptSteps() { registerStepKind(ProgramStepSendPrompt::kTypeName, ProgramStepSendPrompt::make); }
