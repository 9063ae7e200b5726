#pragma once
// Small helpers shared by the string tests.

#include "string/String.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <new>
#include <string>
#include <vector>

// The text narrowed to bytes, every character kept (also 0 characters).
inline std::string narrow(const String& s)
{
    std::string out;
    for (uint32_t i = 0; i < s.length(); ++i)
        out.push_back(static_cast<char>(s.data()[i] & 0xFF));
    return out;
}

inline std::vector<String::Char> units(const String& s)
{
    return std::vector<String::Char>(s.data(), s.data() + s.length());
}

// Runs the action and expects it to throw exactly this text as a const char*.
inline void expectThrowText(const std::function<void()>& action, const char* text)
{
    try {
        action();
        ADD_FAILURE() << "nothing thrown, expected \"" << text << "\"";
    } catch (const char* thrown) {
        EXPECT_STREQ(thrown, text);
    }
}

// True when a request of this size fails, so out-of-memory paths can be reached. Only the block
// heap has a bound small enough; elsewhere the request could succeed and touch real memory.
inline bool heapRefuses(std::size_t size)
{
#if defined(TARVO_BLOCK_HEAP)
    void* p = ::operator new(size, std::nothrow);
    if (p == nullptr)
        return true;
    ::operator delete(p);
#else
    (void)size;
#endif
    return false;
}
