#pragma once
// The part programs' manager (record, edit, clear, run), as the modules below it use it. The
// partprograms module answers; until the program installs it the defaults answer as if no program
// were loaded and log once "PartPrograms::<function> not connected".

#include <cstdint>

class PartPrograms {
public:
    virtual ~PartPrograms() = default;

    // Stops the running program (QUIT on the desktop while it runs).
    virtual void stopProgram();
    // The running step's answer to a key; false when no step takes it.
    virtual bool programKeyPress(int32_t key);
    // The visible row of the feature list pane is the program cursor's current step.
    virtual bool isProgramCursorRow(int32_t row);

    // The events the run waits for: 0 a move arrived, 1 an edge found, 2 ENTER, 3 an error.
    virtual void handleRunEvent(int32_t event);
    // The running program waits for an edge in view (its target is there).
    virtual bool isTargetInEdgeView();
    // The operator's program buttons: record a new program, finish recording (or editing too),
    // run the selected program.
    virtual void recordProgram();
    virtual void finishRecording(bool alsoEndEditing);
    virtual void runProgram();
};

// The part programs in use; never null. The object is not owned; null puts the defaults back.
PartPrograms& partPrograms();
void setPartPrograms(PartPrograms* partPrograms);
