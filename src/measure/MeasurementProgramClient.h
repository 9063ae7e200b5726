#pragma once
// What the measurement tells or asks the part program above it, in its own words: whether the
// running step waits for an edge in view, that an edge was found or ENTER took a point, the
// operator's QUIT or FINISH while a program is edited, and a run stopped because its step has no
// frame to measure in. The part programs answer and the program's wiring installs them; until
// then no program is there: no edge is awaited and nothing is told.

class MeasurementProgramClient {
public:
    virtual ~MeasurementProgramClient() = default;

    // The running program waits for an edge in view (its target is there).
    virtual bool waitsForEdge() const { return false; }
    // ENTER on the optical edge counts as the edge the running step waits for.
    virtual void edgeFound() {}
    // ENTER took a point.
    virtual void pointEntered() {}
    // QUIT while a program is edited: the editing ends, its page not saved.
    virtual void editingQuit() {}
    // FINISH while a program is edited: the page and the program saved, the editing ends.
    virtual void editingFinished() {}
    // The running step's feature has no current frame to be measured in.
    virtual void stopRun() {}
};

// The client in use; never null. The object is not owned; null puts the unattached one back.
MeasurementProgramClient& measurementProgramClient();
void setMeasurementProgramClient(MeasurementProgramClient* client);
