#pragma once
// What the measurement tells the screens above it, in its own words: a finished feature entered
// the list, or a construction failed (either way the screens show the feature list); the points
// taken, the prompt or the parents marked changed; a measurement quit or finished on its own; and
// what it needs of them: a measurement's screen begun, the measure tab, a feature's view printed,
// a test-data file chosen, a video height point. The screens answer and the program's wiring
// installs them; until then nobody hears, nothing is painted and no file is chosen.

#include "measure/FinishResult.h"

class String;

class MeasurementListener {
public:
    virtual ~MeasurementListener() = default;

    // Told once per feature listed by a finish (a probed one outside a run and away from guide
    // positions, a constructed one always).
    virtual void featureAdded(const FinishResult&) {}
    // The parents chosen built nothing.
    virtual void constructionFailed(const FinishResult&) {}

    // The points taken, or the count still needed, changed: shown at once.
    virtual void pointCountChanged() {}
    // The prompt changed: a parent selection began or ended, or another leg is asked for.
    virtual void promptChanged() {}
    // A parent was marked or unmarked in the feature list.
    virtual void parentMarksChanged() {}
    // What changed is painted now.
    virtual void paintChangesNow() {}

    // A measurement begins on a new point list: the screens begin it and show its screen.
    virtual void measurementBegins() {}
    // The create window was quit: the main screen stands alone again, nothing measured.
    virtual void createWindowQuit() {}
    // Guidance stops under a measurement, which the measurement quits next: the panes drop what
    // a QUIT drops for them.
    virtual void guidanceQuitsMeasurement() {}
    // A replayed construction step finishes its measurement next, as the operator's FINISH
    // would: the panes take what a FINISH gives them.
    virtual void replayFinishesConstruction() {}
    // QUIT with nothing measured and no program recorded or run: the measure tab comes forward.
    virtual void showMeasureTab() {}
    // PRINT in the feature view: the feature's panel printed.
    virtual void printFeature(const CountPtr<Feature>&) {}
    // The test-data file to feed the points of; false when none was chosen.
    virtual bool chooseTestDataFile(String&) { return false; }
    // ENTER on a height feature under the video: a point straight down at the part position.
    virtual void enterHeightPoint() {}
};

// The listener in use; never null. The object is not owned; null puts the silent one back.
MeasurementListener& measurementListener();
void setMeasurementListener(MeasurementListener* listener);
