/*
 * Gathers log characters in one buffer and files each finished line, numbered, in a bounded list.
 * The put functions ask the gate first, then feed putChar under gLogHistoryLock, and putChar calls
 * endLine when a line is complete. The buffer is shared by all threads, so unfinished texts from
 * two of them can join in one line. Readers see a line only once it has ended.
 */
#include "module/LogHistory.h"

#include <atomic>
#include <cstdio>
#include <new>

// Both constant-initialised: text logged during static initialisation finds them ready.
constinit Array<CountPtr<String>> gLogHistory;
constinit std::mutex gLogHistoryLock;

namespace {

constinit std::atomic<LogHistoryGate> gGate{nullptr};

constinit char gLine[logHistory::kLineLength + 1] = {};
constinit std::size_t gLineLength = 0;
constinit std::uint32_t gLineCounter = 0;

void endLine()
{
    if (gLineLength == 0)
        return;
    gLine[gLineLength] = '\0';
    // Reset before anything can fail: after a full line, a length left at 55 would let the next
    // character land past the text area.
    gLineLength = 0;
    // Ten digits, ": ", 55 characters and the terminator need 68 of these 71 bytes.
    char entry[16 + logHistory::kLineLength];
    std::snprintf(entry, sizeof entry, "%u: %s", ++gLineCounter, gLine);
    // Out of memory the line is lost; the heap's own report comes through the log.
    CountPtr<String> line(new (std::nothrow) String(entry));
    if (!line.isValid() || !gLogHistory.append(line))
        return;
    if (gLogHistory.count() > logHistory::kMaxLines)
        gLogHistory.removeAt(0);
}

void putChar(char c)
{
    // The byte 0xC3 is -61 here, so a UTF-8 letter outside ASCII splits the line.
    if (static_cast<signed char>(c) < 30) {
        endLine();
        return;
    }
    gLine[gLineLength++] = c;
    if (gLineLength >= logHistory::kLineLength)
        endLine();
}

bool active()
{
    LogHistoryGate gate = gGate.load(std::memory_order_acquire);
    return gate != nullptr && gate();
}

}  // namespace

void setLogHistoryGate(LogHistoryGate gate) { gGate.store(gate, std::memory_order_release); }

void logHistoryPutString(const char* text)
{
    if (text == nullptr || !active())
        return;
    std::lock_guard<std::mutex> guard(gLogHistoryLock);
    for (const char* p = text; *p != '\0'; ++p)
        putChar(*p);
}

void logHistoryPutChar(char c)
{
    if (!active())
        return;
    std::lock_guard<std::mutex> guard(gLogHistoryLock);
    putChar(c);
}

std::uint32_t logHistoryCount()
{
    std::lock_guard<std::mutex> guard(gLogHistoryLock);
    return gLogHistory.count();
}

bool logHistoryLine(std::uint32_t index, char* out, std::size_t size)
{
    std::lock_guard<std::mutex> guard(gLogHistoryLock);
    CountPtr<String> line;
    if (out == nullptr || size == 0 || !gLogHistory.get(index, line) || !line.isValid())
        return false;
    std::size_t n = 0;
    // Stops one short of size for the terminator: with size 4, "12: ab" is cut to "12:" and still
    // returns true.
    for (std::uint32_t i = 0; i < line->length() && n + 1 < size; ++i)
        out[n++] = static_cast<char>((*line)[i]);
    out[n] = '\0';
    return true;
}

void clearLogHistory()
{
    std::lock_guard<std::mutex> guard(gLogHistoryLock);
    gLogHistory.removeAll();
}
