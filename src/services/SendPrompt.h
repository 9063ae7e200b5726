#pragma once
// The send prompt's value selection (programs/send, above the serial output and the report
// formulas), as the extra menu of the main screens opens it. Until the program installs it the
// default opens nothing and logs once "SendPrompt::<function> not connected".

class SendPrompt {
public:
    virtual ~SendPrompt() = default;

    // The modal window of a send prompt: the values chosen, sent and recorded as a step.
    virtual void runSendPromptWindow();
};

// The send prompt in use; never null. The object is not owned; null puts the default back.
SendPrompt& sendPrompt();
void setSendPrompt(SendPrompt* prompt);
