#pragma once
// What the error compensation asks of the layers above it: the message boxes (the toolkit's own;
// tests replace them to answer). The setup centre's selected page, whose edits are stored before a
// table is saved and whose values are reloaded after a table changed, answers through
// services/Setup.h; whether the setup centre covers the main screen through services/MainScreen.h.
// Until the program installs its own, the default answers nothing and its first call logs
// "ErrorCompLinks::<function> not connected".// replace them to answer.

#include <cstdint>

#include "string/String.h"

class ErrorCompLinks {
public:
    virtual ~ErrorCompLinks() = default;

    // A box of 400 x 170 with the text of the key (button set 0 none, 1 Yes/No, 4 Ok); the answer
    // (2 Yes, 1 No, 3 Ok).
    virtual int32_t showMessage(const char* key, const String& text, int32_t buttonSet, int32_t kind);
};

// The links in use; never null. The object is not owned; null puts the defaults back.
ErrorCompLinks& errorCompLinks();
void setErrorCompLinks(ErrorCompLinks* links);

// The text of a key in the current language (the key itself without texts).
String correctionText(const char* key);
// Shows the text of the key; "#" in it becomes the number ("%20.15f").
int32_t correctionMessage(const char* key, int32_t buttonSet, int32_t kind = 0);
int32_t correctionMessage(const char* key, double number, int32_t buttonSet, int32_t kind = 0);
