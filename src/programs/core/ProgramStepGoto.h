#pragma once
// A move of the stage to a recorded position (the CNC goto commands record one while a program is
// recorded). On a CNC machine that may move, the run posts the move and goes on while the manager
// supervises it; otherwise the operator moves the stage by hand and confirms with ENTER. The page
// has a box per CNC-driven axis.

#include "programs/core/PositionStep.h"

class ProgramStepGoto : public PositionStep {
public:
    static constexpr const char* kTypeName = "ProgramStepGoto";

    ProgramStepGoto();
    ProgramStepGoto(const PosVec& position, double q);

    bool keyPress(int32_t key) override;
    void execute(CountPtr<ExecuteStepResult>& result, int32_t tick) override;
    ScrBitmap* getIcon() override;
    String getDisplayName() override;
    bool load(TokenFile& file) override { return readRecord(file, "Goto"); }
    bool save(TokenFile& file) override { return writeRecord(file, "Goto"); }
    using PositionStep::load;
    using PositionStep::save;

    static ProgramStep* create() { return new ProgramStepGoto; }
};
