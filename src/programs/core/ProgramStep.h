#pragma once
// Part programs. A program is an ordered list of steps: each step is an object of a subclass of
// ProgramStep, recorded while the operator works, written to and read from the program file
// under its type tag, shown as one row of the program list and, while the program is edited,
// as a page of its own (the step is a Window). A run executes the current step once per idle
// tick; the step answers with an ExecuteStepResult:
// - ExecuteStepResultNextStep: done, the run moves on;
// - ExecuteStepResultStopProgram: the run ends;
// - a plain ExecuteStepResult or no answer: the same step runs again on the next tick, with a
//   tick one higher (a step that waits for the operator, a move or a timer does this).
// Words used here: the run tick is the counter the run passes to execute; a step's feature is
// the feature it measured, built or names, looked up by id when the step loads or runs.

#include "containers/Array.h"
#include "containers/CountPtr.h"
#include "string/String.h"
#include "ui/Window.h"

#include <cstdint>

class Feature;
class TokenFile;
struct ScrBitmap;

class ExecuteStepResult {
public:
    virtual ~ExecuteStepResult() = default;
    virtual void apply() {}
};

class ExecuteStepResultNextStep : public ExecuteStepResult {
public:
    void apply() override;
};

class ExecuteStepResultStopProgram : public ExecuteStepResult {
public:
    void apply() override;
};

class ProgramStep : public Window {
public:
    ProgramStep();
    ~ProgramStep() override = default;

    void setRunTick(int32_t tick) { mRunTick = tick; }
    int32_t getRunTick() const { return mRunTick; }

    virtual void prepareForRun() {}
    virtual void runStopped() {}
    // Stores the tick and answers the next step.
    virtual void execute(CountPtr<ExecuteStepResult>& result, int32_t tick);
    // With apply, re-creates the step's effect on the part without running it; features whose id
    // is at least firstShifted are re-added with the id raised by shift.
    virtual bool rebuild(bool apply, int32_t firstShifted, int32_t shift);
    virtual void getPrompt(String& text) { (void)text; }
    virtual String getTypeName() { return String("ProgramStep"); }
    virtual String getDisplayName();
    virtual ScrBitmap* getIcon() { return nullptr; }
    virtual const String* getFeatureName() { return nullptr; }
    virtual bool getFeature(CountPtr<Feature>& out)
    {
        (void)out;
        return false;
    }
    // The id of the feature getFeature answers; false when the step has none.
    virtual bool featureId(int32_t& id)
    {
        (void)id;
        return false;
    }
    // Each kind reads and writes its own record; the base's answer fails the program file.
    virtual bool load(TokenFile& file)
    {
        (void)file;
        return false;
    }
    virtual bool save(TokenFile& file)
    {
        (void)file;
        return false;
    }
    virtual bool needsReference() { return false; }
    virtual bool canDelete() { return true; }
    virtual void onDelete() {}
    virtual int32_t getStepValue() { return 0; }
    // The projection code of the step's feature, for the system projection during a run.
    virtual bool getFeatureKind(int32_t& code)
    {
        (void)code;
        return false;
    }

    // The page's controls; hidden here so that the file operations above keep their names.
    using Window::load;
    using Window::save;

private:
    int32_t mRunTick = 0;
};

using ProgramSteps = Array<CountPtr<ProgramStep>>;

// Step kinds by type tag, for the program loader. This module's own kinds are built in; each
// module above registers its kinds at start-up; a tag registered twice keeps its first maker.
using StepMaker = ProgramStep* (*)();
bool registerStepKind(const char* tag, StepMaker maker);
// An empty step of the kind, or an empty pointer for an unknown tag.
CountPtr<ProgramStep> makeStep(const String& tag);
