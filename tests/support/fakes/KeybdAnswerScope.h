#pragma once
// The test's typist answers the on-screen keyboard while the scope lives; the answer it found comes
// back at its end. KeybdNameScope types one name at every opening and accepts it.

#include "ui/MainKeybdWindow.h"

class KeybdAnswerScope {
public:
    explicit KeybdAnswerScope(KeybdAnswer answer) : mOld(setKeybdAnswer(answer)) {}
    ~KeybdAnswerScope() { setKeybdAnswer(mOld); }
    KeybdAnswerScope(const KeybdAnswerScope&) = delete;
    KeybdAnswerScope& operator=(const KeybdAnswerScope&) = delete;

private:
    KeybdAnswer mOld;
};

class KeybdNameScope {
public:
    explicit KeybdNameScope(const char* name) : mOldName(typedName()) { typedName() = name; }
    ~KeybdNameScope() { typedName() = mOldName; }
    KeybdNameScope(const KeybdNameScope&) = delete;
    KeybdNameScope& operator=(const KeybdNameScope&) = delete;

private:
    static const char*& typedName()
    {
        static const char* name = nullptr;
        return name;
    }
    static bool typeName(const KeybdRequest& request)
    {
        if (request.text == nullptr)
            return false;
        *request.text = typedName();
        return true;
    }

    const char* mOldName;
    KeybdAnswerScope mTypist{typeName};
};
