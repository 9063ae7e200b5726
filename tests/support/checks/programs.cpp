// The program store and the undo stack.
#include "programs/core/ProgramClient.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStore.h"
#include "programs/core/UndoStack.h"
#include "support/GlobalCheck.h"
#include "support/fakes/ProgramClientThroughServices.h"

#include <string>

TARVO_GLOBAL_CHECK(gProgramStore, [] { return std::to_string(gProgramStore.getProgramCount()) + " programs"; });
TARVO_GLOBAL_CHECK(gUndoStack, [] { return std::to_string(gUndoStack.count()) + " actions"; });

// Every test starts with the program steps' client answering through the services, whose shared
// fakes the tests install; a test that wires the unit puts in the unit's own, and each test ends
// with none.
namespace {

ProgramClientThroughServices gThroughServices;

const bool sAroundEveryTest = [] {
    aroundEveryTest([] { setProgramClient(&gThroughServices); }, [] { setProgramClient(nullptr); });
    return true;
}();

}  // namespace
