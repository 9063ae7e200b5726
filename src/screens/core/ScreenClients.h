#pragma once
// What the main screens ask of the windows above them, in their own words, one client for each
// module that answers: the video's panes, the probes' windows, the part programs and the outputs.
// (The archive's views answer ArchiveViewClient, the extra menu's icons ExtraMenuClient.) The
// wiring installs them. Until then nothing is attached: no pane is made (the main view's reserved
// places stand in), no key is taken, nothing is drawn, run, recorded or printed.

#include "containers/CountPtr.h"
#include "services/Video.h"

#include <cstdint>

class Control;
class DeviceContext;

class VideoPaneClient {
public:
    virtual ~VideoPaneClient() = default;

    // A pane of the video's for the main view (the live picture, whole or in the centre, and the
    // light and image bars); false: none.
    virtual bool makePane(VideoPane, CountPtr<Control>&) { return false; }
    // The main view shows the live picture over the whole screen or in the centre area.
    virtual void videoAreaChosen(bool /*fullScreen*/) {}
    // The point count went on: the targets that wait for it continue.
    virtual void continueTargets() {}
};

class ProbePaneClient {
public:
    virtual ~ProbePaneClient() = default;

    // A key the DRO's centre offers the optical edge first; true when taken.
    virtual bool opticalEdgeKey(int32_t) { return false; }
    // The optical edge's icon on the pad at (x, y).
    virtual void drawEdgeIcon(DeviceContext&, int32_t, int32_t) {}
    // The probe button: the next probe of the holder.
    virtual void changeProbe() {}
    virtual bool isProbeWindowOpen() { return false; }
    // A page button of the open probe window.
    virtual void probeWindowButton(int32_t) {}
};

class ProgramPaneClient {
public:
    virtual ~ProgramPaneClient() = default;

    // The operator answered yes to the program pane's ENTER: the program runs, or one is recorded.
    virtual void runProgram() {}
    virtual void recordProgram() {}
    // The recording ends (with the editing too when asked).
    virtual void finishRecording(bool /*alsoEndEditing*/) {}
};

class OutputClient {
public:
    virtual ~OutputClient() = default;

    // The position a gauge on a serial port has the DRO show instead of the stage's; false: none.
    virtual bool displayedPosition(double&, double&, double&) { return false; }
    // The feature panel's screen page printed (pixels row by row, rowLength apart); false: not.
    virtual bool printScreenPage(const uint16_t*, int32_t, int32_t, int32_t) { return false; }
};

// The clients in use; never null. The objects are not owned; null puts the unattached one back.
VideoPaneClient& videoPaneClient();
void setVideoPaneClient(VideoPaneClient* client);
ProbePaneClient& probePaneClient();
void setProbePaneClient(ProbePaneClient* client);
ProgramPaneClient& programPaneClient();
void setProgramPaneClient(ProgramPaneClient* client);
OutputClient& outputClient();
void setOutputClient(OutputClient* client);
