// The program manager and the undo stack.
#include "programs/ProgramManager.h"
#include "programs/UndoStack.h"
#include "support/GlobalCheck.h"

#include <string>

TARVO_GLOBAL_CHECK(gProgramManager, [] { return std::to_string(gProgramManager.getProgramCount()) + " programs"; });
TARVO_GLOBAL_CHECK(gUndoStack, [] { return std::to_string(gUndoStack.count()) + " actions"; });
