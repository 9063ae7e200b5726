#pragma once
// The part-program step of a change of magnification: recorded when the operator switches while
// a program is recorded, it switches to its magnification when the program runs and waits while
// the motorised zoom moves there. A program keeps at most one such step between two measuring
// steps: a new one removes the earlier ones recorded since the last measurement. Touching the
// step's label in the program editor offers the magnifications to choose from.
//
// The step's record "MagStep": "index" (4 bytes).

#include "graphicsapi/core/ScrRect.h"
#include "programs/core/ProgramStep.h"

#include <cstdint>

class ProgramMagnificationControl : public ProgramStep {
public:
    static const char* const kTypeName;

    // A step read from a program file: index 0 until the record is read.
    ProgramMagnificationControl();
    // A step recorded for a change to the index; while a program is recorded the earlier steps
    // of this kind since the last measuring step leave it.
    explicit ProgramMagnificationControl(int32_t index);

    static ProgramStep* create();

    int32_t getIndex() const { return mIndex; }
    // Only an index of an existing magnification is taken.
    void setIndex(int32_t index);

    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    void prepareForRun() override { mExecuted = false; }
    void execute(CountPtr<ExecuteStepResult>& result, int32_t tick) override;
    bool rebuild(bool apply, int32_t firstShifted, int32_t shift) override;
    void getPrompt(String& text) override { text = String(kTypeName); }
    String getTypeName() override { return String(kTypeName); }
    String getDisplayName() override;
    ScrBitmap* getIcon() override;
    bool load(TokenFile& file) override;
    bool save(TokenFile& file) override;
    using ProgramStep::load;
    using ProgramStep::save;

private:
    int32_t mIndex = 0;
    bool mExecuted = false;
    ScrRect mTouchRect;
};

// Records a step for the current magnification (at the start of a recording).
void recordMagnificationStep();

// The "ProgramStepMagnification" kind for the program loader.
void registerMagnificationStep();
