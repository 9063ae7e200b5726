#include "containers/MemoryAllocator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    createHeap();
    // The folders every test may use; an outer environment (a CI job, a person) may override them.
#ifdef TARVO_TEST_HOME
    setenv("TARVO_HOME", TARVO_TEST_HOME, 0);
    setenv("TARVO_USB", (std::string(std::getenv("TARVO_HOME")) + "/usb").c_str(), 0);
    setenv("TARVO_SOURCE_DIR", TARVO_TEST_SOURCE_DIR, 0);
    setenv("TARVO_BUILD_DIR", TARVO_TEST_BUILD_DIR, 0);
#endif
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
