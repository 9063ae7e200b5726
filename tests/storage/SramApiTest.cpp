/*
 * Exercises the sram functions, which keep typed values under a section number and a name or
 * numeric key in one process-wide image. The fixture starts the store before a test and shuts it
 * down after it; shutdown writes the image to sram.bin and the next initializeSramApi() reads it
 * back, so that pair of calls serves as a restart. saveSettingsFile() and loadSettingsFile() carry
 * the whole image to and from settings.bin on the drive. A test that plants or removes sram.bin
 * for the next start does so between shutdown and start, because the shutdown would overwrite an
 * earlier change.
 */
#include "storage/SramApi.h"

#include "StorageTestSupport.h"
#include "storage/FileIoUsb.h"
#include "storage/SramManager.h"
#include "string/String.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint32_t kImage = SramManager::kImageSize;

// Holds a running store for the length of a test. The store is global state, so a test that shuts
// it down for good reasons of its own starts it again before it ends.
class SramApiTest : public UnitFolderTest {
protected:
    void SetUp() override
    {
        UnitFolderTest::SetUp();
        // The base class deals with the unit's folder; settings.bin lies outside it and could be
        // left over from an earlier test.
        std::filesystem::remove(driveFile("settings.bin"));
        ASSERT_TRUE(initializeSramApi());
    }
    void TearDown() override
    {
        // The shutdown still writes sram.bin, so it has to come before the base class ends its own
        // set-up.
        sramShutdown();
        UnitFolderTest::TearDown();
    }
    // "settings.bin" lives on the drive, not in the unit's folder.
    static std::string driveFile(const char* name)
    {
        char path[4096];
        // A name that cannot be completed gives an empty string, not a half-filled buffer.
        return FileIoUsb::completeName(name, path, sizeof path) ? std::string(path) : std::string();
    }
    // A copy, so that it can be compared with the image after a later load or write. It needs a
    // running store: without one sramGetImage() is null.
    std::vector<uint8_t> imageBytes() const { return std::vector<uint8_t>(sramGetImage(), sramGetImage() + kImage); }
};

TEST_F(SramApiTest, startUpLogsAndAFreshImageCountsAsCorrupted)
{
    sramShutdown();
    // Removed after the shutdown, which has just written the file; the other way round the start
    // would find an image.
    std::filesystem::remove(homeFile("sram.bin"));
    LogCapture log;
    ASSERT_TRUE(initializeSramApi());
    EXPECT_TRUE(log.contains("Loading Sram..."));
    EXPECT_TRUE(sramIsCorrupted());
    // The image has 2097152 bytes and its nodes begin at offset 8, which leaves 2097144.
    EXPECT_EQ(sramGetCapacity(), 2097144u);
    EXPECT_GT(sramGetFreeSize(), 2090000u);
    // The one allocated node of a fresh image ends at offset 28, and the used size counts 12 bytes
    // past that end: 28 + 12 = 40.
    EXPECT_EQ(sramGetUsedSize(), 40u);
}

// A unit folder without an image is a new unit; an image that is there but cannot be used is
// damaged, and only that is told as a corruption.
TEST_F(SramApiTest, onlyAnImageThatIsThereButUnusableIsDamaged)
{
    // Both flags are checked for each way of planting a file: sramIsCorrupted() holds for all four
    // starts, sramIsDamaged() just for those where a file was there.
    struct Case {
        const char* what;
        std::function<void(const std::string&)> plant;
        bool damaged;
    };
    const std::vector<Case> cases = {
        {"no image", [](const std::string&) {}, false},
        {"a short image", [](const std::string& path) { std::ofstream(path, std::ios::binary) << "short"; }, true},
        {"an image of zeros",
         [](const std::string& path) { std::ofstream(path, std::ios::binary) << std::string(kImage, '\0'); }, true},
        {"an image of another size",
         [](const std::string& path) { std::ofstream(path, std::ios::binary) << std::string(kImage + 1, '\x6B'); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sramShutdown();
        std::filesystem::remove(homeFile("sram.bin"));
        // Runs with the store down and the old file gone, so the start sees exactly what the case
        // planted, or nothing.
        c.plant(homeFile("sram.bin"));
        ASSERT_TRUE(initializeSramApi());
        EXPECT_TRUE(sramIsCorrupted());
        EXPECT_EQ(sramIsDamaged(), c.damaged);
    }
    // The new unit's image, written at its end, is whole at the next start.
    sramShutdown();
    ASSERT_TRUE(initializeSramApi());
    EXPECT_FALSE(sramIsCorrupted());
    EXPECT_FALSE(sramIsDamaged());
}

TEST_F(SramApiTest, everyTypeRoundTripsAndSurvivesARestart)
{
    uint8_t raw[5] = {1, 2, 3, 4, 5};
    ASSERT_TRUE(sramWrite(1, "Bool", true));
    ASSERT_TRUE(sramWrite(1, "Char", 'q'));
    ASSERT_TRUE(sramWrite(1, "Byte", uint8_t(250)));
    ASSERT_TRUE(sramWrite(1, "Short", int16_t(-1234)));
    ASSERT_TRUE(sramWrite(1, "UShort", uint16_t(65000)));
    ASSERT_TRUE(sramWrite(1, "Long", int32_t(-123456789)));
    ASSERT_TRUE(sramWrite(1, "ULong", uint32_t(4000000000u)));
    ASSERT_TRUE(sramWrite(1, "Double", -0.1));
    ASSERT_TRUE(sramWrite(1, "Raw", raw, 5));
    ASSERT_TRUE(sramWrite(1, "Text", "hello"));
    ASSERT_TRUE(sramWrite(1, "String", String("Grüße")));

    // The first pass reads the values from memory, then the end of the loop body restarts the
    // store, and the second pass reads them from the loaded image. The defaults given differ from
    // the stored values, so a miss cannot pass for a hit.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "in memory" : "after a restart");
        EXPECT_EQ(sramRead(1, "Bool", false), true);
        EXPECT_EQ(sramRead(1, "Char", 'x'), 'q');
        EXPECT_EQ(sramRead(1, "Byte", uint8_t(0)), 250);
        EXPECT_EQ(sramRead(1, "Short", int16_t(0)), -1234);
        EXPECT_EQ(sramRead(1, "UShort", uint16_t(0)), 65000);
        EXPECT_EQ(sramRead(1, "Long", int32_t(0)), -123456789);
        EXPECT_EQ(sramRead(1, "ULong", uint32_t(0)), 4000000000u);
        // Exact comparison is right here: the eight bytes are stored and read back unchanged, with
        // no conversion to text between.
        EXPECT_EQ(sramRead(1, "Double", 0.0), -0.1);
        uint8_t back[5] = {};
        EXPECT_TRUE(sramRead(1, "Raw", back, 5));
        EXPECT_EQ(std::memcmp(back, raw, 5), 0);
        char text[16];
        EXPECT_TRUE(sramRead(1, "Text", text, sizeof text, "default"));
        EXPECT_STREQ(text, "hello");
        String s;
        EXPECT_TRUE(sramRead(1, "String", s));
        EXPECT_TRUE(s == String("Grüße"));
        sramShutdown();
        ASSERT_TRUE(initializeSramApi());
        EXPECT_FALSE(sramIsCorrupted());
    }
}

TEST_F(SramApiTest, missingKeysYieldTheDefaults)
{
    EXPECT_EQ(sramRead(1, "none", true), true);
    EXPECT_EQ(sramRead(1, "none", 'z'), 'z');
    EXPECT_EQ(sramRead(1, "none", int16_t(-3)), -3);
    EXPECT_EQ(sramRead(1, "none", int32_t(-7)), -7);
    EXPECT_EQ(sramRead(1, "none", uint32_t(9)), 9u);
    EXPECT_EQ(sramRead(30, "none", 2.5), 2.5);
    // The raw form takes no default, so a miss returns false and leaves the caller's bytes as they
    // were. A String is treated otherwise: it gets the default, or becomes empty when none is
    // given.
    uint8_t raw[3] = {7, 8, 9};
    EXPECT_FALSE(sramRead(1, "none", raw, 3));
    EXPECT_EQ(raw[0], 7);
    EXPECT_EQ(raw[2], 9);
    String s("old");
    EXPECT_FALSE(sramRead(1, "none", s, String("dflt")));
    EXPECT_TRUE(s == "dflt");
    EXPECT_FALSE(sramRead(1, "none", s));
    EXPECT_TRUE(s.isEmpty());
}

TEST_F(SramApiTest, readsOfAnotherTypeFollowTheStoredBytes)
{
    // A bool read takes the lowest stored byte. 0x101 is stored as 01 01 00 00 and reads as true;
    // 0x100 is stored as 00 01 00 00 and reads as false, although the number is not zero. The
    // defaults are the opposite of what is expected.
    ASSERT_TRUE(sramWrite(2, "Int257", int32_t(0x101)));
    ASSERT_TRUE(sramWrite(2, "Int256", int32_t(0x100)));
    EXPECT_TRUE(sramRead(2, "Int257", false));
    EXPECT_FALSE(sramRead(2, "Int256", true));

    ASSERT_TRUE(sramWrite(2, "Short5", int16_t(5)));
    // The two stored bytes replace the low half of the default: 65536 is 0x00010000, and with
    // 0x0005 in its low half it becomes 0x00010005, which is 65541.
    EXPECT_EQ(sramRead(2, "Short5", int32_t(65536)), 65541);

    // A 32-bit value read as a double replaces the double's low four bytes only.
    ASSERT_TRUE(sramWrite(2, "IntForDouble", int32_t(0x12345678)));
    double d = sramRead(2, "IntForDouble", 1.0);
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    EXPECT_EQ(bits, 0x3FF0000012345678ull);

    ASSERT_TRUE(sramWrite(2, "Double", 3.0));
    // Eight stored bytes exceed the four requested, so the read counts as a miss and yields the
    // default, not half of the double.
    EXPECT_EQ(sramRead(2, "Double", int32_t(-1)), -1);
}

TEST_F(SramApiTest, stringsTakeTwoBytesPerCharacterAndAZero)
{
    struct Case {
        const char* key;
        String value;
        uint32_t bytes;
    };
    String wide;
    wide += String::Char(0x4E2D);
    wide += String::Char(0x0041);
    // Sizes follow from (characters + 1) * 2: two characters give 6 bytes, an empty string 2. The
    // wide text has a character above 0xFF, which would be lost if one byte were stored for each.
    const Case cases[] = {{"AB", String("AB"), 6}, {"Empty", String(), 2}, {"Wide", wide, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(sramWrite(13, c.key, c.value));
        uint32_t size = 0;
        ASSERT_TRUE(gSramManager->getDataSize(13, c.key, size));
        EXPECT_EQ(size, c.bytes);
        // Starts with other text, so the empty value passes only if the read really replaces what
        // was there.
        String back("something");
        EXPECT_TRUE(sramRead(13, c.key, back, String("default")));
        EXPECT_TRUE(back == c.value);
    }
    uint8_t stored[6] = {};
    ASSERT_TRUE(sramRead(13, "Wide", stored, 6));
    // Each character lies low byte first: 0x4E2D as 2D 4E, 0x0041 as 41 00, then the two zero
    // bytes of the end.
    const uint8_t expected[6] = {0x2D, 0x4E, 0x41, 0x00, 0x00, 0x00};
    EXPECT_EQ(std::memcmp(stored, expected, 6), 0);
}

TEST_F(SramApiTest, fixedLengthTextAlwaysEndsWithAZero)
{
    ASSERT_TRUE(sramWrite(3, "Short", "ab"));
    ASSERT_TRUE(sramWrite(3, "Long", "0123456789"));  // 11 bytes
    struct Case {
        const char* name;
        const char* key;
        uint32_t length;
        const char* defaultText;
        bool found;
        const char* expected;
    };
    // The stored length is compared with the buffer length rounded up to four. The 11 bytes of
    // "Long" fit a length of 9, which rounds to 12: nine bytes are copied and the last becomes the
    // zero, leaving eight characters. A length of 6 rounds to 8, which is less than 11, so the
    // default is used.
    const Case cases[] = {
        {"default cut to the buffer", "missing", 5, "abcdefgh", false, "abcd"},
        {"no default", "missing", 5, nullptr, false, ""},
        {"stored over a longer default", "Short", 8, "XXXXXX", true, "ab"},
        {"stored text cut at the buffer", "Long", 9, "", true, "01234567"},
        {"stored text longer than the rounded buffer", "Long", 6, "dflt", false, "dflt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char buffer[16];
        // The filler makes a write past the given length visible: the byte at c.length must still
        // be '#'.
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(sramRead(3, c.key, buffer, c.length, c.defaultText), c.found);
        EXPECT_STREQ(buffer, c.expected);
        EXPECT_EQ(buffer[c.length], '#');
    }
}

TEST_F(SramApiTest, numericKeysStoreTheSameBytesUnderATag)
{
    // Key 0 is refused because the first tag of a section's chain, its anchor, carries that
    // number.
    EXPECT_FALSE(sramWrite(21, uint16_t(0), int32_t(1)));
    ASSERT_TRUE(sramWrite(21, uint16_t(5), int32_t(-9)));
    ASSERT_TRUE(sramWrite(21, uint16_t(6), 1.25));
    ASSERT_TRUE(sramWrite(21, uint16_t(7), true));
    ASSERT_TRUE(sramWrite(21, uint16_t(8), uint32_t(77)));
    uint8_t raw[2] = {4, 2};
    ASSERT_TRUE(sramWrite(21, uint16_t(9), raw, 2));
    EXPECT_EQ(sramRead(21, uint16_t(5), int32_t(0)), -9);
    EXPECT_EQ(sramRead(21, uint16_t(6), 0.0), 1.25);
    EXPECT_EQ(sramRead(21, uint16_t(7), false), true);
    EXPECT_EQ(sramRead(21, uint16_t(8), uint32_t(0)), 77u);
    uint8_t back[2] = {};
    EXPECT_TRUE(sramRead(21, uint16_t(9), back, 2));
    EXPECT_EQ(back[1], 2);
    // The name "5" and the number 5 are different keys, so the name finds nothing and the default
    // 3 comes back.
    EXPECT_EQ(sramRead(21, "5", int32_t(3)), 3);
}

TEST_F(SramApiTest, removeAndListNames)
{
    ASSERT_TRUE(sramWrite(19, "one", int32_t(1)));
    ASSERT_TRUE(sramWrite(19, "two", int32_t(2)));
    EXPECT_TRUE(sramRemove(19, "one"));
    // The first call took the name out, so a second one has nothing to remove and says so.
    EXPECT_FALSE(sramRemove(19, "one"));
    EXPECT_EQ(sramRead(19, "one", int32_t(-1)), -1);
    Array<CountPtr<String>> names;
    ASSERT_TRUE(sramListNames(19, names));
    ASSERT_EQ(names.count(), 1u);
    CountPtr<String> name;
    names.get(0, name);
    EXPECT_TRUE(*name == "two");
}

TEST_F(SramApiTest, aFailedLongerWriteReportsFalseAndKeepsTheOldValue)
{
    ASSERT_TRUE(sramWrite(4, "Value", int16_t(3)));
    // As large as the whole image, so it cannot fit beside the header and the node headers,
    // however empty the store is.
    std::vector<uint8_t> big(kImage, 1);
    LogCapture log;
    EXPECT_FALSE(sramWrite(4, "Value", big.data(), uint32_t(big.size())));
    EXPECT_TRUE(log.contains("SramManager::storeData - Unable to allocate memory for storage"));
    // The old value is put back when the new one finds no room.
    EXPECT_EQ(sramRead(4, "Value", int16_t(-1)), 3);
    // The failed write must leave the allocator usable, too, so an ordinary write follows.
    EXPECT_TRUE(sramWrite(4, "Value", int16_t(4)));
    EXPECT_EQ(sramRead(4, "Value", int16_t(-1)), 4);
}

TEST_F(SramApiTest, settingsFileRoundTripsByteForByte)
{
    ASSERT_TRUE(sramWrite(12, "IsInch", true));
    ASSERT_TRUE(sramWrite(17, "Language", int32_t(3)));
    std::vector<uint8_t> before = imageBytes();
    ASSERT_TRUE(saveSettingsFile());
    // The file is the image itself, byte for byte, with no wrapping or conversion.
    EXPECT_EQ(readBytes(driveFile("settings.bin")), before);
    ASSERT_TRUE(loadSettingsFile());
    // Save and load happen at the same base address, so no link between nodes has to be moved and
    // the bytes come back identical.
    EXPECT_EQ(imageBytes(), before);
}

TEST_F(SramApiTest, loadedSettingsReplaceTheValuesAndTakeNewWrites)
{
    ASSERT_TRUE(sramWrite(17, "Language", int32_t(3)));
    ASSERT_TRUE(saveSettingsFile());
    ASSERT_TRUE(sramWrite(17, "Language", int32_t(5)));
    ASSERT_TRUE(sramWrite(17, "Later", int32_t(8)));
    ASSERT_TRUE(loadSettingsFile());
    EXPECT_EQ(sramRead(17, "Language", int32_t(0)), 3);
    // Loading replaces the image as a whole and does not merge: a value written after the save is
    // gone, and the default is returned.
    EXPECT_EQ(sramRead(17, "Later", int32_t(0)), 0);

    // New values must find room in the loaded image, and the restart then shows that the extended
    // image was saved sound.
    ASSERT_TRUE(sramWrite(17, "AfterLoad", 6.5));
    sramShutdown();
    ASSERT_TRUE(initializeSramApi());
    EXPECT_FALSE(sramIsCorrupted());
    EXPECT_EQ(sramRead(17, "Language", int32_t(0)), 3);
    EXPECT_EQ(sramRead(17, "AfterLoad", 0.0), 6.5);
}

TEST_F(SramApiTest, settingsSavedAtOneBaseLoadAtAnother)
{
    ASSERT_TRUE(sramWrite(5, "BaudRate", int32_t(9600)));
    ASSERT_TRUE(sramWrite(5, "Name", String("port")));
    ASSERT_TRUE(saveSettingsFile());
    sramShutdown();

    // Set while no store is running, so the next start lays out its image at the new address.
    MemoryManager::setImageAddress(0x30000000);
    // The shutdown has just saved the same values there; without the file they can come from
    // settings.bin alone.
    std::filesystem::remove(homeFile("sram.bin"));
    ASSERT_TRUE(initializeSramApi());
    ASSERT_TRUE(loadSettingsFile());
    EXPECT_EQ(le32(sramGetImage(), 0), 0x30000000u);
    // Word 32 is the back link of the node at offset 28. It holds an address, base + 8 for the
    // first node, so it must have moved with the base.
    EXPECT_EQ(le32(sramGetImage(), 32), 0x30000008u);
    EXPECT_EQ(sramRead(5, "BaudRate", int32_t(0)), 9600);
    String name;
    EXPECT_TRUE(sramRead(5, "Name", name));
    EXPECT_TRUE(name == "port");
    EXPECT_TRUE(sramWrite(5, "BaudRate", int32_t(19200)));
    EXPECT_EQ(sramRead(5, "BaudRate", int32_t(0)), 19200);
}

TEST_F(SramApiTest, badSettingsFilesAreRefusedAndChangeNothing)
{
    ASSERT_TRUE(sramWrite(6, "Volume", int32_t(4)));
    ASSERT_TRUE(saveSettingsFile());
    std::vector<uint8_t> good = readBytes(driveFile("settings.bin"));
    uint32_t section = le32(good.data(), 24);
    // The value in use now differs from the one in the file, so a load that took over part of a
    // bad file would show as 4 instead of 7.
    ASSERT_TRUE(sramWrite(6, "Volume", int32_t(7)));
    std::vector<uint8_t> inUse = imageBytes();

    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> change;
    };
    // Each change breaks one property and keeps the rest of a good file. The last one has the
    // right size and, being filled with 0x6B, the right marker byte 107 as well, so it must fail
    // at a later check.
    const Case cases[] = {
        {"1,000,000 bytes", [](std::vector<uint8_t>& b) { b.resize(1000000); }},
        {"one byte too long", [](std::vector<uint8_t>& b) { b.push_back(0); }},
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
        {"marker not 107", [](std::vector<uint8_t>& b) { b[4] = 0; }},
        {"base value zero", [](std::vector<uint8_t>& b) { setLe32(b.data(), 0, 0); }},
        {"node chain broken", [](std::vector<uint8_t>& b) { setLe32(b.data(), 8, 0x0000FFF3u); }},
        {"no validation flag", [](std::vector<uint8_t>& b) { setLe32(b.data(), 20, 0); }},
        {"section outside", [](std::vector<uint8_t>& b) { setLe32(b.data(), 24, 0x00400000u); }},
        {"section loops", [=](std::vector<uint8_t>& b) { setLe32(b.data(), section + 8, section); }},
        {"not an image", [](std::vector<uint8_t>& b) { std::fill(b.begin(), b.end(), 0x6B); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = good;
        c.change(bytes);
        writeBytes(driveFile("settings.bin"), bytes);
        LogCapture log;
        EXPECT_FALSE(loadSettingsFile());
        EXPECT_TRUE(log.contains("Unable to load settings.bin"));
        EXPECT_TRUE(imageBytes() == inUse);
        EXPECT_EQ(sramRead(6, "Volume", int32_t(0)), 7);
    }
    std::filesystem::remove(driveFile("settings.bin"));
    EXPECT_FALSE(loadSettingsFile());
    EXPECT_EQ(sramRead(6, "Volume", int32_t(0)), 7);
}

// A folder in the file's place makes the final rename fail, whoever runs the test.
TEST_F(SramApiTest, aSaveThatCannotBeCompletedFailsAndLeavesNoTemporaryFile)
{
    namespace fs = std::filesystem;
    fs::create_directory(driveFile("settings.bin"));
    fs::create_directory(homeFile("sram.bin"));
    LogCapture log;
    EXPECT_FALSE(saveSettingsFile());
    EXPECT_FALSE(sramSave());
    EXPECT_TRUE(log.contains("Unable to write SRAM to file sram.bin"));
    EXPECT_TRUE(fs::is_directory(driveFile("settings.bin")));
    int files = 0;
    for (auto& entry : fs::directory_iterator(mHome.path()))
        files += entry.is_regular_file() ? 1 : 0;
    for (auto& entry : fs::directory_iterator(fs::path(driveFile("settings.bin")).parent_path()))
        files += entry.is_regular_file() ? 1 : 0;
    // Counts regular files in both folders, so a temporary left by either save would show; the two
    // planted folders do not count.
    EXPECT_EQ(files, 0);
    fs::remove(driveFile("settings.bin"));
    // TearDown's shutdown writes sram.bin, which needs the name free again.
    fs::remove(homeFile("sram.bin"));
}

// A FIFO in place of a file would block the open for good: it is refused and reads as missing.
TEST_F(SramApiTest, settingsImagesThatAreNotRegularFilesAreRefusedWithoutBlocking)
{
    sramShutdown();
    std::filesystem::remove(homeFile("sram.bin"));
    ASSERT_EQ(mkfifo(homeFile("sram.bin").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(driveFile("settings.bin").c_str(), 0600), 0);
    LogCapture log;
    ASSERT_TRUE(initializeSramApi());
    EXPECT_TRUE(log.contains("sram.bin is not a regular file, refused"));
    EXPECT_TRUE(sramIsCorrupted()) << "as for a missing file";
    EXPECT_FALSE(loadSettingsFile());
    EXPECT_TRUE(sramSave()) << "the save puts a regular file in its place";
    struct stat info;
    ASSERT_EQ(stat(homeFile("sram.bin").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    std::filesystem::remove(driveFile("settings.bin"));
}

// A save killed part-way leaves "sram.bin.tmp<pid>"; the next start removes it, but not the
// temporary a live save holds (its lock), whatever its process.
TEST_F(SramApiTest, theTemporaryFileOfAKilledSaveIsRemovedAtTheNextStart)
{
    namespace fs = std::filesystem;
    std::string left;
    // The kill can fall between two saves, when no temporary exists, so the attempt is repeated up
    // to five times.
    for (int attempt = 0; attempt < 5 && left.empty(); ++attempt) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child saves without end and leaves by SIGKILL alone, which it cannot catch, so
            // it neither tidies up nor runs on into the test.
            for (;;)
                sramSave();
        }
        const std::string temporary = homeFile("sram.bin.tmp" + std::to_string(child));
        for (int i = 0; i < 10000 && !fs::exists(temporary); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Looked up again after waitpid(): the child may have finished that save between the
        // sighting and the kill, and once it is reaped nothing more can change.
        if (fs::exists(temporary))
            left = temporary;
    }
    ASSERT_FALSE(left.empty()) << "no save was caught part-way";
    const std::string reused = homeFile("sram.bin.tmp1");  // a killed save's, its number now another's
    const std::string live = homeFile("sram.bin.tmp" + std::to_string(getpid() + 1000000));
    const std::string other = homeFile("sram.bin.tmpx1");  // not a temporary of a save
    writeBytes(reused, {1});
    writeBytes(live, {1});
    writeBytes(other, {1});
    // This process holds the lock, while the number in the name is another one, so the file can be
    // kept for its lock but not for its number.
    HeldLock holder(live);
    ASSERT_TRUE(holder.locked());
    sramShutdown();
    ASSERT_TRUE(initializeSramApi());
    EXPECT_FALSE(fs::exists(left));
    // Process 1 is running, so a check for a living process would keep this file; as nobody holds
    // its lock, it goes.
    EXPECT_FALSE(fs::exists(reused));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(other));
    EXPECT_FALSE(sramIsCorrupted()) << "the saved image is whole";
    fs::remove(live);
    fs::remove(other);
}

TEST_F(SramApiTest, clearAndReloadStartAnEmptyImage)
{
    ASSERT_TRUE(sramWrite(7, "nMags", int32_t(3)));
    EXPECT_TRUE(sramClear());
    EXPECT_EQ(sramGetImage()[4], 0);
    // The cleared image is saved as it is, without its marker byte, so the reload finds it
    // unusable and sets up an empty one that takes writes again.
    EXPECT_TRUE(sramSave());
    EXPECT_TRUE(sramReload());
    EXPECT_TRUE(sramIsCorrupted());
    EXPECT_EQ(sramRead(7, "nMags", int32_t(-1)), -1);
    EXPECT_TRUE(sramWrite(7, "nMags", int32_t(4)));
}

TEST_F(SramApiTest, withoutAStoreReadsGiveDefaultsAndWritesFail)
{
    sramShutdown();
    EXPECT_EQ(sramRead(1, "x", int32_t(5)), 5);
    EXPECT_FALSE(sramWrite(1, "x", int32_t(5)));
    EXPECT_FALSE(saveSettingsFile());
    EXPECT_FALSE(loadSettingsFile());
    EXPECT_EQ(sramGetImage(), nullptr);
    // TearDown expects a store to shut down.
    ASSERT_TRUE(initializeSramApi());
}

}  // namespace
