/*
 * Checks the font files compiled into the program and the stdio-like calls that read them. The
 * embedded list supplies the expected bytes and sizes, which are compared with the build folder's
 * copies and with what opening, seeking and reading through a handle gives. Open files occupy
 * slots shared by the whole process, so the fixture empties them around each test. Close and seek
 * answer 0 for success and 1 for refusal, while read answers the number of whole elements copied.
 */
#include "graphicsapi/core/RomFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

class RomFileTest : public ::testing::Test {
protected:
    void SetUp() override { romFileReset(); }
    void TearDown() override { romFileReset(); }

    // Walks the list up to the entry whose name is null. An unknown name records a failure and
    // yields an empty entry instead of a null pointer, so callers can use the reference without a
    // check of their own.
    static const RomFile& file(const char* name)
    {
        for (const RomFile* f = romFileList(); f->name; ++f) {
            if (std::strcmp(f->name, name) == 0)
                return *f;
        }
        ADD_FAILURE() << "no embedded file " << name;
        static const RomFile none{nullptr, 0, nullptr};
        return none;
    }
};

// The environment variable takes precedence over the folder set at compile time. A file that
// cannot be opened gives an empty vector, which the caller's size comparison then reports.
std::vector<unsigned char> readBuildFile(const std::string& name)
{
    const char* build = std::getenv("TARVO_BUILD_DIR");
    std::ifstream in(std::string(build ? build : FONT_TEST_BUILD_DIR) + "/assets/fonts/" + name, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

TEST_F(RomFileTest, listHoldsTheFiveGeneratedFontsByteForByte)
{
    std::set<std::string> names;
    for (const RomFile* f = romFileList(); f->name; ++f) {
        SCOPED_TRACE(f->name);
        names.insert(f->name);
        // Fatal on purpose: the next comparison reads four bytes and must not run on a shorter
        // file.
        ASSERT_GT(f->size, 12);
        // A TrueType outline font starts with the sfnt version 1.0.
        EXPECT_EQ(0, std::memcmp(f->data, "\x00\x01\x00\x00", 4));
        std::vector<unsigned char> onDisk = readBuildFile(f->name);
        // The sizes must agree before the bytes are compared, because the comparison runs over the
        // length found on disk.
        ASSERT_EQ(size_t(f->size), onDisk.size());
        EXPECT_EQ(0, std::memcmp(f->data, onDisk.data(), onDisk.size()));
    }
    EXPECT_EQ(
        (std::set<std::string>{"kvlEmbedded.ttf", "fontTix.ttf", "norsans_bold.ttf", "swissbo.ttf", "monospace.ttf"}),
        names);
}

// The position in the table is the font number that drawing code selects, so the order matters
// here, unlike in the embedded list, whose names are compared as a set.
TEST_F(RomFileTest, fontIndexTableNamesEmbeddedFilesWithTheUnicodeMap)
{
    const char* expected[kFontFileCount] = {"kvlEmbedded.ttf", "norsans_bold.ttf", "fontTix.ttf", "swissbo.ttf",
                                            "monospace.ttf"};
    for (int i = 0; i < kFontFileCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(expected[i], gFontFileTable[i].fileName);
        EXPECT_EQ(0x756E6963u, gFontFileTable[i].encoding);
        EXPECT_NE(nullptr, file(gFontFileTable[i].fileName).data);
    }
}

TEST_F(RomFileTest, openMatchesTheNameExactly)
{
    struct Case {
        const char* name;
        bool found;
    };
    // The refused names differ by case, a missing extension, a trailing space, a leading slash or
    // one extra character, so neither prefix nor case-insensitive matching would pass.
    const Case cases[] = {
        {"monospace.ttf", true},
        {"swissbo.ttf", true},
        {"MONOSPACE.TTF", false},
        {"monospace", false},
        {"monospace.ttf ", false},
        {"/monospace.ttf", false},
        {"", false},
        {"monospace.ttfx", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RomFileHandle handle = romFileOpen(c.name);
        if (c.found) {
            // With no other slot in use, the handle is the address of the file's own data. Closing
            // it again keeps the cases independent of each other.
            EXPECT_EQ(static_cast<const void*>(file(c.name).data), handle);
            EXPECT_EQ(0, romFileTell(handle));
            EXPECT_EQ(0, romFileClose(handle));
        } else {
            EXPECT_EQ(nullptr, handle);
        }
    }
    EXPECT_EQ(nullptr, romFileOpen(nullptr));
}

// Opening one file repeatedly takes a slot each time. Closing one of the sixteen makes room for
// exactly one more open, and the next fails again.
TEST_F(RomFileTest, sixteenSlotsThenOpenFailsUntilOneIsClosed)
{
    RomFileHandle handles[kRomFileSlotCount];
    for (RomFileHandle& handle : handles) {
        handle = romFileOpen("monospace.ttf");
        ASSERT_NE(nullptr, handle);
    }
    EXPECT_EQ(nullptr, romFileOpen("swissbo.ttf"));
    EXPECT_EQ(0, romFileClose(handles[3]));
    RomFileHandle again = romFileOpen("swissbo.ttf");
    EXPECT_NE(nullptr, again);
    EXPECT_EQ(nullptr, romFileOpen("swissbo.ttf"));

    // Reset happens while all slots are taken: the old handle is refused afterwards, and a new
    // open finds room.
    romFileReset();
    EXPECT_EQ(1, romFileClose(again));
    EXPECT_NE(nullptr, romFileOpen("swissbo.ttf"));
}

TEST_F(RomFileTest, handlesThatAreNotOpenAreRefused)
{
    // This address is what an open handle would equal, but nothing has opened the file yet, so the
    // calls must judge by the open slots and not by the address alone.
    const RomFile& mono = file("monospace.ttf");
    char buffer[4];
    EXPECT_EQ(1, romFileClose(nullptr));
    EXPECT_EQ(1, romFileClose(mono.data));
    EXPECT_EQ(1, romFileSeek(mono.data, 0, kRomSeekSet));
    EXPECT_EQ(0, romFileRead(buffer, 1, 4, mono.data));
    EXPECT_EQ(0, romFileTell(mono.data));

    RomFileHandle handle = romFileOpen("monospace.ttf");
    // The position is moved to 8 first, so the final tell shows that a closed handle answers 0 and
    // not its leftover position.
    ASSERT_EQ(0, romFileSeek(handle, 8, kRomSeekSet));
    EXPECT_EQ(0, romFileClose(handle));
    EXPECT_EQ(1, romFileClose(handle));
    EXPECT_EQ(0, romFileTell(handle));
}

TEST_F(RomFileTest, seekMovesWithinTheFileAndRefusesTheRest)
{
    const int32_t size = file("monospace.ttf").size;
    struct Case {
        const char* label;
        int32_t start;
        int32_t offset;
        int whence;
        int result;
        int32_t position;
    };
    // Offsets from the end are positive and subtracted from the size: 10 leads to size - 10. A
    // refused seek leaves the position at the case's start, and the size itself is still a valid
    // position.
    const Case cases[] = {
        {"set to start", 100, 0, kRomSeekSet, 0, 0},
        {"set to size", 100, size, kRomSeekSet, 0, size},
        {"set past size", 100, size + 1, kRomSeekSet, 1, 100},
        {"forward", 10, 5, kRomSeekCurrent, 0, 15},
        {"forward to size", size - 3, 3, kRomSeekCurrent, 0, size},
        {"forward past size", size - 3, 4, kRomSeekCurrent, 1, size - 3},
        {"end counts back", 100, 10, kRomSeekEnd, 0, size - 10},
        {"end with zero is the size", 100, 0, kRomSeekEnd, 0, size},
        {"end back to start", 100, size, kRomSeekEnd, 0, 0},
        {"end before start", 100, size + 1, kRomSeekEnd, 1, 100},
        {"unknown whence", 100, 0, 3, 1, 100},
        {"negative set", 100, -1, kRomSeekSet, 1, 100},
        {"negative forward", 100, -1, kRomSeekCurrent, 1, 100},
    };
    RomFileHandle handle = romFileOpen("monospace.ttf");
    ASSERT_NE(nullptr, handle);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_EQ(0, romFileSeek(handle, c.start, kRomSeekSet));
        EXPECT_EQ(c.result, romFileSeek(handle, c.offset, c.whence));
        EXPECT_EQ(c.position, romFileTell(handle));
    }
}

TEST_F(RomFileTest, readCopiesWholeElementsAndAdvancesPastThem)
{
    const RomFile& mono = file("monospace.ttf");
    RomFileHandle handle = romFileOpen("monospace.ttf");
    ASSERT_NE(nullptr, handle);
    unsigned char buffer[32];

    EXPECT_EQ(16, romFileRead(buffer, 1, 16, handle));
    EXPECT_EQ(0, std::memcmp(buffer, mono.data, 16));
    EXPECT_EQ(16, romFileTell(handle));

    // Ten bytes left: two whole elements of four, the last two bytes stay unread.
    ASSERT_EQ(0, romFileSeek(handle, 10, kRomSeekEnd));
    // The filler shows where copying stopped: byte 8 must keep it after two elements of four
    // bytes.
    std::memset(buffer, 0xEE, sizeof(buffer));
    EXPECT_EQ(2, romFileRead(buffer, 4, 3, handle));
    EXPECT_EQ(0, std::memcmp(buffer, mono.data + mono.size - 10, 8));
    EXPECT_EQ(0xEE, buffer[8]);
    EXPECT_EQ(mono.size - 2, romFileTell(handle));
    // Two bytes remain, fewer than one element, so nothing is read and the position stays.
    EXPECT_EQ(0, romFileRead(buffer, 4, 1, handle));
    EXPECT_EQ(mono.size - 2, romFileTell(handle));

    ASSERT_EQ(0, romFileSeek(handle, 0, kRomSeekEnd));
    EXPECT_EQ(0, romFileRead(buffer, 1, 1, handle));
    EXPECT_EQ(0, romFileRead(nullptr, 1, 1, handle));
    EXPECT_EQ(0, romFileRead(buffer, 0, 4, handle));
}

}  // namespace
