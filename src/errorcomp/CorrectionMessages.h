#pragma once
// The error compensation's message boxes: the toolkit's own, 400 x 170, with the text of a key in
// the current language. The setup centre's selected page, whose edits are stored before a table
// is saved and whose values are reloaded after a table changed, answers through
// services/Setup.h; whether the setup centre covers the main screen through the unit state.

#include <cstdint>

#include "string/String.h"

// The text of a key in the current language (the key itself without texts).
String correctionText(const char* key);
// Shows the text of the key (button set 0 none, 1 Yes/No, 4 Ok); "#" in it becomes the number
// ("%20.15f"). The answer: 2 Yes, 1 No, 3 Ok.
int32_t correctionMessage(const char* key, int32_t buttonSet, int32_t kind = 0);
int32_t correctionMessage(const char* key, double number, int32_t buttonSet, int32_t kind = 0);
