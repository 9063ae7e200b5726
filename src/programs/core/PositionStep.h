#pragma once
// What the steps that bring the stage to a recorded position share: the position in part
// coordinates (millimetres) and the Q axis, a run state, the page's X, Y and Z boxes and the
// record of the two values.

#include "posvec/PosVec.h"
#include "programs/core/ProgramStep.h"

class PositionStep : public ProgramStep {
public:
    static constexpr int32_t kEnterKey = 16;

    // The page: rows from top 50, 45 pixels apart, for the axes asked; the first row takes the
    // input focus. The boxes are filled from the position.
    PositionStep(const char* name, const PosVec& position, double q, bool xyRows, bool zRow);

    // A box emptied or holding what is not a position keeps the component it shows.
    void save() override;
    void load() override;
    void prepareForRun() override { mState = 0; }
    void getPrompt(String& text) override { text = mName; }
    String getTypeName() override { return mName; }
    using ProgramStep::load;
    using ProgramStep::save;

    const PosVec& getPosition() const { return mPosition; }
    double getQPosition() const { return mQPosition; }
    int32_t getState() const { return mState; }
    // The box of the axis (0 X, 1 Y, 2 Z); empty where the page has none.
    CountPtr<Control> getBox(int32_t axis) const;

protected:
    // The record of the name: "Position" (24 bytes, a reachable finite position) and "qPosition"
    // (a finite double; missing reads as 0.0 with the stream's warning). Nothing changes unless
    // both are good; the boxes are filled after a good read.
    bool readRecord(TokenFile& file, const char* record);
    bool writeRecord(TokenFile& file, const char* record);
    // The title pane's prompt of a step that waits for the operator.
    static void pushPrompt();

    String mName;
    PosVec mPosition;
    double mQPosition = 0.0;
    int32_t mState = 0;
    CountPtr<Control> mBoxes[3];
};
