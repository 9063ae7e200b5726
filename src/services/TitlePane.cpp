/*
 * Passes title messages to the installed pane through one shared pointer; with the default pane,
 * texts and keys are dropped, not queued for a pane installed later.
 */
#include "services/TitlePane.h"

#include "module/NotConnected.h"

namespace {

TitlePane gDefaultTitlePane;
TitlePane* gTitlePane = &gDefaultTitlePane;

}  // namespace

void TitlePane::pushMessage(const String&) { logNotConnected("TitlePane::pushMessage"); }

void TitlePane::clearMessages() { logNotConnected("TitlePane::clearMessages"); }

void TitlePane::pushKey(const char*) { logNotConnected("TitlePane::pushKey"); }

TitlePane& titlePane() { return *gTitlePane; }

void setTitlePane(TitlePane* pane) { gTitlePane = pane != nullptr ? pane : &gDefaultTitlePane; }
