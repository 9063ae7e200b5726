#pragma once
// The on-screen keyboard of the screens' tests that ask for program names: it answers the queued
// names in turn, then "PadRun". Installed with a KeybdAnswerScope.

#include "string/String.h"
#include "support/fakes/KeybdAnswerScope.h"

#include <deque>
#include <string>

inline std::deque<std::string>& queuedKeybdNames()
{
    static std::deque<std::string> names;
    return names;
}

inline bool answerKeybdName(const KeybdRequest& request)
{
    std::string name = "PadRun";
    if (!queuedKeybdNames().empty()) {
        name = queuedKeybdNames().front();
        queuedKeybdNames().pop_front();
    }
    if (request.text != nullptr)
        *request.text = name.c_str();
    return request.text != nullptr;
}
