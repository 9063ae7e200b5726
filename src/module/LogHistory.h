#pragma once
// The numbered line history: while the debug setting is on, the application's log text is also
// kept in memory, cut into lines of at most 55 characters, each entered as "<number>: <text>".
// The setup centre's debug page shows it. The newest 2047 lines are kept; numbering runs on
// across clearing.
//
// The history lives in this module, below the settings: whoever owns the debug setting installs
// the gate that says whether the history is active. Without a gate it stays inactive.

#include "containers/Array.h"
#include "containers/CountPtr.h"
#include "string/String.h"

#include <cstddef>
#include <cstdint>
#include <mutex>

using LogHistoryGate = bool (*)();

namespace logHistory {

constexpr std::size_t kLineLength = 55;
constexpr std::uint32_t kMaxLines = 2047;

}  // namespace logHistory

void setLogHistoryGate(LogHistoryGate gate);

// Passes each character of the text to logHistoryPutChar.
void logHistoryPutString(const char* text);

// A character below 30 as a signed 8-bit value (control characters and bytes 128-255) ends the
// line and is not kept; a line also ends when it reaches 55 characters. Empty lines take no number.
void logHistoryPutChar(char c);

// The kept lines, oldest first. Log text comes from board and serial threads too: whoever reads or
// changes the list holds gLogHistoryLock.
extern Array<CountPtr<String>> gLogHistory;
extern std::mutex gLogHistoryLock;

// Shorthands for readers that take the lock themselves.
std::uint32_t logHistoryCount();
// Copies the line at index (0 the oldest kept) into out; false when there is none.
bool logHistoryLine(std::uint32_t index, char* out, std::size_t size);
// Empties the history; the line counter and the line being gathered stay.
void clearLogHistory();
