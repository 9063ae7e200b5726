#include "module/TerminalEcho.h"

#include <cstring>

namespace {

// The program entry's and the start-up event's own steps.
constexpr const char* kSteps[] = {
    "Main begin: ",
    "Loading Libraries... ",
    "Execute... ",
    "Shutdown... ",
    "Main end: ",
    "Tarvo_Main: ",
    "Tarvo starting",
    "Tarvo shutting down",
    "initialize",
    "Loading Sram",
    "Called Start Tarvo Event",
    "Using ",   // the board chosen at start-up
    "Sound: ",  // tones off for want of an audio device
};

// Words of the lines that report a failure, compared without regard to case.
constexpr const char* kFailures[] = {
    "error",     "fail", "unable", "cannot", "can't", "out of memory", "refused", "damaged", "fatal", "not found",
    "bad value",  // a setting of the unit's files that was not taken
};

// Lines that tell of what the user did or met and may not know: a key of the unit's files given
// twice (the later line is in force), a serial peer that hung up and came back.
constexpr const char* kNotices[] = {"given again", "hung up"};

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool startsWith(const char* line, std::size_t length, const char* prefix)
{
    std::size_t n = std::strlen(prefix);
    return n <= length && std::memcmp(line, prefix, n) == 0;
}

bool containsWord(const char* line, std::size_t length, const char* word)
{
    std::size_t n = std::strlen(word);
    for (std::size_t i = 0; i + n <= length; ++i) {
        std::size_t k = 0;
        while (k < n && lower(line[i + k]) == word[k])
            ++k;
        if (k == n)
            return true;
    }
    return false;
}

}  // namespace

bool TerminalEcho::shows(const char* line, std::size_t length)
{
    if (line == nullptr)
        return false;
    for (const char* step : kSteps)
        if (startsWith(line, length, step))
            return true;
    for (const char* word : kFailures)
        if (containsWord(line, length, word))
            return true;
    for (const char* words : kNotices)
        if (containsWord(line, length, words))
            return true;
    return false;
}

void TerminalEcho::sink(const char* line, std::size_t length, void* user)
{
    if (user != nullptr)
        static_cast<TerminalEcho*>(user)->line(line, length);
}

void TerminalEcho::line(const char* text, std::size_t length)
{
    if (!shows(text, length))
        return;
    if (length >= kMaxLine)
        length = kMaxLine - 1;
    if (length == mLastLength && std::memcmp(text, mLast, length) == 0) {
        ++mRepeats;
        return;
    }
    flush();
    print(text, length);
    std::memcpy(mLast, text, length);
    mLastLength = length;
}

void TerminalEcho::flush()
{
    if (mRepeats > 0 && mOut != nullptr) {
        std::fprintf(mOut, "    (repeated %lu more time%s)\n", mRepeats, mRepeats == 1 ? "" : "s");
        std::fflush(mOut);
    }
    mRepeats = 0;
}

void TerminalEcho::print(const char* text, std::size_t length)
{
    if (mOut == nullptr)
        return;
    std::fprintf(mOut, "%.*s\n", static_cast<int>(length), text);
    std::fflush(mOut);
}
