#pragma once
// The main screens' title pane, as the modules below them use it: a message pushed on its stack
// shows at once, and the stack is emptied. The main screens answer it; until the program installs
// them the defaults show nothing and log once "TitlePane::<function> not connected".

#include "string/String.h"

class TitlePane {
public:
    virtual ~TitlePane() = default;

    virtual void pushMessage(const String& text);
    virtual void clearMessages();
    // The newest message taken off the stack.
    virtual void popMessage();

    // Pushes the text of the key in the current language.
    virtual void pushKey(const char* key);
};

// The title pane in use; never null. The object is not owned; null puts the defaults back.
TitlePane& titlePane();
void setTitlePane(TitlePane* pane);
