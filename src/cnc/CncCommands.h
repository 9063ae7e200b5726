#pragma once
// The focus, jog and programmable-key commands of the CNC layer. The auto focus's search is the
// video module's; here it is started and its result recorded. The jog ramps the Z jog velocity
// from the tick count while the touch screen stays pressed: full velocity after 2 seconds.
//
// Programmable buttons 0 to 6 store the list position of their function (the programmable
// buttons page leaves out the entries the machine does not offer); handleProgrammableKey turns
// the position back into the function code and runs it.

#include <cstdint>

class ParamList;

class CncJog {
public:
    // Full jog velocity this long after the start.
    static constexpr uint32_t kRampMs = 2000;

    // Starts a jog, or keeps the one running in that direction.
    void start(bool up);
    // The idle tick: advances the ramp while the touch is held, ends the jog when it is released.
    void tick();
    bool isActive() const { return mActive; }
    bool isUp() const { return mUp; }
    uint32_t getStartTick() const { return mStartTick; }

private:
    bool mUp = false;
    bool mActive = false;
    uint32_t mStartTick = 0;
};

extern CncJog gCncJog;

// The idle callback of the jog ramp (no user data).
void cncJogIdleCallback(void* userData);

// The function code of a stored list position on this machine.
int32_t programmableFunctionCode(int32_t position);
// Runs the function of button 0 to 6; another number does nothing.
void handleProgrammableKey(int32_t button);

// The Z scan to focus, recorded as a step while a program is taught; a warning when it fails
// unaborted.
void autoFocus();
// The Z jog ramp up or down, as the jog buttons start it.
void jogUp();
void jogDown();

int32_t autoFocusCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t autoFocusTeachCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t jogUpCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t jogDownCommand(ParamList& input, ParamList& output, ParamList& registered);
// Cell 0: the button number.
int32_t cncProgrammableKeyCommand(ParamList& input, ParamList& output, ParamList& registered);
