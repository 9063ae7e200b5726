#pragma once
// The on-screen keyboard of the screens' tests: the first registration of "Keybd" serves the whole
// test program, so every test that asks for a program name registers this one. It answers the
// queued names in turn, then "PadRun".

#include "module/ParamList.h"
#include "string/String.h"

#include <deque>
#include <string>

inline std::deque<std::string>& queuedKeybdNames()
{
    static std::deque<std::string> names;
    return names;
}

inline int32_t answerKeybdName(ParamList& input, ParamList& output, ParamList&)
{
    String* text = nullptr;
    input.getPointer(0, text);
    std::string name = "PadRun";
    if (!queuedKeybdNames().empty()) {
        name = queuedKeybdNames().front();
        queuedKeybdNames().pop_front();
    }
    if (text != nullptr)
        *text = name.c_str();
    output.setLong(0, text != nullptr ? 1 : 0);
    return 1;
}
