#pragma once
// Focusing the camera at a recorded place (the auto focus records one each time it succeeds while
// a program is recorded). The run moves the stage there, or asks the operator to move it and
// press ENTER, scans for the best focus and hands the found Z minus the recorded one to the
// manager as the focus offset, which the program's later moves add while its auto-focus lock is
// set. A failed scan asks whether to try again by hand (after an automatic attempt) or from the
// start (after a manual one); No stops the program. The page has the X, Y and Z boxes always.

#include "programs/core/PositionStep.h"

class ProgramStepAutoFocus : public PositionStep {
public:
    static constexpr const char* kTypeName = "ProgramStepAutoFocus";

    ProgramStepAutoFocus();
    ProgramStepAutoFocus(const PosVec& position, double q);

    bool keyPress(int32_t key) override;
    void execute(CountPtr<ExecuteStepResult>& result, int32_t tick) override;
    ScrBitmap* getIcon() override;
    String getDisplayName() override;
    bool load(TokenFile& file) override { return readRecord(file, "AutoFocus"); }
    bool save(TokenFile& file) override { return writeRecord(file, "AutoFocus"); }
    using PositionStep::load;
    using PositionStep::save;

    static ProgramStep* create() { return new ProgramStepAutoFocus; }

private:
    // The scan and what follows it; retryState is the state a Yes to the failure goes back to.
    void focus(CountPtr<ExecuteStepResult>& result, int32_t retryState);
    // The DRO shown, the engine prepared.
    static void prepare();
};
