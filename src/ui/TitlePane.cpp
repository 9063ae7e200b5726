/*
 * Provides a title pane that can be used before one is installed: the default pane only logs the
 * call, and setting null brings it back.
 */
#include "ui/TitlePane.h"

#include "module/NotConnected.h"
#include "text/TextList.h"

namespace {

TitlePane gDefaultTitlePane;
TitlePane* gTitlePane = &gDefaultTitlePane;

}  // namespace

void TitlePane::pushMessage(const String&) { logNotConnected("TitlePane::pushMessage"); }

void TitlePane::clearMessages() { logNotConnected("TitlePane::clearMessages"); }

void TitlePane::pushKey(const char* key) { pushMessage(currentText(key)); }

TitlePane& titlePane() { return *gTitlePane; }

void setTitlePane(TitlePane* pane) { gTitlePane = pane != nullptr ? pane : &gDefaultTitlePane; }
