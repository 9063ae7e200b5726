#pragma once
// The host's beeper: one tone of a frequency for a duration, returning when it has ended. The
// tone is a sine with short fades at both ends (no clicks), queued to the default audio output.
// Without an audio output toneOpen answers false and the caller waits out the tone itself.

#include <cstdint>

namespace platform {

// Opens the audio output once, keeping the libraries' own chatter off stderr; false when there is
// none. Later calls answer the first result.
bool toneOpen();
void toneClose();
// level 1-10 sets the loudness. False, at once, when no output is open.
bool tonePlay(uint32_t hertz, uint32_t milliseconds, int32_t level);

}  // namespace platform
