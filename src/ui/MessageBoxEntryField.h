#pragma once
// The entry field of the message box that asks for one value or for the setup password (button
// set 3): an edit box between the message and the buttons. The caller's String gives the first
// text and, when the answer is Ok, receives the accepted text; kind 3 (password) starts the
// field empty and shows one star per character.

#include "containers/CountPtr.h"

class Control;
class MessageBoxWindow;

// The field for a box under construction, focused and filled from the box's result String.
CountPtr<Control> createMessageBoxEntryField(MessageBoxWindow& box);

// Installs the field with the message boxes; once at start-up.
void registerMessageBoxEntryField();
