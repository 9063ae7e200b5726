#pragma once
// The warning boxes of board start-up (a failed DSP test, a suspect encoder supply). The board
// layer only hands over text and title; the program installs the toolkit's box. Without one the
// warning goes to the board log, so nothing blocks where no screen is.

using BoardWarningBox = void (*)(const char* text, const char* title);

// Null puts the log back.
void setBoardWarningBox(BoardWarningBox box);
void showBoardWarning(const char* text, const char* title);
