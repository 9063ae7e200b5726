#pragma once
// What the replayed coordinate-system steps ask of the main screens' title pane and of the video
// screens. Until those modules install their own, the defaults do nothing and the first call of
// each logs "DatumStepLinks::<function> not connected".

class PosVec;
class String;

class DatumStepLinks {
public:
    virtual ~DatumStepLinks() = default;
    virtual void clearTitleMessages();
    virtual void pushTitleMessage(const String& text);
    // Shows a recorded part position as the target the operator has to reach.
    virtual void startPlaybackModePos(const PosVec& position);
    virtual void vedClearPendingMarks();
};

// The links in use; never null. The object is not owned; null puts the defaults back.
DatumStepLinks& datumStepLinks();
void setDatumStepLinks(DatumStepLinks* links);
