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
    // The projection the running program's step prescribes; false when none does.
    virtual bool getPrescribedProjection(int32_t& code);
    // The visible row of the feature list pane is the program cursor's current step.
    virtual bool isProgramCursorRow(int32_t row);
};

// The part programs in use; never null. The object is not owned; null puts the defaults back.
PartPrograms& partPrograms();
void setPartPrograms(PartPrograms* partPrograms);
