// The program store and the undo stack.
#include "programs/ProgramManager.h"
#include "programs/ProgramStore.h"
#include "programs/UndoStack.h"
#include "support/GlobalCheck.h"

#include <string>

TARVO_GLOBAL_CHECK(gProgramStore, [] { return std::to_string(gProgramStore.getProgramCount()) + " programs"; });
TARVO_GLOBAL_CHECK(gUndoStack, [] { return std::to_string(gUndoStack.count()) + " actions"; });
