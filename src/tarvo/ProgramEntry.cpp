#include "tarvo/ProgramEntry.h"

#include "containers/MemoryAllocator.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "tarvo/Registration.h"

namespace {

constexpr const char* kSourcePath = "tarvo/tarvo";

} // namespace

int runProgram()
{
    createHeap();
    gOtLog << "Main begin: " << kSourcePath << '\n';
    gOtLog << "Loading Libraries... " << kSourcePath << '\n';
    registerLibraries();
    G_moduleState = true;
    gOtLog << "Execute... " << kSourcePath << '\n';
    {
        ParamList input;
        ParamList output;
        // Returns only when the unit shuts down; its result is not examined.
        CMD_Execute("Tarvo_Main", input, output);
    }
    gOtLog << "Shutdown... " << kSourcePath << '\n';
    G_moduleState = false;
    gOtLog << "Main end: " << kSourcePath << '\n';
    return 0;
}
