#pragma once
// What the program steps, the store and the manager tell or ask the unit around them, in their
// own words: the run ends, the title shows a prompt, the part a program file holds beside its
// steps is set aside, read, written or cleared, the reference frames were replaced, a step's
// feature becomes current or marked, the machine moves; and the defaults a new program settings step takes, the
// focus a step scans for, the values a send step sends. The modules that own the run, the title,
// the feature model, the measurement, the video, the machine and the serial output answer it; the
// wiring installs it. Until then nothing is attached: a question answers as if nothing were
// there, and a read or write of the part fails.

#include <cstdint>

#include "containers/Array.h"
#include "string/String.h"

class PosVec;
class TokenFile;
struct ProbePathData;

class ProgramClient {
public:
    virtual ~ProgramClient() = default;

    // The running program stops at once (QUIT, a refused focus, a new recording or program).
    virtual void stopRun() {}

    // The title shows the text of the key on top of its messages; clearPrompts empties them.
    virtual void showPrompt(const char*) {}
    virtual void clearPrompts() {}
    // The main screen takes the view mode (0 video, 2 the DRO).
    virtual void showView(int32_t) {}

    // The part a program file holds: the features in use are set aside while a file is read into
    // a new part, and then either dropped (the file was taken) or put back (it was refused).
    virtual void setPartAside() {}
    virtual void dropPartAside() {}
    virtual void restorePartAside() {}
    virtual bool writePart(TokenFile&) { return false; }
    virtual bool readPart(TokenFile&) { return false; }
    virtual void clearPart() {}
    virtual void clearConstructionParents() {}
    // The reference frames were replaced (a program loaded, its settings step reset them).
    virtual void referenceFramesReplaced() {}
    // The step's feature becomes the current one (the cursor's step), or is marked (a send step).
    virtual void selectFeature(int32_t) {}
    virtual void markFeature(int32_t) {}

    // The measurement in progress ends; a focus scan's abort request is cleared and read.
    virtual void endMeasuring() {}
    virtual void clearAbortRequest() {}
    virtual bool isAbortRequested() { return false; }

    // The lights, lens and focus a new program records; the focus step's preparation and scan
    // (1 when focused, the position found).
    virtual void recordOpticalState() {}
    virtual void prepareAutoFocus() {}
    virtual int32_t autoFocusScan(PosVec&) { return -1; }

    // The machine's fixturing mode and probe path a new program settings step takes.
    virtual int32_t defaultFixturingMode() { return 2; }
    virtual void defaultProbePath(ProbePathData&) {}

    // A send step's values go out on the serial output.
    virtual void sendAxisValues(const Array<String>&) {}

    // The machine moves to the position and Q once the running handler has returned; with
    // waitForEvent the run waits for the move's end, with noFocusOffset the focus offset is left out.
    virtual void gotoPosition(const PosVec&, double, bool, bool) {}
};

// The client in use; never null. The object is not owned; null puts the unattached one back.
ProgramClient& programClient();
void setProgramClient(ProgramClient* client);
