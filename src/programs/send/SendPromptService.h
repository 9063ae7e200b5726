#pragma once
// The send prompt's answer to the main screens below it (services/SendPrompt.h), which the
// program installs at start-up.

class SendPrompt;

SendPrompt& sendPromptService();
