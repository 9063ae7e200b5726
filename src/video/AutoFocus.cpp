/*
 * Stores the motion state atomically, with 3 turned into 0, and the teach key.
 */
#include "video/AutoFocus.h"

AutoFocus gAutoFocus;

void AutoFocus::setMotionState(int32_t state) { mMotionState.store(state == 3 ? 0 : state); }

void AutoFocus::setTeachKey(int32_t key) { mTeachKey = key; }
