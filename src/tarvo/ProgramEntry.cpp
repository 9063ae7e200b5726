#include "tarvo/ProgramEntry.h"

#include "containers/MemoryAllocator.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "tarvo/Registration.h"
#include "tarvo/Wiring.h"

namespace {

constexpr const char* kSourcePath = "tarvo/tarvo";

}  // namespace

int runProgram()
{
    createHeap();
    gOtLog << "Main begin: " << kSourcePath << '\n';
    gOtLog << "Loading Libraries... " << kSourcePath << '\n';
    installLinks();
    registerLibraries();
    G_moduleState = true;
    gOtLog << "Execute... " << kSourcePath << '\n';
    int32_t shellResult = 0;
    {
        ParamList input;
        ParamList output;
        // Returns only when the unit shuts down. The command's own result is always 1; the shell
        // leaves its outcome in cell 0, so that a unit that could not start ends with a failure.
        CMD_Execute("Tarvo_Main", input, output);
        if (output.count() > 0 && !output.getInt(0, shellResult))
            shellResult = 0;
    }
    gOtLog << "Shutdown... " << kSourcePath << '\n';
    G_moduleState = false;
    restoreLinks();
    reportNullDeletes();
    gOtLog << "Main end: " << kSourcePath << '\n';
    return shellResult == 0 ? 0 : 1;
}
