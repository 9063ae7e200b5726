/*
 * Exercises one File front end over five kinds of storage: the SRAM image, the heap, named program
 * files, a serial port and the USB drive folder. A test opens by name, mode and type, moves items
 * with write and read, and closes before it looks at the stored result. Counts passed and returned
 * are items, not bytes. State outlives the File objects in gSramManager, the folder named by
 * TARVO_USB and the program files kept by name, so fixtures and tests put it back or remove what
 * they stored. The drive saves are also run in child processes that are killed or held half way,
 * to see what remains in the folder.
 */
#include "storage/File.h"
#include "storage/FileIoMemory.h"
#include "storage/FileIoSram.h"
#include "storage/SramManager.h"

#include "StorageTestSupport.h"
#include "platform/atomicwrite/AtomicWrite.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Turns a listing into plain strings, in list order, so that a test can compare names and order at
// once. Each name passes through a 256-byte buffer, which is ample for the short names used here.
std::vector<std::string> names(const FileNameList& list)
{
    std::vector<std::string> out;
    for (uint32_t i = 0; i < list.count(); ++i) {
        CountPtr<String> name;
        list.get(i, name);
        char text[256];
        name->getChars(text, sizeof text);
        out.push_back(text);
    }
    return out;
}

// Copies the bytes a File shows through getData and getSize, so the result no longer depends on
// the storage behind the pointer. A size of 0 gives an empty vector.
std::vector<uint8_t> published(const File& file)
{
    return std::vector<uint8_t>(file.getData(), file.getData() + file.getSize());
}

// Host files live in a drive folder of their own per test.
class HostFileTest : public ::testing::Test {
protected:
    // The drive folder is switched before the test body runs, so that names opened with kUsb
    // resolve inside mUsb.
    void SetUp() override
    {
        const char* old = std::getenv("TARVO_USB");
        // The old value is copied before setenv, which may invalidate the pointer from getenv. A
        // null result must be caught here, since a std::string cannot be built from it.
        mOldUsb = old != nullptr ? old : "";
        setenv("TARVO_USB", mUsb.path().c_str(), 1);
    }
    void TearDown() override { setenv("TARVO_USB", mOldUsb.c_str(), 1); }

    TempDir mUsb;
    std::string mOldUsb;
};

// The settings image of a fresh unit folder serves as gSramManager.
class SramFileTest : public UnitFolderTest {
protected:
    // The base fixture comes first because the manager must find the fresh unit folder when it is
    // constructed.
    void SetUp() override
    {
        UnitFolderTest::SetUp();
        mSram = new SramManager();
        gSramManager = mSram;
    }
    // Undoes SetUp in reverse: the global is cleared before the manager is deleted, so it never
    // points at a dead object, and the folder goes last. SramFileWithoutImage relies on the null
    // left here.
    void TearDown() override
    {
        gSramManager = nullptr;
        delete mSram;
        UnitFolderTest::TearDown();
    }
    SramManager* mSram = nullptr;
};

}  // namespace

TEST_F(SramFileTest, programWrittenInTwoPartsIsStoredWholeUnderItsBareName)
{
    const char bytes[] = "0123456789";
    File file;
    ASSERT_TRUE(file.open("Gauge.prg", "wb", File::kSram));
    EXPECT_EQ(file.write(bytes, 1, 4), 4u);
    // Three items of two bytes continue where the first four bytes ended: 4 + 6 = 10 bytes, while
    // the return value is 3.
    EXPECT_EQ(file.write(bytes + 4, 2, 3), 3u);
    file.close();

    uint32_t size = 0;
    // The extension chooses the program section and is dropped from the key, so "Gauge.prg" is
    // looked up as "Gauge".
    ASSERT_TRUE(mSram->getDataSize(FileIoSram::kProgramSection, "Gauge", size));
    EXPECT_EQ(size, 10u);
    FileNameList list;
    ASSERT_TRUE(File::listFiles("Programs", list, File::kSram));
    EXPECT_EQ(names(list), std::vector<std::string>{"Gauge"});

    // The capture must exist before the open, because the size is logged while the file is being
    // opened.
    LogCapture log;
    ASSERT_TRUE(file.open("Gauge.prg", "rb", File::kSram));
    EXPECT_TRUE(log.contains("Program Gauge size = 10"));
    // Ten bytes hold two whole 4-byte items, which leaves two bytes. The next 4-byte read returns
    // 0 without using them up, so the byte-wise read after it still gets "89".
    uint32_t items[3] = {};
    EXPECT_EQ(file.read(items, 4, 3), 2u);
    EXPECT_EQ(file.read(items, 4, 1), 0u);
    char rest[2];
    EXPECT_EQ(file.read(rest, 1, 2), 2u);
    EXPECT_EQ(std::string(rest, 2), "89");
}

TEST_F(SramFileTest, otherNamesGoToTheFileSectionAndEmptyWritesKeepTheOldValue)
{
    File file;
    // Opening for reading needs a stored entry; the write modes below create one.
    EXPECT_FALSE(file.open("missing.txt", "rb", File::kSram));

    ASSERT_TRUE(file.open("notes.txt", "a", File::kSram));
    EXPECT_EQ(file.write("abc", 1, 3), 3u);
    file.close();
    uint32_t size = 0;
    EXPECT_TRUE(mSram->getDataSize(FileIoSram::kFileSection, "notes.txt", size));
    EXPECT_EQ(size, 3u);
    // ".prg" alone is not a program name.
    ASSERT_TRUE(file.open(".prg", "w", File::kSram));
    file.write("x", 1, 1);
    file.close();
    EXPECT_TRUE(mSram->getDataSize(FileIoSram::kFileSection, ".prg", size));

    // Opening for writing does not itself drop the stored value here: with no write before close,
    // the three bytes of "abc" remain. Program files opened with kProg behave differently.
    ASSERT_TRUE(file.open("notes.txt", "w", File::kSram));
    file.close();
    EXPECT_TRUE(mSram->getDataSize(FileIoSram::kFileSection, "notes.txt", size));
    EXPECT_EQ(size, 3u);

    FileNameList list;
    ASSERT_TRUE(File::listFiles("Other", list, File::kSram));
    // The expected order is the order of storing, not the alphabetical one, and names in this
    // section keep their extension.
    EXPECT_EQ(names(list), (std::vector<std::string>{"notes.txt", ".prg"}));
    EXPECT_FALSE(File::listFiles("Programs", list, File::kSram));  // No program stored yet.

    // The second remove returns false, so the result tells whether there was something to remove.
    EXPECT_TRUE(File::remove("notes.txt", File::kSram));
    EXPECT_FALSE(File::remove("notes.txt", File::kSram));
    EXPECT_FALSE(file.open("notes.txt", "r", File::kSram));
}

TEST(SramFileWithoutImage, everyOpenFails)
{
    // A precondition on the tests that ran before: with a manager still installed, the open below
    // could succeed and prove nothing.
    ASSERT_EQ(gSramManager, nullptr);
    File file;
    EXPECT_FALSE(file.open("Gauge.prg", "wb", File::kSram));
    // A File whose open failed still accepts calls and reports zero items written.
    EXPECT_EQ(file.write("x", 1, 1), 0u);
}

TEST(HeapFile, writtenBytesArePublishedAtCloseAndReplacedByTheNextWrite)
{
    File first;
    ASSERT_TRUE(first.open("any", "wb", File::kHeap));
    // Bytes become visible through getData and getSize at close, so a newly opened output has size
    // 0.
    EXPECT_EQ(first.getSize(), 0u);
    EXPECT_EQ(first.write("abc", 1, 3), 3u);
    first.close();
    EXPECT_EQ(published(first), (std::vector<uint8_t>{'a', 'b', 'c'}));

    File second;
    // Mode "a" starts afresh on the heap: the result is "wxyz", not "abcwxyz".
    ASSERT_TRUE(second.open("any", "a", File::kHeap));
    // Two items of two bytes: four bytes are stored and the return value is 2.
    EXPECT_EQ(second.write("wxyz", 2, 2), 2u);
    second.close();
    EXPECT_EQ(published(second), (std::vector<uint8_t>{'w', 'x', 'y', 'z'}));

    // Nothing written publishes nothing and keeps the last result.
    File third;
    ASSERT_TRUE(third.open("any", "w", File::kHeap));
    // The data pointer of second must stay valid through this close, since it is read again below.
    third.close();
    EXPECT_EQ(third.getSize(), 0u);
    EXPECT_EQ(published(second), (std::vector<uint8_t>{'w', 'x', 'y', 'z'}));
}

TEST(HeapFile, readsWholeItemsOfTheCallersBuffer)
{
    const uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7};
    File file;
    // A name is required even though the bytes come from the caller's buffer.
    EXPECT_FALSE(file.open(nullptr, "rb", File::kHeap, bytes, 7));
    ASSERT_TRUE(file.open("buffer", "rb", File::kHeap, bytes, 7));
    // The same pointer comes back, so the buffer is not copied and must outlive the reading.
    EXPECT_EQ(file.getData(), bytes);
    EXPECT_EQ(file.getSize(), 7u);
    // Seven bytes give three whole 2-byte items and leave one byte. Asking for a 2-byte item then
    // returns 0 and keeps the position, so the 1-byte read still finds the 7.
    uint16_t words[4] = {};
    EXPECT_EQ(file.read(words, 2, 4), 3u);
    EXPECT_EQ(file.write(bytes, 1, 1), 0u);  // Opened for reading.
    uint8_t last = 0;
    EXPECT_EQ(file.read(&last, 2, 1), 0u);  // Half an item left.
    EXPECT_EQ(file.read(&last, 1, 1), 1u);
    EXPECT_EQ(last, 7);
    // A null buffer counts as empty whatever size is passed: the open succeeds, but the 50 is
    // replaced by 0.
    ASSERT_TRUE(file.open("none", "rb", File::kHeap, nullptr, 50));
    EXPECT_EQ(file.getSize(), 0u);
    EXPECT_EQ(file.read(&last, 1, 1), 0u);
}

TEST(ProgFile, namedFilesAreStoredAtCloseAndReplacedOrRemovedByName)
{
    File file;
    EXPECT_FALSE(file.open("Probe", "rb", File::kProg));
    ASSERT_TRUE(file.open("Probe", "wb", File::kProg));
    EXPECT_EQ(file.write("12345", 1, 5), 5u);
    file.close();
    EXPECT_EQ(published(file), (std::vector<uint8_t>{'1', '2', '3', '4', '5'}));

    File reader;
    ASSERT_TRUE(reader.open("Probe", "rb", File::kProg));
    EXPECT_EQ(reader.getSize(), 5u);
    // The buffer has six zeroed bytes for five characters, so the text stays terminated for the
    // string comparison.
    char text[6] = {};
    EXPECT_EQ(reader.read(text, 1, 5), 5u);
    EXPECT_STREQ(text, "12345");
    // The failing open differs from the stored name in the case of its first letter alone.
    EXPECT_FALSE(reader.open("probe", "rb", File::kProg));  // Names compare exactly.

    // Opening for writing drops the old file at once; writing nothing leaves the name absent.
    ASSERT_TRUE(file.open("Probe", "w", File::kProg));
    file.close();
    EXPECT_FALSE(reader.open("Probe", "rb", File::kProg));

    // Stores the name once more, so that the first remove has something to take away and the
    // second has not.
    ASSERT_TRUE(file.open("Probe", "w", File::kProg));
    file.write("ab", 1, 2);
    file.close();
    EXPECT_TRUE(File::remove("Probe", File::kProg));
    EXPECT_FALSE(File::remove("Probe", File::kProg));
    FileNameList list;
    EXPECT_FALSE(File::listFiles("*", list, File::kProg));
}

TEST(ProgFile, aFileReplacedWhileOpenStaysReadable)
{
    File writer;
    ASSERT_TRUE(writer.open("Shared", "w", File::kProg));
    writer.write("old!", 1, 4);
    writer.close();

    File reader;
    ASSERT_TRUE(reader.open("Shared", "rb", File::kProg));
    // The reader is already open when the name is taken over. It must keep its own hold on the old
    // bytes, or the read below would see "new" or freed memory.
    ASSERT_TRUE(writer.open("Shared", "w", File::kProg));
    writer.write("new", 1, 3);
    writer.close();
    char text[5] = {};
    EXPECT_EQ(reader.read(text, 1, 4), 4u);
    EXPECT_STREQ(text, "old!");
    // Program files outlive the File objects that wrote them, so the name is removed to keep it
    // from later tests in the same process.
    File::remove("Shared", File::kProg);
}

TEST(SerialFile, modeDecidesWhichDirectionAnswers)
{
    struct Case {
        const char* mode;
        bool readable;
        bool writable;
    };
    // A plus opens both directions, whatever letter precedes it. Without a plus, "r" reads and "w"
    // or "a" writes, while "x" allows neither although the open itself succeeds.
    const Case cases[] = {
        {"r", true, false}, {"rb", true, false}, {"w", false, true},  {"a", false, true},
        {"r+", true, true}, {"x+", true, true},  {"x", false, false},
    };
    char byte = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        File file;
        ASSERT_TRUE(file.open("COM1", c.mode, File::kSerial));
        EXPECT_EQ(file.read(&byte, 1, 1), c.readable ? 1u : 0u);
        EXPECT_EQ(file.write(&byte, 1, 1), c.writable ? 1u : 0u);
        // A null buffer or an item size of zero moves nothing, even in a direction that the mode
        // allows.
        EXPECT_EQ(file.read(nullptr, 1, 1), 0u);
        EXPECT_EQ(file.write(&byte, 0, 1), 0u);
        file.close();
        // After close the direction is gone too, so a mode that was readable a moment ago now
        // answers 0.
        EXPECT_EQ(file.read(&byte, 1, 1), 0u);
    }
}

TEST(FileFrontEnd, unknownTypeOrNoBackEndFailsEverything)
{
    File file;
    char buffer[4] = {};
    // A File that was never opened has no back end to ask; its calls must answer with 0 or false
    // instead of following a null pointer.
    EXPECT_EQ(file.read(buffer, 1, 4), 0u);
    EXPECT_FALSE(file.readLine(buffer, sizeof buffer));
    // These numbers name no back end. The static listFiles and remove choose by type on their own,
    // so they are checked along with open.
    for (int32_t type : {-1, 5, 7}) {
        EXPECT_FALSE(file.open("x", "rb", type));
        EXPECT_EQ(file.read(buffer, 1, 4), 0u);
        EXPECT_EQ(file.write(buffer, 1, 4), 0u);
        EXPECT_EQ(file.getData(), nullptr);
        FileNameList list;
        EXPECT_FALSE(File::listFiles("*", list, type));
        EXPECT_FALSE(File::remove("x", type));
    }
}

// A stored string is a 4-byte count, low byte first, followed by 2-byte characters, also low byte
// first. The count includes the closing zero, so an empty string has count 1 and takes six bytes.
TEST(FileStrings, emptyStringHasItsGoldenBytesAndTextsRoundTrip)
{
    File file;
    ASSERT_TRUE(file.open("s", "wb", File::kHeap));
    ASSERT_TRUE(file.writeString(String()));
    file.close();
    EXPECT_EQ(published(file), (std::vector<uint8_t>{1, 0, 0, 0, 0, 0}));

    const String::Char wide[] = {'A', 0x20AC, 0x4E2D, 0};
    ASSERT_TRUE(file.open("s", "wb", File::kHeap));
    ASSERT_TRUE(file.writeString(String(wide)));
    ASSERT_TRUE(file.writeString(String("tail")));
    file.close();
    std::vector<uint8_t> bytes = published(file);
    // Three characters and the closing zero make count 4, so the first string takes 4 + 4 * 2 = 12
    // bytes; 0x20AC is stored as AC 20. The second string follows without a gap.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12),
              (std::vector<uint8_t>{4, 0, 0, 0, 'A', 0, 0xAC, 0x20, 0x2D, 0x4E, 0, 0}));

    ASSERT_TRUE(file.open("s", "rb", File::kHeap, bytes.data(), uint32_t(bytes.size())));
    String first, second;
    ASSERT_TRUE(file.readString(first));
    ASSERT_TRUE(file.readString(second));
    EXPECT_TRUE(first == String(wide));
    EXPECT_TRUE(second == "tail");
    // Both strings are used up, so the read fails and must leave the text from the last success in
    // place.
    EXPECT_FALSE(file.readString(second));
    EXPECT_TRUE(second == "tail");
}

TEST(FileStrings, damagedStringsAreRefusedAndLeaveTheTextAlone)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The rows fail at different points: two of the four count bytes are there; count 3 needs six
    // character bytes but three follow; and the largest 32-bit count has a single character behind
    // it, so a length must be checked against the data before it is used.
    const Case cases[] = {
        {"count cut short", {3, 0}},
        {"characters cut short", {3, 0, 0, 0, 'a', 0, 'b'}},
        {"count far beyond the data", {0xFF, 0xFF, 0xFF, 0xFF, 'a', 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        File file;
        ASSERT_TRUE(file.open("s", "rb", File::kHeap, c.bytes.data(), uint32_t(c.bytes.size())));
        String text("kept");
        EXPECT_FALSE(file.readString(text));
        EXPECT_TRUE(text == "kept");
    }
    // A zero inside the characters ends the text.
    const std::vector<uint8_t> inner = {3, 0, 0, 0, 'a', 0, 0, 0, 'b', 0};
    File file;
    ASSERT_TRUE(file.open("s", "rb", File::kHeap, inner.data(), uint32_t(inner.size())));
    String text;
    ASSERT_TRUE(file.readString(text));
    EXPECT_TRUE(text == "a");
}

TEST_F(HostFileTest, readLineSplitsMixedLineEndsAndLongLines)
{
    struct Case {
        const char* name;
        std::string content;
        uint32_t bufferSize;
        std::vector<std::string> lines;  // Then the end of the file gives empty lines.
    };
    // A run of line-end characters acts as one end, so blank lines are not returned: "AB", CR LF,
    // CR LF, "C" gives two lines. A buffer of 3 holds two characters and the closing zero, which
    // splits "ABCDE" into "AB", "CD" and "E". The zero-byte row passes its length of 5, since the
    // literal would otherwise stop at the zero.
    const Case cases[] = {
        {"CR LF pairs", "AB\r\n\r\nC", 16, {"AB", "C"}},
        {"long line continues", "ABCDE\n", 3, {"AB", "CD", "E"}},
        {"lone CR and LF", "x\ry\n\nz\r\n", 16, {"x", "y", "z"}},
        {"LF CR order", "one\n\rtwo", 16, {"one", "two"}},
        {"zero byte ends the line", std::string("ab\0cd", 5), 16, {"ab", "cd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(mUsb.file("lines.txt"), std::vector<uint8_t>(c.content.begin(), c.content.end()));
        File file;
        ASSERT_TRUE(file.open("lines.txt", "rb", File::kUsb));
        std::vector<char> buffer(c.bufferSize);
        for (const std::string& expected : c.lines) {
            ASSERT_TRUE(file.readLine(buffer.data(), c.bufferSize));
            EXPECT_EQ(std::string(buffer.data()), expected);
        }
        // The end of the file is not a failure: readLine still returns true and gives an empty
        // line, so a loop on the return value alone would not stop here.
        ASSERT_TRUE(file.readLine(buffer.data(), c.bufferSize));
        EXPECT_EQ(std::string(buffer.data()), "");
    }
}

// Whether a file's last line has its end: a cut inside the last line or between its CR and LF
// leaves it without one; the read starts again at the first byte.
TEST_F(HostFileTest, lastLineEndedTellsAFileCutInsideItsLastLine)
{
    struct Case {
        const char* name;
        std::string content;
        bool ended;
    };
    // The last byte alone does not decide. A final CR ends the line in "ab\rcd\r", where the
    // earlier line also ends in CR, but counts as a cut in "ab\r\ncd\r", where the earlier line
    // ends in CR LF.
    const Case cases[] = {
        {"LF", "ab\ncd\n", true},        {"CR LF", "ab\r\ncd\r\n", true},
        {"CR alone", "ab\rcd\r", true},  {"CR LF and LF", "ab\r\ncd\n", true},
        {"cut inside", "ab\ncd", false}, {"cut between CR and LF", "ab\r\ncd\r", false},
        {"one line cut", "abc", false},  {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(mUsb.file("lines.txt"), std::vector<uint8_t>(c.content.begin(), c.content.end()));
        File file;
        ASSERT_TRUE(file.open("lines.txt", "rb", File::kUsb));
        EXPECT_EQ(file.lastLineEnded(), c.ended);
        // Starts as zero because the empty file reads nothing, and the comparison below then
        // expects the untouched value.
        char first = 0;
        EXPECT_EQ(file.read(&first, 1, 1), c.content.empty() ? 0u : 1u);
        EXPECT_EQ(first, c.content.empty() ? '\0' : c.content[0]);
    }
}

TEST(MemoryFile, readLineWorksOverABuffer)
{
    const std::string text = "AB\r\nCD";
    File file;
    // The size leaves out the closing zero of the string, so "CD" is ended by the end of the data.
    ASSERT_TRUE(file.open("mem", "r", File::kHeap, text.data(), uint32_t(text.size())));
    char line[8];
    ASSERT_TRUE(file.readLine(line, sizeof line));
    EXPECT_STREQ(line, "AB");
    ASSERT_TRUE(file.readLine(line, sizeof line));
    EXPECT_STREQ(line, "CD");
    // With no room even for the closing zero, readLine returns false.
    EXPECT_FALSE(file.readLine(line, 0));
}

TEST_F(HostFileTest, bareNamesLiveInTheDriveFolderAndOtherNamesAreRefused)
{
    File file;
    ASSERT_TRUE(file.open("report.txt", "wb", File::kUsb));
    EXPECT_EQ(file.write("hello", 1, 5), 5u);
    EXPECT_EQ(file.backEnd()->tell(), 5);
    file.close();
    EXPECT_EQ(readBytes(mUsb.file("report.txt")), (std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}));
    EXPECT_EQ(fileSize(mUsb.file("report.txt").c_str()), 5u);
    // The flag selects how the name is taken: true looks for a bare name in the drive folder,
    // false uses the path as given.
    EXPECT_TRUE(fileExists("report.txt", true));
    EXPECT_FALSE(fileExists("report.txt", false));  // Used unchanged: not in the working folder.
    EXPECT_TRUE(fileExists(mUsb.file("report.txt").c_str(), false));

    // Refusal goes by the form of the name, for reading and writing alike: either kind of slash,
    // the parent folder, an absolute path and the empty name.
    for (const char* name : {"../report.txt", "sub/report.txt", "sub\\report.txt", "..", "/etc/passwd", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(file.open(name, "rb", File::kUsb));
        EXPECT_FALSE(file.open(name, "wb", File::kUsb));
        EXPECT_FALSE(fileExists(name, true));
    }
    EXPECT_FALSE(file.open(nullptr, "rb", File::kUsb));
    EXPECT_FALSE(file.open("missing.txt", "rb", File::kUsb));
    // File::remove does not serve the drive. The file is still there, as the successful fileRemove
    // below shows.
    EXPECT_FALSE(File::remove("report.txt", File::kUsb));

    EXPECT_TRUE(fileRemove(mUsb.file("report.txt").c_str()));
    EXPECT_FALSE(fileRemove(mUsb.file("report.txt").c_str()));
    // A missing file and a null path both give size 0, so the size cannot tell whether a file
    // exists.
    EXPECT_EQ(fileSize(mUsb.file("report.txt").c_str()), 0u);
    EXPECT_EQ(fileSize(nullptr), 0u);
}

TEST_F(HostFileTest, hostFilesSeekAndTell)
{
    writeBytes(mUsb.file("data.bin"), {10, 20, 30, 40});
    File file;
    ASSERT_TRUE(file.open("data.bin", "rb", File::kUsb));
    FileIoBase& io = *file.backEnd();
    uint8_t byte = 0;
    // The second argument is the origin: 0 the start, 1 the current position, 2 the end. One back
    // from the end of four bytes is offset 3, the 40; one from the start and one further is offset
    // 2, the 30. Origin 3 is refused.
    EXPECT_TRUE(io.seek(-1, 2));
    EXPECT_EQ(file.read(&byte, 1, 1), 1u);
    EXPECT_EQ(byte, 40);
    EXPECT_TRUE(io.seek(1, 0));
    EXPECT_TRUE(io.seek(1, 1));
    EXPECT_EQ(io.tell(), 2);
    EXPECT_EQ(file.read(&byte, 1, 1), 1u);
    EXPECT_EQ(byte, 30);
    EXPECT_FALSE(io.seek(0, 3));
    EXPECT_EQ(file.read(nullptr, 1, 1), 0u);
    EXPECT_EQ(file.read(&byte, 0, 1), 0u);
}

TEST_F(HostFileTest, listingMatchesThePatternInNameOrder)
{
    for (const char* name : {"b.prg", "a.prg", "notes.txt", "C.PRG"})
        writeBytes(mUsb.file(name), {1});
    ASSERT_TRUE(std::filesystem::create_directory(mUsb.file("old.prg")));
    FileNameList list;
    // An entry put in beforehand shows that listFiles appends and does not empty the caller's
    // list.
    CountPtr<String> held(new String("kept"));
    list.append(held);
    ASSERT_TRUE(File::listFiles("*.prg", list, File::kUsb));
    // Matching ignores case, so "C.PRG" fits "*.prg", but sorting does not: capitals come before
    // small letters. The directory "old.prg" is listed like a file.
    EXPECT_EQ(names(list), (std::vector<std::string>{"kept", "C.PRG", "a.prg", "b.prg", "old.prg"}));
    EXPECT_FALSE(File::listFiles("sub/*.prg", list, File::kUsb));
}

namespace {

// Finds names with ".tmp" anywhere in them. Directory order is unspecified, so callers compare a
// count or a single name.
std::vector<std::string> temporariesIn(const std::string& folder)
{
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".tmp") != std::string::npos)
            found.push_back(name);
    }
    return found;
}

// Set in the forked child, whose memory is its own, so the parent's copy does not change.
platform::AtomicWriteStep gKillAt;

void killAtStep(platform::AtomicWriteStep step)
{
    // SIGKILL cannot be caught, so no destructor or exit handler gets to tidy the folder; the save
    // stops as it would in a power cut.
    if (step == gKillAt)
        ::kill(::getpid(), SIGKILL);
}

// A save of name by a child process that is killed at the step; its exit status.
int killedSave(const char* name, const std::vector<uint8_t>& bytes, platform::AtomicWriteStep at)
{
    // The hook is installed after the fork, in the child, so the parent's own saves run through
    // undisturbed.
    const pid_t child = fork();
    if (child == 0) {
        gKillAt = at;
        platform::setAtomicWriteStepHook(killAtStep);
        writeUsbFile(name, bytes.data(), uint32_t(bytes.size()));
        // Reached if the hook never fired; the caller then sees a normal exit and fails its signal
        // check. _exit skips the exit handlers and buffered output inherited from the test
        // process.
        _exit(0);
    }
    int status = 0;
    // Waiting also reaps the child, so its process is fully gone before the caller sweeps the
    // folder.
    waitpid(child, &status, 0);
    return status;
}

}  // namespace

// A power cut at each step of a drive save (after the temporary's open, half way, before the
// rename, after it) leaves the stored file whole, old or new, and its temporary goes at the next
// start or at the next save of any file; a temporary whose save still runs stays.
TEST_F(HostFileTest, aSaveKilledAtAnyStepLeavesNoTemporaryAfterTheNextStartOrSave)
{
    using Step = platform::AtomicWriteStep;
    // The two contents differ in both length and byte value, so a cut or mixed file equals
    // neither.
    const std::vector<uint8_t> before(3000, 0x11);
    const std::vector<uint8_t> after(5000, 0x22);
    struct Case {
        Step at;
        // Tells the two outcomes apart: before the rename the old content stays beside one
        // temporary, after it the new content is in place and no temporary is left.
        bool renamed;
    } cases[] = {
        {Step::kOpened, false}, {Step::kHalfWritten, false}, {Step::kBeforeRename, false}, {Step::kRenamed, true}};
    for (const Case& c : cases) {
        for (bool nextIsStart : {true, false}) {
            SCOPED_TRACE(std::to_string(int(c.at)) + (nextIsStart ? " start" : " save"));
            // Puts the old content back for each round, since a round killed after the rename
            // leaves the new one.
            ASSERT_TRUE(writeUsbFile("Part.prg", before.data(), uint32_t(before.size())));
            const int status = killedSave("Part.prg", after, c.at);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            EXPECT_EQ(temporariesIn(mUsb.path()).size(), c.renamed ? 0u : 1u);
            // Both ways of sweeping are tried: the one at start, and the one that comes with
            // saving a different file.
            if (nextIsStart)
                removeStaleDriveSaves();
            else
                ASSERT_TRUE(writeUsbFile("Other.prg", before.data(), uint32_t(before.size())));
            EXPECT_TRUE(temporariesIn(mUsb.path()).empty());
            EXPECT_EQ(readBytes(mUsb.file("Part.prg")), c.renamed ? after : before);
        }
    }

    // A save held half way in another process keeps its temporary through a sweep and ends whole.
    int go[2];
    // The child reports on halfWay and waits on go, so the parent can act while the save is known
    // to be unfinished.
    int halfWay[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(halfWay), 0);
    const pid_t child = fork();
    if (child == 0) {
        // The hook is a lambda without captures; statics let it reach the pipe ends all the same.
        static int sGo;
        static int sHalfWay;
        sGo = go[0];
        sHalfWay = halfWay[1];
        platform::setAtomicWriteStepHook([](Step step) {
            char byte;
            // Writes one byte to say it is half way, then blocks until the parent answers. Exit
            // code 3 means a pipe failed, 2 that the save failed, and 0 that it finished.
            if (step == Step::kHalfWritten && (write(sHalfWay, "h", 1) != 1 || read(sGo, &byte, 1) != 1))
                _exit(3);
        });
        _exit(writeUsbFile("Held.prg", after.data(), uint32_t(after.size())) ? 0 : 2);
    }
    // A temporary's name is the target's name, ".tmp" and the process number of the saver.
    const std::string held = "Held.prg.tmp" + std::to_string(child);
    char reached = 0;
    // Blocks until the child is half way; looking at the folder earlier could miss the temporary.
    ASSERT_EQ(read(halfWay[0], &reached, 1), 1);
    ASSERT_EQ(temporariesIn(mUsb.path()), std::vector<std::string>{held});
    EXPECT_EQ(removeStaleDriveSaves(), 0);
    // A save of another file sweeps as well, and must also spare the temporary of the running
    // child.
    ASSERT_TRUE(writeUsbFile("Other.prg", before.data(), uint32_t(before.size())));
    EXPECT_EQ(temporariesIn(mUsb.path()), std::vector<std::string>{held});
    // Releases the child, which completes its save and exits; the wait below must come before the
    // file is compared.
    ASSERT_EQ(write(go[1], "x", 1), 1);
    int status = 0;
    waitpid(child, &status, 0);
    for (int fd : {go[0], go[1], halfWay[0], halfWay[1]})
        close(fd);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(readBytes(mUsb.file("Held.prg")), after);
    EXPECT_TRUE(temporariesIn(mUsb.path()).empty());

    // A user's own file that only looks like a temporary stays.
    writeBytes(mUsb.file("notes.tmp12"), before);
    // The ending has the same shape as in the child's temporary above, ".tmp" and a number, yet
    // the sweep must count nothing and leave the bytes alone.
    EXPECT_EQ(removeStaleDriveSaves(), 0);
    EXPECT_EQ(readBytes(mUsb.file("notes.tmp12")), before);
}
