/*
 * Keeps the current send prompt behind a pointer that starts at a built-in default, so callers
 * need no null check.
 */
#include "services/SendPrompt.h"

#include "module/NotConnected.h"

namespace {
SendPrompt gDefaultSendPrompt;
SendPrompt* gSendPrompt = &gDefaultSendPrompt;
}  // namespace

void SendPrompt::runSendPromptWindow() { logNotConnected("SendPrompt::runSendPromptWindow"); }

SendPrompt& sendPrompt() { return *gSendPrompt; }

void setSendPrompt(SendPrompt* prompt) { gSendPrompt = prompt != nullptr ? prompt : &gDefaultSendPrompt; }
