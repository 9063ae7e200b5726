#pragma once
// What the video core tells the main screens above it, in its own words: the prompt the operator
// follows (a calibration's step, the focus teach, the wait for the lights), a magnification's
// change, the points taken, the laser pointer switched; and what it asks of them: a height point
// entered where the stage stands, and the chooser of a magnification. The screens answer and the
// program's wiring installs them; until then nobody hears, no height point is entered and no
// chooser opens.

#include "containers/CountPtr.h"

#include <cstdint>

template <class T>
class Array;
class String;

class VideoCoreListener {
public:
    virtual ~VideoCoreListener() = default;

    // A prompt shown over the earlier ones until it is withdrawn or the prompts are cleared.
    virtual void promptShown(const String&) {}
    // The newest prompt withdrawn, the earlier one showing again.
    virtual void promptWithdrawn() {}
    virtual void promptsCleared() {}

    // A magnification added, made current by a program's step, or its halvane type changed.
    virtual void magnificationChanged() {}
    // The points of the measurement in progress entered, restored or their targets regrouped.
    virtual void pointCountChanged() {}
    virtual void laserPointerChanged() {}

    // A height point straight down where the stage stands, entered with its prompt; true when one
    // was entered.
    virtual bool enterHeightPoint() { return false; }
    // One button per magnification's label, the current one marked; a button runs the command
    // with its index. The labels are taken out of the array.
    virtual void chooseMagnification(Array<CountPtr<String>>&, int32_t /*current*/, const char* /*command*/) {}
};

// The listener in use; never null. The object is not owned; null puts the silent one back.
VideoCoreListener& videoCoreListener();
void setVideoCoreListener(VideoCoreListener* listener);
