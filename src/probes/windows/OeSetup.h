#pragma once
// Setting up the optical edge for the current magnification, each procedure run by ENTER and QUIT
// with its prompts in the title pane:
// - the install: a modal window of two live gauges, the light on the screen and on the reference
//   channel, while the technician adjusts lamp and sensor; it stores nothing;
// - the teach: dark and light steps (two more when the magnification asks for the two-stage
//   teach) whose pots and gains are stored in the magnification's record;
// - the distance calibration: a fixed two-stage teach, the reference channel's light maximum and
//   dark minimum, then a standard of known size measured as a distance until it measures right,
//   the reference gain corrected after each measurement;
// - the cross calibration: one circle measured with the crosshair, then with the optical edge;
//   the difference of the centres is the magnification's cross offset.
// Every procedure sets gOeMode while it runs and leaves it 0 when it ends. The calibrations'
// distance and circle hand their results over instead of entering the feature list.

#include "services/Video.h"

#include <cstdint>

class ParamList;

// 0 none, 1 first dark, 2 first light, 3 second dark, 4 second light.
extern int32_t gOeTeachStep;
// The teach came from the setup centre and goes back to it.
extern bool gOeTeachFromSetup;
// The install window runs its modal loop.
extern bool gOeInstallActive;
// The centres of the cross calibration's circle: with the crosshair, then with the optical edge.
struct OeCrossCentres {
    double mFirstX = 0.0;
    double mFirstY = 0.0;
    double mSecondX = 0.0;
    double mSecondY = 0.0;
};
extern OeCrossCentres gOeCrossCentres;
// The reference channel (gain, pot) with which the last evaluated standard was measured: what
// the distance calibration stores.
struct OeReferenceChannel {
    int32_t mGain = 0;
    int32_t mPot = 0;
};
extern OeReferenceChannel gOeDistCalMeasuredWith;

// The procedures' commands, registered with the optical edge's.
void registerOeSetupCommands();
// The optical edge's start-up (initializeOpticalEdge) with the procedures' commands; the presence.
bool startOpticalEdge();
// ENTER and QUIT to the running procedure, else ENTER starts the automatic circle; true when the
// key was used.
bool OeKeyPress(int32_t key);
bool OeEnterKey();
bool OeQuitKey();

// The current magnification's record: the five hardware values replaced and the sensor
// programmed with them; the cross calibration set (Calibrated 1) or cleared. False, logged, when
// the record cannot be read or written.
bool OeChangeCurMagOeData(const MagOeData& data);
bool OeChangeCurMagCrossCal(double x, double y);
bool OeClearCurMagCrossCal();
// FINISH to the setup window, the setup centre left, the main window to view mode 1.
void OeLeaveSetup();
// The main loop's idle step: the live install readings in mode 2, else the crosshair entry.
void OeIdleTick();
// A prompt of the procedure's step in the title pane, by its text key.
void OePrompt(const char* key);

int32_t cmdOeInstall(ParamList& input, ParamList& output, ParamList& registered);
// The install window's live reading and gauges, when the window is open.
void OeInstallLiveReadings();

// The teach's first step, dark inside; fromSetup leaves the setup centre now and comes back to it
// when the teach ends.
void OeTeachStart(bool fromSetup);
int32_t cmdOeTeach(ParamList& input, ParamList& output, ParamList& registered);
int32_t cmdOeTeachNoSetup(ParamList& input, ParamList& output, ParamList& registered);
// ENTER and QUIT of the teach; the key passes on.
bool OeTeachEnter();
bool OeTeachQuit();
void OeTeachFinish();

int32_t cmdOeDistanceCal(ParamList& input, ParamList& output, ParamList& registered);
// True only when it begins the first measurement (step 6).
bool OeDistanceCalEnter();
bool OeDistanceCalQuit();
void OeDistanceCalApply();
void OeDistanceCalRepeat();
// A button of the open window (0 Repeat, 1 Apply, 2 Cancel).
void OeDistanceCalButton(int32_t id);
// The length of the distance that measured the standard.
void OeDistanceCalMeasure(double length);

int32_t cmdOeCrossCal(ParamList& input, ParamList& output, ParamList& registered);
// The centre of the finished circle in the current part frame.
void OeCrossCalMeasure(double x, double y);
void OeCrossCalRepeat();
void OeCrossCalComplete();
bool OeCrossCalQuit();
bool OeCrossCalEnter();

// The distance calibration is at its measuring step (7 or 8): a finished distance is its length.
bool isOeDistanceCalMeasuring();
