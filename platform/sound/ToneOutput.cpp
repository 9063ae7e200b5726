/*
 * Synthesises a sine as 16-bit mono samples, queues it on an SDL device and polls until the queue
 * is drained or a time limit passes. toneOpen must succeed first, because tonePlay and toneClose
 * work on the device id it leaves in gDevice. The file-level state has no lock, so callers have to
 * keep these calls from overlapping.
 */
#include "platform/sound/ToneOutput.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <vector>

namespace platform {
namespace {

constexpr int kRate = 44100;
constexpr int kFadeSamples = kRate / 400;  // 2.5 ms

SDL_AudioDeviceID gDevice = 0;
bool gTried = false;
// True only while this code started SDL's audio subsystem itself, so that toneClose leaves one
// started elsewhere running.
bool gOwnSubsystem = false;

// The sound libraries print their own diagnostics on stderr while the output is sought (eight
// "ALSA lib ..." lines on a machine without a sound card); the caller reports the outcome once.
class QuietStderr {
public:
    QuietStderr() : mSaved(dup(STDERR_FILENO))
    {
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Redirected only when the copy of stderr exists, since the destructor could not restore
        // it otherwise.
        if (mSaved >= 0 && null >= 0)
            dup2(null, STDERR_FILENO);
        if (null >= 0)
            close(null);
    }
    ~QuietStderr()
    {
        if (mSaved >= 0) {
            dup2(mSaved, STDERR_FILENO);
            close(mSaved);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int mSaved;
};

}  // namespace

bool toneOpen()
{
    // A failed first attempt is remembered too; toneClose clears gTried and so allows another.
    if (gTried)
        return gDevice != 0;
    gTried = true;
    const QuietStderr quiet;
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        gOwnSubsystem = true;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    SDL_AudioSpec have{};
    // With no changes allowed (the last 0), SDL converts from the wanted format itself, so have
    // needs no check.
    gDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (gDevice == 0) {
        if (gOwnSubsystem)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        gOwnSubsystem = false;
        return false;
    }
    // SDL opens a device paused; without this the queue would not drain.
    SDL_PauseAudioDevice(gDevice, 0);
    return true;
}

void toneClose()
{
    if (gDevice != 0)
        SDL_CloseAudioDevice(gDevice);
    gDevice = 0;
    if (gOwnSubsystem)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gOwnSubsystem = false;
    gTried = false;
}

bool tonePlay(uint32_t hertz, uint32_t milliseconds, int32_t level)
{
    if (gDevice == 0)
        return false;
    if (level < 1)
        level = 1;
    if (level > 10)
        level = 10;
    // Widened to 64 bits first, as a 32-bit product would wrap above about 97 seconds; 10 ms gives
    // 441 samples.
    const std::size_t count = std::size_t(uint64_t(milliseconds) * kRate / 1000);
    std::vector<int16_t> samples(count);
    // The loudest level peaks at 30000, inside the int16_t limit of 32767.
    const double amplitude = 3000.0 * level;
    const double step = 2.0 * M_PI * double(hertz) / kRate;
    for (std::size_t i = 0; i < count; ++i) {
        double gain = 1.0;
        if (i < std::size_t(kFadeSamples))
            gain = double(i) / kFadeSamples;
        else if (count - i < std::size_t(kFadeSamples))
            gain = double(count - i) / kFadeSamples;
        samples[i] = int16_t(std::lround(amplitude * gain * std::sin(step * double(i))));
    }
    if (SDL_QueueAudio(gDevice, samples.data(), Uint32(count * sizeof(int16_t))) != 0)
        return false;
    // Return when the tone has ended, but never hang on an output that stopped playing.
    Uint32 limit = SDL_GetTicks() + milliseconds + 250;
    while (SDL_GetQueuedAudioSize(gDevice) > 0 && !SDL_TICKS_PASSED(SDL_GetTicks(), limit))
        SDL_Delay(1);
    return true;
}

}  // namespace platform
