// The program manager, the undo stack and the program cursor.
#include "programs/ProgramCursor.h"
#include "programs/ProgramManager.h"
#include "programs/ProgramStep.h"
#include "programs/UndoStack.h"
#include "support/GlobalCheck.h"

#include <string>

TARVO_GLOBAL_CHECK(gProgramManager, [] { return std::to_string(gProgramManager.getProgramCount()) + " programs"; });
TARVO_GLOBAL_CHECK(gUndoStack, [] { return std::to_string(gUndoStack.count()) + " actions"; });
TARVO_GLOBAL_CHECK(gProgramCursor, [] {
    CountPtr<ProgramStep> step;
    return std::string(gProgramCursor.getCurrentStep(step) && step.isValid() ? "on a step" : "on no step");
});
