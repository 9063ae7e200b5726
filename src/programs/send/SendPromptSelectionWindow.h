#pragma once
// The modal window of the send value selection over the current feature: FINISH or a touch
// outside sends the ticked values when the window goes, QUIT closes it without sending.

#include "programs/send/SendPromptSelection.h"
#include "ui/ModalWindow.h"

class SendPromptSelectionWindow : public ModalWindow {
public:
    SendPromptSelectionWindow();
    ~SendPromptSelectionWindow() override;

    // The children first; then QUIT and FINISH close; other keys pass.
    bool keyPress(int32_t key) override;

    SendPromptSelection& selection() { return mSelection; }

private:
    SendPromptSelection mSelection;
    bool mSendOnClose = true;
};

// The extra menu's icon: the window over the current feature, run modally; nothing without one.
void runSendPromptWindow();

class ParamList;
int32_t sendPromptButtonCommand(ParamList& input, ParamList& output, ParamList& registered);
// The send prompt step's kind for the program loader.
void registerSendPromptSteps();
