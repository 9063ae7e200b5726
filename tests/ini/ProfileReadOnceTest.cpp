// A profile file is read once and its keys are then looked up in memory: a start that reads a
// hundred keys of a large "tarvo.ini" must not read the file a hundred times.
#include "platform/ini/ProfileFile.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The bytes this process has read through read(2) and its kin so far.
uint64_t bytesReadSoFar()
{
    std::ifstream io("/proc/self/io");
    std::string name;
    uint64_t value = 0;
    while (io >> name >> value)
        if (name == "rchar:")
            return value;
    return 0;
}

TEST(ProfileReadOnce, manyKeysOfALargeFileReadItsBytesOnce)
{
    if (bytesReadSoFar() == 0)
        GTEST_SKIP() << "no /proc/self/io here";
    TempDir dir;
    const std::string path = dir.file("tarvo.ini");
    // Just under the size a profile may have; the keys stand after the long comment lines, so a
    // reader that scans the file for each key reads all of it each time.
    std::ostringstream text;
    const std::string comment = ";" + std::string(16 * 1024, 'c') + "\n";
    for (int i = 0; i < 56; ++i)
        text << comment;
    text << "[Uart0]\nPort=3\nDevice=/dev/ttyS3\n";
    const std::string bytes = text.str();
    ASSERT_LT(bytes.size(), platform::kProfileFileMax);
    std::ofstream(path, std::ios::binary) << bytes;
    // A file changed within the last seconds is compared again at each look, since its times
    // are coarser than a change; a unit's own "tarvo.ini" has long settled.
    sleep(3);

    EXPECT_EQ(platform::profileReadInt(path.c_str(), "Uart0", "Port", -1), 3);
    const uint64_t before = bytesReadSoFar();
    char device[64];
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(platform::profileReadInt(path.c_str(), "Uart0", "Port", -1), 3);
        platform::profileReadString(path.c_str(), "Uart0", "Device", "", device, sizeof device);
        EXPECT_STREQ(device, "/dev/ttyS3");
        EXPECT_EQ(platform::profileReadInt(path.c_str(), "Uart1", "Port", -1), -1)
            << "absent: the whole file looked at";
    }
    EXPECT_LT(bytesReadSoFar() - before, bytes.size()) << "the file was read again for its keys";

    // Changed, it is read again at the next look.
    std::ofstream(path, std::ios::binary) << "[Uart0]\nPort=4\n";
    EXPECT_EQ(platform::profileReadInt(path.c_str(), "Uart0", "Port", -1), 4);
}

}  // namespace
