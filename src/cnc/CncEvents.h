#pragma once
// The board event dispatch: everything an axis board reports on its own reaches the application
// here. A board driver thread calls cncBoardReturnFunction, which copies the words and queues
// "Cnc Event Callback"; on the main thread cncEventDispatcher picks the handler by the event index
// and releases the copy. The handlers turn the words into points for the measurement, notices for
// the part-program manager, homing messages, warning boxes and log lines.
//
// Words: 16-bit values; a 32-bit count or float travels as two of them, low word first. Board
// words are outside input: a report of the wrong length is ignored, a point whose floats are not
// finite is dropped with a log line, and truncations to integers saturate.

#include "axisbd/core/AxisBd.h"

#include <atomic>
#include <cstdint>

class ParamList;

// A CNC warning box (following error, limit switch, software fence) is open.
extern std::atomic<bool> gCncWarningShown;

// The return function of every board event index that the CNC start-up hooks up; runs on a board
// driver thread and queues every report, each as an entry of its own.
void cncBoardReturnFunction(int32_t index, BoardUserData userData, const uint16_t* words, int32_t count);
// The subscriber of "Cnc Event Callback"; releases the word copy whatever happens.
int32_t cncEventDispatcher(ParamList& arguments, ParamList& registered);

// The handlers, by event index; words may be null.
void cncProbedPointEventHandler(const uint16_t* words, int32_t count);       // 0
void cncInputEventHandler(const uint16_t* words, int32_t count);             // 2
void RetrieveOpticalEdgeCounts(const uint16_t* words, int32_t count);        // 3
void cncLogOfDoublesHandler(const uint16_t* words, int32_t count);           // 4
void cncFollowingErrorHandler(const uint16_t* words, int32_t count);         // 5
void cncContinuationZoneEventHandler(const uint16_t* words, int32_t count);  // 6
void cncReferenceMarkEventHandler(const uint16_t* words, int32_t count);     // 8
void cncNullEventHandler(const uint16_t* words, int32_t count);              // 9
void cncHardwareErrorHandler(const uint16_t* words, int32_t count);          // 10
void cncSoftwareFenceHandler(const uint16_t* words, int32_t count);          // 13

// A CNC move has ended: the program manager, homing, the optical edge's automatic circle and the
// auto focus hear of it.
void cncMotionEnded(bool error, bool notifyHoming);
// The limit-switch box of an axis (0 X, 1 Y, 2 Z, 3 Q).
void cncLimitSwitchWarning(int32_t axis);
