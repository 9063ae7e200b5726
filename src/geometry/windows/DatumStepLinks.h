#pragma once
// What the replayed coordinate-system steps ask of the video screens (their prompts go to the
// title pane, ui/TitlePane.h). Until video installs its own, the defaults do nothing and the
// first call of each logs "DatumStepLinks::<function> not connected".

class PosVec;

class DatumStepLinks {
public:
    virtual ~DatumStepLinks() = default;
    // Shows a recorded part position as the target the operator has to reach.
    virtual void startPlaybackModePos(const PosVec& position);
    virtual void vedClearPendingMarks();
};

// The links in use; never null. The object is not owned; null puts the defaults back.
DatumStepLinks& datumStepLinks();
void setDatumStepLinks(DatumStepLinks* links);
