#pragma once
// Acoustic feedback: short tone patterns asked for by number. A pattern is a sequence of tones,
// each a note of the octave from middle C times a small integer, and silent pauses. Tones are
// silent until start-up ends and whenever the volume setting is 0, but a pattern's pauses are
// always waited out, so a caller's timing does not depend on the volume.
//
// Patterns: 0 pause, 1 key tone, 2 high tone, 3 point taken, 4 measurement finished, 5 failure.

#include <cstdint>

// The host's beeper: one tone, returning when it has ended.
class Beeper {
public:
    virtual ~Beeper() = default;
    virtual void beep(uint32_t hertz, uint32_t milliseconds, int32_t level) = 0;
};

// The audio output when there is one; otherwise it waits the tone's length on the host's clock.
// Without an output it says so once: "Sound: no audio device, tones are off".
class HostBeeper : public Beeper {
public:
    void beep(uint32_t hertz, uint32_t milliseconds, int32_t level) override;

private:
    bool mToldNoDevice = false;
};

class AudioDevice {
public:
    static const double kNotes[12];

    AudioDevice() = default;

    void playPattern(int32_t pattern);
    void playTone(int32_t note, int32_t multiplier, uint32_t milliseconds);
    void pause(uint32_t milliseconds);
    void setEnabled(bool on) { mEnabled = on; }
    bool isEnabled() const { return mEnabled; }

    // Not owned; null puts the host's beeper back.
    void setBeeper(Beeper* beeper) { mBeeper = beeper != nullptr ? beeper : &mHostBeeper; }

private:
    bool mEnabled = false;
    HostBeeper mHostBeeper;
    Beeper* mBeeper = &mHostBeeper;
};

extern AudioDevice* gAudioDevice;

// Pattern 1 is the key click every control plays when a touch or key acts.
constexpr int32_t kKeyClick = 1;

void playSound(int32_t pattern);
void enableSound(bool on);
void setSoundVolume(int32_t level);
