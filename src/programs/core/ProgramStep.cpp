/*
 * Supplies the default behaviour of a program step and turns the type tags of a program file into
 * step objects. A step's execute only hands back a result object; the run advances or stops when
 * apply is called on it. Tags are looked up first in a built-in table, then in a table filled by
 * registerStepKind, so a module must register its kinds before a program that uses them is loaded.
 */
#include "programs/core/ProgramStep.h"

#include "programs/core/ProgramClient.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStepAutoFocus.h"
#include "programs/core/ProgramStepGoto.h"
#include "programs/core/ProgramStepProgramSettings.h"
#include "programs/core/ProgramStepSend.h"
#include "programs/core/ProgramStepSystemSettings.h"
#include "programs/core/ProgramStepUserMessage.h"
#include "text/TextList.h"

#include <cstring>

namespace {

// Right of the program list and below the title.
const ScrRect kStepPage(136, 95, 799, 508);

struct StepKind {
    const char* tag;
    StepMaker maker;
};

// The table has a fixed size: with 48 kinds registered, the next one is refused with false.
constexpr uint32_t kMaxStepKinds = 48;
StepKind gStepKinds[kMaxStepKinds];
uint32_t gStepKindCount = 0;

}  // namespace

void ExecuteStepResultNextStep::apply() { gProgramManager.nextStep(); }

void ExecuteStepResultStopProgram::apply() { programClient().stopRun(); }

ProgramStep::ProgramStep() : Window(kStepPage, 0) {}

void ProgramStep::execute(CountPtr<ExecuteStepResult>& result, int32_t tick)
{
    setRunTick(tick);
    result = new ExecuteStepResultNextStep;
}

// Answers success with nothing done, which suits a kind that has no effect on the part to
// re-create.
bool ProgramStep::rebuild(bool, int32_t, int32_t) { return true; }

String ProgramStep::getDisplayName() { return lookupText("ProgramStep"); }

// The table keeps the tag pointer itself, so the text must live as long as the table, as a string
// literal does. Duplicates are found by comparing the text, not the pointer.
bool registerStepKind(const char* tag, StepMaker maker)
{
    if (tag == nullptr || maker == nullptr)
        return false;
    for (uint32_t i = 0; i < gStepKindCount; ++i) {
        if (std::strcmp(gStepKinds[i].tag, tag) == 0)
            return false;
    }
    if (gStepKindCount >= kMaxStepKinds)
        return false;
    gStepKinds[gStepKindCount++] = {tag, maker};
    return true;
}

CountPtr<ProgramStep> makeStep(const String& tag)
{
    // This module's own kinds are known without registration.
    static const StepKind kOwnKinds[] = {
        {"ProgramStepProgramSettings", ProgramStepProgramSettings::make},
        {ProgramStepUserMessage::kTypeName, ProgramStepUserMessage::make},
        {ProgramStepSystemSettings::kTypeName, ProgramStepSystemSettings::make},
        {ProgramStepSend::kTypeName, ProgramStepSend::make},
        {ProgramStepGoto::kTypeName, ProgramStepGoto::create},
        {ProgramStepAutoFocus::kTypeName, ProgramStepAutoFocus::create},
    };
    // The built-in kinds are searched first, so a registered kind with the same tag would not be
    // reached.
    for (const StepKind& kind : kOwnKinds) {
        if (tag == kind.tag)
            return CountPtr<ProgramStep>(kind.maker());
    }
    for (uint32_t i = 0; i < gStepKindCount; ++i) {
        if (tag == gStepKinds[i].tag)
            return CountPtr<ProgramStep>(gStepKinds[i].maker());
    }
    return CountPtr<ProgramStep>();
}
