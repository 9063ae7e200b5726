/*
 * Registers the toolkit's commands and hooks by calling each part's own registration function in
 * turn.
 */
#include "ui/ToolkitCommands.h"

#include "ui/FailureNotices.h"
#include "ui/MainKeybdWindow.h"
#include "ui/MessageBoxEntryField.h"
#include "ui/MessageBoxWindow.h"

void registerToolkitCommands()
{
    registerMessageBoxCommands();
    registerFailureCommands();
    registerMessageBoxEntryField();
    registerKeybdCommands();
}
