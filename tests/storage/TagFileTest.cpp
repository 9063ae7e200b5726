/*
 * Checks two text formats by running small documents through an in-memory back end: tagged
 * elements, written and read by TagFile, and sectioned key tables, parsed by TextTable. The same
 * TagFile calls serve both directions, so one sequence of openTag, value and closeTag can write a
 * text and then read it back in the same order. Failure is a state of the TagFile, asked for
 * through isOk after the calls. Table lookups go from section to group to entry and report success
 * per call. One test takes the tag path through host files instead of memory.
 */
#include "storage/TagFile.h"
#include "storage/File.h"
#include "storage/FileIoMemory.h"
#include "storage/TextTable.h"

#include "StorageTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

// Runs body against a writing TagFile and returns the text it produced. The state is sampled after
// body and before close, and the bytes are copied out after close but while io still exists, since
// the buffer belongs to it.
std::string writeTags(bool newline, const std::function<void(TagFile&)>& body, bool* ok = nullptr)
{
    FileIoHeap io;
    EXPECT_TRUE(io.open("tags", "w", nullptr, 0));
    TagFile tags(&io, true, newline);
    body(tags);
    if (ok != nullptr)
        *ok = tags.isOk();
    io.close();
    return std::string(reinterpret_cast<const char*>(io.getData()), io.getSize());
}

// A reader over the text; the back end lives as long as the reader.
struct TagReader {
    // mTags is built over mIo before this body opens it, so the open must come before the first
    // tag call. The members are declared in order of dependence: mTags is destroyed first, then
    // mIo, then the text.
    explicit TagReader(const std::string& text) : mText(text)
    {
        mIo.open("tags", "r", mText.data(), uint32_t(mText.size()));
    }
    std::string mText;
    FileIoHeap mIo;
    TagFile mTags{&mIo, false, false};
};

struct TableReader {
    // The table is created here and not as a plain member because it needs a back end that is
    // already open; no later call loads the text.
    explicit TableReader(const std::string& text) : mText(text)
    {
        mIo.open("table", "r", mText.data(), uint32_t(mText.size()));
        mTable = new TextTable(&mIo);
    }
    // The destructor body runs before the members are destroyed, so the table goes while its back
    // end still exists.
    ~TableReader() { delete mTable; }
    std::string mText;
    FileIoHeap mIo;
    TextTable* mTable = nullptr;
};

}  // namespace

TEST(TagFileWrite, valuesHaveTheirFixedForms)
{
    std::string count = writeTags(false, [](TagFile& t) {
        // value takes a variable, not a literal, because a reading TagFile stores its result
        // through the same argument.
        int32_t five = 5;
        t.value("Count", five);
    });
    EXPECT_EQ(count, "<Count>5</Count>\n");

    struct Case {
        double value;
        const char* text;
    };
    // Doubles carry sixteen decimals whatever their size, so 2.5 becomes 2.5000000000000000 and
    // 123456 keeps all its leading digits.
    const Case cases[] = {
        {2.5, "<D>2.5000000000000000</D>\n"},
        {0.0, "<D>0.0000000000000000</D>\n"},
        {-1.25, "<D>-1.2500000000000000</D>\n"},
        {123456.0, "<D>123456.0000000000000000</D>\n"},
    };
    for (const Case& c : cases) {
        double v = c.value;
        EXPECT_EQ(writeTags(false, [&](TagFile& t) { t.value("D", v); }), c.text);
    }

    // With newline set, a line feed follows each opening tag, even between <Enable> and its 1. The
    // closing tag ends its line with either setting.
    std::string nested = writeTags(true, [](TagFile& t) {
        t.openTag("Slec");
        int32_t on = 1;
        t.value("Enable", on);
        t.closeTag("Slec");
    });
    EXPECT_EQ(nested, "<Slec>\n<Enable>\n1</Enable>\n</Slec>\n");
}

TEST(TagFileWrite, everyFiniteValueReadsBackEqual)
{
    struct Case {
        double value;
        const char* text;  // The element's text, or null where only the round trip counts.
    };
    // Sixteen decimals are not enough for some of these: 0.1 + 0.2 would shrink to
    // 0.3000000000000000, a different double, so it gets a seventeenth digit. The text of -0.0 is
    // pinned because -0.0 == 0.0, so the comparison after reading would not notice a lost sign.
    const Case cases[] = {
        {1e47, "<D>             1e+47</D>\n"},
        {-1.7976931348623157e308, nullptr},
        {0.1 + 0.2, "<D>0.30000000000000004</D>\n"},
        {5e-324, nullptr},
        {1e-17, nullptr},
        {123456.789, nullptr},
        {-0.0, "<D>-0.0000000000000000</D>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        double v = c.value;
        bool ok = false;
        std::string text = writeTags(
            false, [&](TagFile& t) { t.value("D", v); }, &ok);
        ASSERT_TRUE(ok);
        if (c.text != nullptr) {
            EXPECT_EQ(text, c.text);
        }
        TagReader reader(text);
        // Starts at a value that is in none of the cases, so a read that stores nothing cannot
        // pass.
        double back = 7;
        reader.mTags.value("D", back);
        EXPECT_TRUE(reader.mTags.isOk());
        EXPECT_EQ(back, c.value);
    }
    // Infinity neither writes nor reads.
    double inf = HUGE_VAL;
    bool ok = true;
    writeTags(
        false, [&](TagFile& t) { t.value("D", inf); }, &ok);
    EXPECT_FALSE(ok);
    TagReader reader("<D>inf</D>\n");
    double back = 7;
    reader.mTags.value("D", back);
    EXPECT_FALSE(reader.mTags.isOk());
}

TEST(TagFileRead, anIntegerReadsBackAndLeavesThePositionAfterTheLineFeed)
{
    TagReader reader("<Count>5</Count>\n<Next>");
    int32_t value = 0;
    reader.mTags.value("Count", value);
    EXPECT_TRUE(reader.mTags.isOk());
    EXPECT_EQ(value, 5);
    // 17 is 7 for <Count>, 1 for the digit, 8 for </Count> and 1 for the line feed; <Next> stays
    // unread.
    EXPECT_EQ(reader.mTags.position(), 17u);
}

TEST(TagFileRead, nestedTablesRoundTripWithEitherNewlineSetting)
{
    // Only the writer's setting changes. TagReader always passes false, so the reader has to
    // accept line feeds after opening tags without being told of them.
    for (bool newline : {false, true}) {
        SCOPED_TRACE(newline);
        auto body = [](TagFile& t, int32_t& enable, long& count, double& offset, double& tiny) {
            t.openTag("Slec");
            t.openTag("X");
            t.value("Enable", enable);
            t.value("Count", count);
            t.value("Offset", offset);
            t.value("Tiny", tiny);
            t.closeTag("X");
            t.closeTag("Slec");
        };
        int32_t enable = 1;
        long count = -42;
        // The offset has exactly sixteen decimals and fits the fixed form, while 1e-17 would
        // become all zeros in it.
        double offset = -0.0123456789012345, tiny = 1e-17;
        bool ok = false;
        std::string text = writeTags(
            newline, [&](TagFile& t) { body(t, enable, count, offset, tiny); }, &ok);
        ASSERT_TRUE(ok);
        TagReader reader(text);
        int32_t enableBack = 0;
        long countBack = 0;
        double offsetBack = 0, tinyBack = 5;
        body(reader.mTags, enableBack, countBack, offsetBack, tinyBack);
        EXPECT_TRUE(reader.mTags.isOk());
        EXPECT_EQ(enableBack, 1);
        EXPECT_EQ(countBack, -42);
        EXPECT_DOUBLE_EQ(offsetBack, offset);
        EXPECT_EQ(tinyBack, tiny);  // Too small for sixteen decimals: written in its shortest form.
    }
}

TEST_F(UnitFolderTest, tagFilesRoundTripThroughHostFiles)
{
    TempDir usb;
    const char* old = std::getenv("TARVO_USB");
    std::string oldUsb = old != nullptr ? old : "";
    // File::kUsb files are looked for under this folder, which is separate from the fixture's home
    // folder.
    setenv("TARVO_USB", usb.path().c_str(), 1);
    File out;
    ASSERT_TRUE(out.open("slec.xml", "w", File::kUsb));
    TagFile writer(out.backEnd(), true, false);
    double value = 3.75;
    writer.openTag("Slec");
    writer.value("V", value);
    writer.closeTag("Slec");
    EXPECT_TRUE(writer.isOk());
    // Closed before the second File opens the same name, so that the reader sees the complete
    // text.
    out.close();
    EXPECT_TRUE(fileExists("slec.xml", true));

    File in;
    ASSERT_TRUE(in.open("slec.xml", "r", File::kUsb));
    TagFile reader(in.backEnd(), false, false);
    double back = 0;
    reader.openTag("Slec");
    reader.value("V", back);
    reader.closeTag("Slec");
    EXPECT_TRUE(reader.isOk());
    EXPECT_EQ(back, 3.75);
    setenv("TARVO_USB", oldUsb.c_str(), 1);
}

TEST(TagFileRead, toleratesLineEndsAndAttributes)
{
    // The > inside the quoted '1>2' must not end the tag. Carriage returns are skipped along with
    // line feeds, as is the blank line before <B>.
    TagReader reader("<Slec version='1>2' x=\"y\">\r\n<A>7</A>\r\n</Slec>\n\r\n<B>");
    int32_t a = 0;
    reader.mTags.openTag("Slec");
    reader.mTags.value("A", a);
    reader.mTags.closeTag("Slec");
    EXPECT_TRUE(reader.mTags.isOk());
    EXPECT_EQ(a, 7);
    reader.mTags.openTag("B");
    EXPECT_TRUE(reader.mTags.isOk());
}

TEST(TagFileRead, doubleTextsThatAreNotNumbers)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // Any spelling of nan reads as 0.0 without failing, whereas abc fails and still overwrites the
    // 9.0 with 0.0. Leading blanks have to be accepted because the writer pads large values such
    // as 1e47 with them.
    const Case cases[] = {
        {"<D>nan</D>\n", true, 0.0},  {"<D>-nan</D>\n", true, 0.0},      {"<D>NAN</D>\n", true, 0.0},
        {"<D>abc</D>\n", false, 0.0}, {"<D> 1.5e3</D>\n", true, 1500.0}, {"<D>+2.0</D>\n", true, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TagReader reader(c.text);
        double value = 9.0;
        reader.mTags.value("D", value);
        EXPECT_EQ(reader.mTags.isOk(), c.ok);
        EXPECT_EQ(value, c.value);
    }
}

TEST(TagFileRead, anythingOutOfPlaceFailsTheWholePass)
{
    struct Case {
        const char* name;
        const char* text;
    };
    // Every text is read as an integer element named Enable. 4294967296 is 2 to the power 32, one
    // more than even an unsigned 32-bit value can hold.
    const Case cases[] = {
        {"other tag", "<Offset>1</Offset>\n"},
        {"empty file", ""},
        {"tag cut short", "<Ena"},
        {"no end of tag", "<Enable attr"},
        {"not an integer", "<Enable>x</Enable>\n"},
        {"integer beyond 32 bits", "<Enable>4294967296</Enable>\n"},
        {"wrong closing tag", "<Enable>1</Enablx>\n"},
        {"closing tag cut short", "<Enable>1</Ena"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TagReader reader(c.text);
        int32_t value = 3;
        reader.mTags.value("Enable", value);
        EXPECT_FALSE(reader.mTags.isOk());
    }

    // Once failed, nothing more is read or written.
    TagReader reader("<Offset>1</Offset>\n<Enable>2</Enable>\n");
    int32_t value = 3;
    reader.mTags.value("Enable", value);
    uint32_t stuck = reader.mTags.position();
    // Offset is the tag at the start of the text, so this call would succeed if the failed one had
    // rewound and cleared the state. Value and position both have to stay as they were.
    reader.mTags.value("Offset", value);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(reader.mTags.position(), stuck);

    bool ok = true;
    std::string written = writeTags(
        false,
        [](TagFile& t) {
            t.openTag("A");
            // A null name puts the writer into the failed state, so the B element after it leaves
            // no trace and the text ends at <A>.
            t.openTag(nullptr);
            int32_t v = 1;
            t.value("B", v);
        },
        &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(written, "<A>");
}

TEST(TextTable, typedEntriesAreFoundByCaseFreeNames)
{
    // XOn occurs three times with the values 1, 2 and 3, so a lookup that strays into another
    // group or section shows up as a wrong number.
    TableReader reader("{SlecTemp}\n[Misc]\nXOn=(LONG4)1\nScale=(dbl8)0.5\nLabel=(STR)12.5 mm\nPlain=7\n"
                       "Empty=(LONG4)\n[Other]\nXOn=(LONG4)2\n{Second}\n[Misc]\nXOn=(LONG4)3\n");
    const TextTable& table = *reader.mTable;
    const TextTable::Section* section = table.findSection("slectemp");
    ASSERT_NE(section, nullptr);
    const TextTable::Group* misc = table.findGroup(section, "MISC");
    ASSERT_NE(misc, nullptr);

    int32_t number = 0;
    double real = 0;
    for (const char* key : {"XOn", "xon", "XON"}) {
        EXPECT_TRUE(table.getLong(misc, key, number));
        EXPECT_EQ(number, 1);
        // The declared type decides which getter works: LONG4 refuses getDouble and DBL8 refuses
        // getLong. STR serves both, converting the leading number, so "12.5 mm" gives 12 or 12.5.
        EXPECT_FALSE(table.getDouble(misc, key, real));
    }
    EXPECT_TRUE(table.getDouble(misc, "Scale", real));
    EXPECT_EQ(real, 0.5);
    EXPECT_FALSE(table.getLong(misc, "Scale", number));
    EXPECT_TRUE(table.getLong(misc, "Label", number));
    EXPECT_EQ(number, 12);
    EXPECT_TRUE(table.getDouble(misc, "Label", real));
    EXPECT_EQ(real, 12.5);
    EXPECT_FALSE(table.getLong(misc, "Plain", number));  // No type given.
    EXPECT_FALSE(table.getLong(misc, "Empty", number));
    EXPECT_FALSE(table.getLong(misc, "Missing", number));

    EXPECT_TRUE(table.getLong(table.findGroup(section, "Other"), "XOn", number));
    EXPECT_EQ(number, 2);
    // Lookups can be nested without checks in between, because a null section yields a null group
    // and a null group yields false, as asserted below.
    EXPECT_TRUE(table.getLong(table.findGroup(table.findSection("Second"), "Misc"), "XOn", number));
    EXPECT_EQ(number, 3);

    EXPECT_EQ(table.findSection(""), nullptr);
    EXPECT_EQ(table.findSection("Slec"), nullptr);  // Same length required.
    EXPECT_EQ(table.findSection("SlecTempX"), nullptr);
    EXPECT_EQ(table.findGroup(nullptr, "Misc"), nullptr);
    EXPECT_FALSE(table.getLong(nullptr, "XOn", number));

    // Entries in file order.
    std::string keys;
    // Plain and Empty are in the list even though getLong refuses them: an entry is kept whether
    // or not its value can be used.
    for (const TextTable::Entry* e = misc->mEntries; e != nullptr; e = e->mNext)
        keys += std::string(e->mKey) + ",";
    EXPECT_EQ(keys, "XOn,Scale,Label,Plain,Empty,");
}

TEST(TextTable, grammarCornerCases)
{
    struct Case {
        const char* name;
        const char* text;
        const char* key;
        bool found;
        int32_t value;
    };
    // A key runs up to its = sign and line ends drop out of it, which is how stray and Key become
    // strayKey. In the first-entry case the search stops at the DBL8 entry, whose type then
    // refuses getLong; the later LONG4 entry is not tried. The last literal is split after \x7F
    // because the e of "ey" would otherwise be read as another hex digit.
    const Case cases[] = {
        {"space before = stays in the key", "{S}[G]\nKey =(LONG4)4\n", "Key", false, 0},
        {"space before = found with it", "{S}[G]\nKey =(LONG4)4\n", "Key ", true, 4},
        {"last line without its end", "{S}[G]\nKey=(LONG4)4", "Key", false, 0},
        {"word without = joins the next key", "{S}[G]\nstray\nKey=(LONG4)4\n", "strayKey", true, 4},
        {"comment between entries", "{S}[G]\n(Key was 9 before)\nKey=(LONG4)4\n", "Key", true, 4},
        {"entries before a group are dropped", "{S}\nKey=(LONG4)9\n[G]\n", "Key", false, 0},
        {"first entry of a key decides", "{S}[G]\nKey=(DBL8)1\nKey=(LONG4)4\n", "Key", false, 0},
        {"value keeps spaces, stops at line end", "{S}[G]\nKey=(STR) 42 \r\n", "Key", true, 42},
        {"non-printable bytes drop out of names",
         "{S\t}[\x01G]\nK\x7F"
         "ey=(LONG4)5\n",
         "Key", true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableReader reader(c.text);
        const TextTable& table = *reader.mTable;
        const TextTable::Group* group = table.findGroup(table.findSection("S"), "G");
        int32_t value = 0;
        EXPECT_EQ(table.getLong(group, c.key, value), c.found);
        // A failed lookup must leave the variable alone, so the cases that are not found expect
        // the initial 0.
        EXPECT_EQ(value, c.value);
    }
}

TEST(TextTable, groupsBeforeASectionAndOverlongTextsAreHandledSafely)
{
    std::string longName(400, 'n');
    std::string longValue(300, '7');
    // [Lost] comes before any section and must not create one, so the long-named section is the
    // first and only one. Names and values are cut at kMaxText characters, and parsing carries on
    // behind the cut: G and its entry are still found.
    TableReader reader("[Lost]\nKey=(LONG4)1\n{" + longName + "}\n[G]\nKey=(STR)" + longValue + "\n");
    const TextTable& table = *reader.mTable;
    ASSERT_NE(table.firstSection(), nullptr);
    EXPECT_EQ(table.firstSection()->mNext, nullptr);
    EXPECT_EQ(std::string(table.firstSection()->mName), longName.substr(0, TextTable::kMaxText));
    const TextTable::Group* group = table.findGroup(table.firstSection(), "G");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(std::string(group->mEntries->mValue), longValue.substr(0, TextTable::kMaxText));
    // Type words match in any case but only as a whole, so LONG without its 4 is no type.
    EXPECT_EQ(TextTable::typeOf("long4"), TextTable::kLong4);
    EXPECT_EQ(TextTable::typeOf("LONG"), TextTable::kNone);
}
