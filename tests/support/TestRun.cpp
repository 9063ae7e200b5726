#include "containers/MemoryAllocator.h"
#include "support/GlobalCheck.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string gProgramUsb;

// Tests point TARVO_HOME and TARVO_USB at folders of their own; each next test starts from the
// program's folders again, so that folders do not nest deeper test by test.
class UnitFolderReset : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override
    {
        setenv("TARVO_HOME", testProgramHome(), 1);
        setenv("TARVO_USB", gProgramUsb.c_str(), 1);
    }
};

}  // namespace

int runTestProgram(int argc, char** argv, const char* testHome, const char* sourceDir, const char* buildDir)
{
    createHeap();
    // Every test program gets folders of its own under the module's test home: ctest runs the
    // shards of one program as parallel processes, which must not share "sram.bin" or the USB folder.
    std::string home;
    if (testHome != nullptr) {
        const char* base = std::getenv("TARVO_HOME");
        home = std::string(base != nullptr && base[0] != '\0' ? base : testHome) + "/run-" + std::to_string(getpid());
        std::error_code error;
        std::filesystem::create_directories(home, error);
        setenv("TARVO_HOME", home.c_str(), 1);
        setTestProgramHome(home);
        gProgramUsb = home + "/usb";
        setenv("TARVO_USB", gProgramUsb.c_str(), 1);
        setenv("TARVO_SOURCE_DIR", sourceDir, 0);
        setenv("TARVO_BUILD_DIR", buildDir, 0);
    }
    testing::InitGoogleTest(&argc, argv);
    installGlobalChecks();
    if (testProgramHome() != nullptr)
        testing::UnitTest::GetInstance()->listeners().Append(new UnitFolderReset);
    int result = RUN_ALL_TESTS();
    if (!home.empty()) {
        std::error_code error;
        std::filesystem::remove_all(home, error);
    }
    return result;
}
