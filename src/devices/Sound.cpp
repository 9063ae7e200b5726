/*
 * Plays numbered patterns of tones and pauses. playSound passes the number to playPattern, which
 * runs its steps in order; each playTone looks up the volume and hands frequency, length and level
 * to the beeper. Unknown numbers are silent, and without an audio device object the calls do
 * nothing.
 */
#include "devices/Sound.h"

#include "devices/DeviceHost.h"
#include "misc/SetupSettings.h"
#include "module/OtLog.h"
#include "platform/sound/ToneOutput.h"

AudioDevice* gAudioDevice = nullptr;

// One octave in semitone steps from C, in hertz; the Note values are indices into it, so A at 9 is
// 440.
const double AudioDevice::kNotes[12] = {261.625, 277.182, 293.664, 311.126, 329.627, 349.228,
                                        369.994, 391.995, 415.304, 440.0,   466.163, 493.883};

namespace {

enum Note { C = 0, D = 2, E = 4, F = 5, A = 9 };

// Without valid settings the volume is 0, which silences playTone.
int32_t volumeSetting() { return gSetupSettings.isValid() ? gSetupSettings->getVolume() : 0; }

}  // namespace

void HostBeeper::beep(uint32_t hertz, uint32_t milliseconds, int32_t level)
{
    const bool open = platform::toneOpen();
    if (!open && !mToldNoDevice) {
        mToldNoDevice = true;
        gOtLog << "Sound: no audio device, tones are off" << '\n';
    }
    // A tone that cannot be played is replaced by a sleep of its length.
    if (!open || !platform::tonePlay(hertz, milliseconds, level))
        deviceSleep(milliseconds);
}

void AudioDevice::playTone(int32_t note, int32_t multiplier, uint32_t milliseconds)
{
    if (!mEnabled || milliseconds == 0 || note < 0 || note > 11)
        return;
    // A muted tone returns without sleeping, so pattern 4 at volume 0 lasts only its 150 ms pause.
    int32_t volume = volumeSetting();
    if (volume <= 0)
        return;
    // The multiplier raises the note: A times 2 is 880 Hz, and E times 3 is 988.881, cut to 988.
    mBeeper->beep(static_cast<uint32_t>(kNotes[note] * multiplier), milliseconds, volume);
}

void AudioDevice::pause(uint32_t milliseconds)
{
    // A sleep on the host's clock in place of a busy wait: the same length, without a spinning
    // core, and a stepped clock in tests.
    deviceSleep(milliseconds);
}

void AudioDevice::playPattern(int32_t pattern)
{
    switch (pattern) {
    case 0:
        pause(100);
        break;
    case 1:
        playTone(A, 2, 10);
        break;
    case 2:
        playTone(A, 3, 50);
        break;
    case 3:
        playTone(E, 2, 50);
        break;
    case 4:
        pause(150);
        playTone(A, 2, 100);
        playTone(E, 3, 100);
        playTone(A, 3, 200);
        break;
    case 5:
        pause(150);
        playTone(A, 2, 120);
        playTone(F, 2, 120);
        playTone(D, 2, 240);
        break;
    default:
        break;
    }
}

void playSound(int32_t pattern)
{
    if (gAudioDevice != nullptr)
        gAudioDevice->playPattern(pattern);
}

void enableSound(bool on)
{
    if (gAudioDevice != nullptr)
        gAudioDevice->setEnabled(on);
}

// The volume is read at every tone, so nothing needs to change here.
void setSoundVolume(int32_t) {}
