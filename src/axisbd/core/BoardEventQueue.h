#pragma once
// Board reports reach the main thread as entries of the event "Cnc Event Callback": cell 0 the
// event index, 1 the user data, 2 a heap copy of the words (null without words), 3 their number.
// The copy belongs to the queued entry; its subscriber releases it with releaseBoardEventWords.
// Queueing is safe from a board driver thread.

#include "axisbd/core/AxisBd.h"

#include <cstdint>

// A datagram carries at most this many words; a longer report is cut to it.
constexpr int32_t kMaxBoardEventWords = 31;

// Copies the words (a negative count or null words give none) and queues the entry; false, with
// the copy released, when the bus refuses it.
bool queueBoardEvent(int32_t index, BoardUserData userData, const uint16_t* words, int32_t count);
// Null is ignored.
void releaseBoardEventWords(void* words);
// The copies made and not yet released: a diagnostic for the tests of their owners.
int32_t boardEventCopiesHeld();
