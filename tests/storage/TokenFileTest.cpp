/*
 * Checks that a token stream written by TokenFile reads back the same, and how reading reacts to
 * missing names, wrong sizes and damaged bytes. Streams come either from writeStream, which runs a
 * test body against an in-memory file, or byte by byte from the add helpers, which pins the layout
 * apart from the writer. load opens the bytes for reading, and the tests fetch values by name
 * while a LogCapture holds the messages. Reading uses tokens up and a TokenScope enters and leaves
 * lists, so the order of reads and the end of scopes matter.
 */
#include "storage/TokenFile.h"

#include "containers/MemoryAllocator.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Writes a stream into the memory-buffer back end and hands back its bytes.
Bytes writeStream(const std::function<void(TokenFile&)>& body)
{
    // The bytes are copied out after the close but before file goes out of scope. Scopes opened in
    // body have to end with it, as their end markers belong to the stream.
    TokenFile file;
    EXPECT_TRUE(file.open("stream", "wb", File::kHeap));
    body(file);
    file.close();
    return Bytes(file.getData(), file.getData() + file.getSize());
}

bool load(TokenFile& file, const Bytes& bytes)
{
    return file.open("stream", "rb", File::kHeap, bytes.data(), uint32_t(bytes.size()));
}

// Builders for hand-made streams.
void add16(Bytes& b, uint16_t v)
{
    // Low byte first, so the start marker 0xFFF1 goes out as F1 FF.
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

void add32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

// Appends marker, type, name length in 16-bit units, the units and the data size. The length
// counts the closing 0, so "steps" stores 6 and its header takes 2 + 1 + 4 + 12 + 4 = 23 bytes.
// Data and the end marker 0xFFF2 are left to the caller.
void addHeader(Bytes& b, uint8_t type, const std::string& name, uint32_t size)
{
    add16(b, 0xFFF1);
    b.push_back(type);
    add32(b, uint32_t(name.size() + 1));
    // The cast to uint8_t keeps a byte such as 0xE9 from being sign-extended to 0xFFE9 where char
    // is signed.
    for (char c : name)
        add16(b, uint8_t(c));
    add16(b, 0);
    add32(b, size);
}

// A header whose name is stored as the units given, with or without a terminating 0.
void addHeaderUnits(Bytes& b, uint8_t type, const std::vector<uint16_t>& units, uint32_t size)
{
    add16(b, 0xFFF1);
    b.push_back(type);
    add32(b, uint32_t(units.size()));
    for (uint16_t u : units)
        add16(b, u);
    add32(b, size);
}

// Two calls are compared to find the blocks allocated between them. gHeap must not be null, so the
// tests that use this skip themselves first when it is.
int32_t liveAllocations()
{
    std::int32_t runs, lengths, allocations, lists;
    gHeap->getStatistics(runs, lengths, allocations, lists);
    return allocations;
}

// Appends a complete type 1 token with 4 bytes of data. With a one-letter name it is 21 bytes
// long: 15 of header, 4 of data and 2 for the end marker.
void addValue(Bytes& b, const std::string& name, uint32_t value)
{
    addHeader(b, 1, name, 4);
    add32(b, value);
    add16(b, 0xFFF2);
}

}  // namespace

TEST(TokenStreamBytes, valueAndEmptyListHaveTheirGoldenBytes)
{
    Bytes value = writeStream([](TokenFile& f) { EXPECT_TRUE(f.writeInt("steps", int32_t(3))); });
    EXPECT_EQ(value, (Bytes{0xF1, 0xFF, 0x01, 0x06, 0x00, 0x00, 0x00, 0x73, 0x00, 0x74, 0x00, 0x65, 0x00, 0x70, 0x00,
                            0x73, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0xF2, 0xFF}));

    // The scope's destructor writes the end marker as the lambda returns, so an empty list is a
    // type 11 header with size 0 followed directly by F2 FF.
    Bytes list = writeStream([](TokenFile& f) { TokenScope scope(f, "Steps"); });
    EXPECT_EQ(list, (Bytes{0xF1, 0xFF, 0x0B, 0x06, 0x00, 0x00, 0x00, 0x53, 0x00, 0x74, 0x00, 0x65, 0x00,
                           0x70, 0x00, 0x73, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF2, 0xFF}));

    Bytes text = writeStream([](TokenFile& f) { EXPECT_TRUE(f.writeString("n", String("ab"))); });
    Bytes expected;
    addHeader(expected, 10, "n", 6);
    for (uint8_t byte : std::initializer_list<uint8_t>{'a', 0, 'b', 0, 0, 0})
        expected.push_back(byte);
    add16(expected, 0xFFF2);
    EXPECT_EQ(text, expected);
}

TEST(TokenStreamValues, everyValueTypeAndNestedListsRoundTrip)
{
    const String::Char wide[] = {'M', 0x00E9, 0x4E2D, 0};
    const uint8_t raw[5] = {9, 8, 7, 6, 5};
    Bytes bytes = writeStream([&](TokenFile& f) {
        // The scopes stay open until their C++ blocks end and close innermost first, which nests
        // the end markers correctly: Feature before StepData, StepData before Steps, Steps before
        // Program.
        TokenScope program(f, "Program");
        EXPECT_TRUE(f.writeInt("flag", true));
        EXPECT_TRUE(f.writeInt("letter", 'Q'));
        EXPECT_TRUE(f.writeInt("count", int32_t(-123456)));
        EXPECT_TRUE(f.writeInt("ratio", -0.1));
        EXPECT_TRUE(f.writeString("title", String(wide)));
        EXPECT_TRUE(f.writeString("empty", String()));
        EXPECT_TRUE(f.writeProjection("proj", Projection(Projection::kZX)));
        EXPECT_TRUE(f.writePosVec("pos", PosVec(1.5, -2.25, 1e-300)));
        // A UnitVec is scaled to length 1: (0, 3, 4) has length 5 and reads back as (0, 0.6, 0.8).
        EXPECT_TRUE(f.writeUnitVec("dir", UnitVec(0.0, 3.0, 4.0)));
        EXPECT_TRUE(f.write("raw", raw, sizeof raw));
        TokenScope steps(f, "Steps");
        for (int32_t i = 0; i < 3; ++i) {
            TokenScope step(f, "StepData");
            EXPECT_TRUE(f.writeInt("index", i));
            TokenScope inner(f, "Feature");
            EXPECT_TRUE(f.writeInt("size", 10.0 * i));
        }
    });

    TokenFile file;
    ASSERT_TRUE(load(file, bytes));
    ASSERT_TRUE(file.isReading());
    // Captures from here to the end of the test. As unread tokens are reported when a list is
    // left, the empty log at the end also shows that no written value was missed.
    LogCapture log;
    TokenScope program(file, "Program");
    ASSERT_TRUE(program.entered());
    // Found by name, in any order.
    PosVec pos;
    ASSERT_TRUE(file.readPosVec("pos", pos));
    double x, y, z;
    pos.get(x, y, z);
    EXPECT_EQ(x, 1.5);
    EXPECT_EQ(y, -2.25);
    EXPECT_EQ(z, 1e-300);
    bool flag = false;
    char letter = 0;
    int32_t count = 0;
    double ratio = 0;
    EXPECT_TRUE(file.readInt("flag", flag, false));
    EXPECT_TRUE(file.readInt("letter", letter, 'x'));
    EXPECT_TRUE(file.readInt("count", count, 0));
    EXPECT_TRUE(file.readInt("ratio", ratio, 0.0));
    EXPECT_TRUE(flag);
    EXPECT_EQ(letter, 'Q');
    EXPECT_EQ(count, -123456);
    EXPECT_EQ(ratio, -0.1);
    String title("x"), empty("x");
    EXPECT_TRUE(file.readString("title", title));
    EXPECT_TRUE(file.readString("empty", empty));
    EXPECT_TRUE(title == String(wide));
    EXPECT_TRUE(empty.isEmpty());
    Projection proj;
    EXPECT_TRUE(file.readProjection("proj", proj));
    EXPECT_EQ(proj.getCode(), Projection::kZX);
    UnitVec dir;
    EXPECT_TRUE(file.readUnitVec("dir", dir));
    dir.get(x, y, z);
    EXPECT_EQ(x, 0.0);
    EXPECT_DOUBLE_EQ(y, 0.6);
    EXPECT_DOUBLE_EQ(z, 0.8);
    uint8_t back[5] = {};
    EXPECT_TRUE(file.read("raw", back, sizeof back));
    EXPECT_EQ(std::memcmp(back, raw, sizeof raw), 0);
    {
        TokenScope steps(file, "Steps");
        ASSERT_TRUE(steps.entered());
        for (int32_t i = 0; i < 3; ++i) {
            TokenScope step(file, "StepData");
            ASSERT_TRUE(step.entered());
            int32_t index = -1;
            EXPECT_TRUE(file.readInt("index", index, -1));
            EXPECT_EQ(index, i);
            TokenScope inner(file, "Feature");
            double size = -1;
            EXPECT_TRUE(file.readInt("size", size, -1.0));
            EXPECT_EQ(size, 10.0 * i);
        }
    }
    program.release();
    file.close();
    // gtest evaluates the streamed part only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

// Each read takes the first unread token of the name and uses it up, so two "item" values give 1,
// then 2, then a failure that leaves the variable alone.
TEST(TokenStreamValues, aNameReadAgainYieldsTheNextValueOfThatName)
{
    Bytes bytes = writeStream([](TokenFile& f) {
        f.writeInt("item", int32_t(1));
        f.writeInt("other", int32_t(9));
        f.writeInt("item", int32_t(2));
    });
    TokenFile file;
    ASSERT_TRUE(load(file, bytes));
    LogCapture log;
    int32_t value = 0;
    EXPECT_TRUE(file.read("item", &value, 4));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(file.read("item", &value, 4));
    EXPECT_EQ(value, 2);
    EXPECT_FALSE(file.read("item", &value, 4));
    EXPECT_EQ(value, 2);
    EXPECT_TRUE(log.contains("**** ERROR **** token find=item"));
    // A default fills in a missing value, with a warning instead of an error.
    log.clear();
    EXPECT_TRUE(file.readInt("item", value, 77));
    EXPECT_EQ(value, 77);
    EXPECT_TRUE(log.contains("**** WARNING **** token find=item"));
    // Names match exactly.
    EXPECT_FALSE(file.read("Other", &value, 4));
    // "other" is still unread, as "Other" did not match it. Closing reports leftovers under
    // "Close", where leaving a list says "TokenUp".
    file.close();
    EXPECT_TRUE(log.contains("PROGRAM WARNING Close skipping: other"));
}

// A value is taken only when the wanted size equals the stored one: 4 stored bytes do not fill an
// 8-byte double, nor does 1 byte fill an int32_t.
TEST(TokenStreamValues, aWrongSizeLeavesTheBufferAloneButConsumesTheToken)
{
    Bytes bytes = writeStream([](TokenFile& f) {
        f.writeInt("value", int32_t(4));
        f.writeInt("small", 'c');
    });
    TokenFile file;
    ASSERT_TRUE(load(file, bytes));
    LogCapture log;
    double wide = 5.5;
    EXPECT_FALSE(file.readInt("value", wide, 1.0));
    EXPECT_EQ(wide, 5.5);
    EXPECT_TRUE(log.contains("**** ERROR **** token size=value (4)"));
    // Asking again with the size still wrong now logs "find", not "size", which shows that the
    // first attempt used the token up.
    EXPECT_FALSE(file.read("value", &wide, 8));
    EXPECT_TRUE(log.contains("**** ERROR **** token find=value"));
    int32_t narrow = 3;
    EXPECT_FALSE(file.readInt("small", narrow, 0));
    EXPECT_EQ(narrow, 3);
}

TEST(TokenStreamLists, leavingAListReportsEveryUnreadValue)
{
    Bytes bytes = writeStream([](TokenFile& f) {
        TokenScope scope(f, "Datum");
        f.writeInt("used", int32_t(1));
        f.writeInt("extraA", int32_t(2));
        f.writeInt("extraB", int32_t(3));
    });
    TokenFile file;
    ASSERT_TRUE(load(file, bytes));
    LogCapture log;
    {
        TokenScope scope(file, "Datum");
        int32_t used = 0;
        file.readInt("used", used, 0);
    }
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"PROGRAM WARNING TokenUp skipping: extraA",
                                                     "PROGRAM WARNING TokenUp skipping: extraB"}));
    // The root list itself is never left.
    EXPECT_FALSE(file.TokenUp());
}

// A scope on a missing list still goes down one level, into an empty list, so the matching way up
// stays balanced. Code that reads a missing list therefore gets its defaults and cannot pick up
// values of the enclosing list by mistake.
TEST(TokenStreamLists, aMissingListIsEnteredEmptyAndLeftToTheEnclosingList)
{
    Bytes bytes = writeStream([](TokenFile& f) {
        TokenScope outer(f, "Outer");
        f.writeInt("after", int32_t(5));
    });
    TokenFile file;
    ASSERT_TRUE(load(file, bytes));
    LogCapture log;
    TokenScope outer(file, "Outer");
    {
        TokenScope missing(file, "Missing");
        EXPECT_FALSE(missing.entered());
        EXPECT_TRUE(log.contains("**** ERROR **** token down=Missing"));
        int32_t value = 0;
        EXPECT_FALSE(file.read("after", &value, 4));
        EXPECT_TRUE(file.readInt("after", value, 8));
        EXPECT_EQ(value, 8);
    }
    int32_t after = 0;
    EXPECT_TRUE(file.read("after", &after, 4));
    EXPECT_EQ(after, 5);
}

TEST(TokenStreamLoad, aStreamCutBetweenTokensKeepsThemAndOneCutInsideATokenIsRefused)
{
    Bytes whole = writeStream([](TokenFile& f) {
        f.writeInt("first", int32_t(1));
        TokenScope list(f, "List");
        f.writeInt("a", int32_t(2));
        f.writeInt("b", int32_t(3));
    });
    // Used only for its length, 21 bytes, which the token "b" shares. The stream ends with "b" and
    // the 2-byte end marker of the list.
    Bytes value;
    addValue(value, "a", 2);
    // Cut inside the value "b": nothing of the stream is taken.
    Bytes inside(whole.begin(), whole.end() - 2 - int(value.size()) / 2);
    {
        // Dropping 2 + 10 bytes leaves 11 of the 21 of "b": marker, type, name length and name,
        // with the data size missing.
        LogCapture log;
        TokenFile file;
        EXPECT_FALSE(load(file, inside));
        EXPECT_TRUE(log.contains("ReadToken stream cut inside a token"));
    }
    // Cut after "a", inside the list: the list keeps "a" only.
    Bytes cut(whole.begin(), whole.end() - 2 - int(value.size()));
    // Here 23 bytes are dropped, so the list's own end marker is gone too; a list still open at
    // the end is accepted as long as the cut falls between tokens.
    TokenFile file;
    ASSERT_TRUE(load(file, cut));
    int32_t v = 0;
    EXPECT_TRUE(file.read("first", &v, 4));
    TokenScope list(file, "List");
    ASSERT_TRUE(list.entered());
    EXPECT_TRUE(file.read("a", &v, 4));
    EXPECT_EQ(v, 2);
    LogCapture log;
    EXPECT_FALSE(file.read("b", &v, 4));
}

// An end marker with no open list stops the reading without refusing the stream. "kept" loads,
// while the well-formed "ignored" behind the marker is not found.
TEST(TokenStreamLoad, anEndMarkerAtTheTopEndsTheStream)
{
    Bytes bytes;
    addValue(bytes, "kept", 1);
    add16(bytes, 0xFFF2);
    addValue(bytes, "ignored", 2);
    TokenFile file;
    ASSERT_TRUE(load(file, bytes));
    int32_t v = 0;
    EXPECT_TRUE(file.read("kept", &v, 4));
    LogCapture log;
    EXPECT_FALSE(file.read("ignored", &v, 4));
}

TEST(TokenStreamLoad, damagedStreamsAreRefusedOrBoundedToTheBytesPresent)
{
    struct Case {
        const char* name;
        Bytes bytes;
        bool loads;
        const char* logged;  // A line that must appear, or null.
    };
    Bytes badFirst;
    add16(badFirst, 0x1234);
    Bytes badInside;
    addHeader(badInside, 11, "List", 0);
    addValue(badInside, "a", 1);
    add16(badInside, 0xBEEF);
    // Claims 4,294,967,295 bytes of data with 4 present. Adding such a size to a 32-bit position
    // would wrap round, so it has to be measured against the bytes left.
    Bytes hugeSize;
    addValue(hugeSize, "before", 1);
    addHeader(hugeSize, 1, "big", 0xFFFFFFFFu);
    add32(hugeSize, 0);
    Bytes hugeName;
    add16(hugeName, 0xFFF1);
    hugeName.push_back(1);
    add32(hugeName, 0x7FFFFFFFu);
    add16(hugeName, 'x');
    // The lists are never closed, but that alone does not refuse a stream, as the deepest case
    // with one level less shows; the depth is what counts here.
    Bytes deep;
    for (uint32_t i = 0; i < TokenFile::kMaxDepth + 1; ++i)
        addHeader(deep, 11, "L", 0);
    Bytes deepest;
    for (uint32_t i = 0; i < TokenFile::kMaxDepth; ++i)
        addHeader(deepest, 11, "L", 0);
    Bytes loneByte;
    addValue(loneByte, "a", 1);
    loneByte.push_back(0xF1);
    Bytes cutHeader;
    addValue(cutHeader, "a", 1);
    add16(cutHeader, 0xFFF1);
    cutHeader.push_back(1);
    const Case cases[] = {
        {"bad first marker", badFirst, false, "ReadToken bad command"},
        {"bad marker inside a list", badInside, false, "ReadToken bad command"},
        {"data size beyond the stream", hugeSize, false, "ReadToken size past the end of the stream"},
        {"name length beyond the stream", hugeName, false, "ReadToken size past the end of the stream"},
        {"marker cut in half", loneByte, false, "ReadToken stream cut inside a token"},
        {"header cut short", cutHeader, false, "ReadToken stream cut inside a token"},
        {"lists nested one level too deep", deep, false, "ReadToken lists nested too deep"},
        {"deepest nesting allowed", deepest, true, nullptr},
        {"empty stream", Bytes(), true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        TokenFile file;
        EXPECT_EQ(load(file, c.bytes), c.loads);
        if (c.logged != nullptr) {
            EXPECT_TRUE(log.contains(c.logged));
        }
    }
}

// The bad stream begins with a well-formed "a" of 99 before its wrong marker, so a load that
// stored tokens as it parsed would already have replaced the old ones.
TEST(TokenStreamLoad, aRefusedLoadKeepsWhatWasHeld)
{
    Bytes good = writeStream([](TokenFile& f) {
        f.writeInt("a", int32_t(1));
        f.writeInt("b", int32_t(2));
    });
    Bytes bad;
    addValue(bad, "a", 99);
    add16(bad, 0x1234);
    TokenFile file;
    ASSERT_TRUE(load(file, good));
    int32_t v = 0;
    EXPECT_TRUE(file.read("a", &v, 4));
    LogCapture log;
    EXPECT_FALSE(load(file, bad));
    EXPECT_TRUE(log.contains("Token stream refused: stream"));
    EXPECT_TRUE(file.read("b", &v, 4));
    EXPECT_EQ(v, 2);
}

// The largest stream of the smallest tokens reads in time that grows with its size alone.
TEST(TokenStreamLoad, aFullStreamOfTinyTokensReadsQuickly)
{
    Bytes bytes;
    bytes.reserve(TokenFile::kMaxStreamBytes);
    // 13 bytes is the least a complete token takes: marker 2, type 1, name length 4, data size 4,
    // end marker 2, with no name and no data. The limit of 8,388,608 bytes holds 645,277 of them
    // and leaves 7 bytes free.
    while (bytes.size() + 13 <= TokenFile::kMaxStreamBytes) {
        add16(bytes, 0xFFF1);
        bytes.push_back(0);
        add32(bytes, 0);
        add32(bytes, 0);
        add16(bytes, 0xFFF2);
    }
    // The processor time the reading takes, so that a machine busy with other work does not fail it.
    const std::clock_t start = std::clock();
    TokenFile file;
    EXPECT_TRUE(load(file, bytes));
    const double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
#if defined(TARVO_ADDRESS_SANITIZER)
    EXPECT_LT(seconds, 5.0);
#else
    EXPECT_LT(seconds, 1.0);
#endif
}

// Zero bytes would also fail as a first marker, so the logged text is what proves that the size
// was the reason.
TEST(TokenStreamLoad, aStreamTooLargeIsRefused)
{
    Bytes bytes(TokenFile::kMaxStreamBytes + 1, 0);
    LogCapture log;
    TokenFile file;
    EXPECT_FALSE(load(file, bytes));
    EXPECT_TRUE(log.contains("ReadToken stream too large"));
}

TEST(TokenStreamLoad, aStreamOfExactlyTheLimitLoadsWhole)
{
    // 645,276 tokens of 13 bytes and one of 20 fill the limit to the byte.
    Bytes bytes;
    bytes.reserve(TokenFile::kMaxStreamBytes + 1);
    // Stops with exactly 20 bytes to go, as 645,276 x 13 = 8,388,588. A "<=" here would add one
    // token too many.
    while (bytes.size() + 20 < TokenFile::kMaxStreamBytes) {
        add16(bytes, 0xFFF1);
        bytes.push_back(0);
        add32(bytes, 0);
        add32(bytes, 0);
        add16(bytes, 0xFFF2);
    }
    // The name has no closing 0, which makes the token 2 + 1 + 4 + 2 + 4 + 5 + 2 = 20 bytes.
    addHeaderUnits(bytes, 1, {'z'}, 5);
    for (uint8_t c : {1, 2, 3, 4, 5})
        bytes.push_back(c);
    add16(bytes, 0xFFF2);
    ASSERT_EQ(bytes.size(), TokenFile::kMaxStreamBytes);
    TokenFile file;
    ASSERT_TRUE(load(file, bytes));
    uint8_t last[5] = {};
    EXPECT_TRUE(file.read("z", last, 5));
    EXPECT_EQ(last[4], 5);
    bytes.push_back(0);
    LogCapture log;
    TokenFile over;
    EXPECT_FALSE(load(over, bytes));
    EXPECT_TRUE(log.contains("ReadToken stream too large"));
}

// A long program must not cost the heap a block a token.
TEST(TokenStreamLoad, aLoadedStreamHoldsTheSameBlocksWhateverItsTokenCount)
{
    if (gHeap == nullptr)
        GTEST_SKIP() << "blocks are counted by the block heap only";
    // Returns the blocks a loaded file holds. The source bytes exist before the first count, and
    // the second is taken while file is still open, so the difference is the file's own share.
    auto held = [](int items) {
        Bytes bytes = writeStream([&](TokenFile& f) {
            TokenScope list(f, "List");
            for (int i = 0; i < items; ++i) {
                TokenScope item(f, "Item");
                f.writeInt("v", int32_t(i));
            }
        });
        const int32_t before = liveAllocations();
        TokenFile file;
        EXPECT_TRUE(load(file, bytes));
        return liveAllocations() - before;
    };
    EXPECT_EQ(held(10), held(10000));
}

// A part program's image is taken over, not copied: the file holds its token records beside it
// and nothing more, and frees the image at its close; a refused image is freed at once.
TEST(TokenStreamLoad, aTakenOverImageIsReadInPlaceAndFreedWithTheFileOrAtItsRefusal)
{
    if (gHeap == nullptr)
        GTEST_SKIP() << "blocks are counted by the block heap only";
    const Bytes good = writeStream([](TokenFile& f) { f.writeInt("v", int32_t(7)); });
    Bytes cut = good;
    cut.pop_back();
    const struct Case {
        const char* what;
        Bytes bytes;
        bool loads;
    } cases[] = {
        {"a whole stream", good, true},
        {"a stream cut inside its token", cut, false},
        {"a stream over the limit", Bytes(TokenFile::kMaxStreamBytes + 1, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool refusedByName = false;
        // Counted before the image is allocated, so that the same number at the end proves the
        // image was freed, whether the stream loaded or not.
        const int32_t before = liveAllocations();
        {
            // Not deleted anywhere in this test, as openStream becomes the owner even when it
            // refuses the stream.
            auto* image = new uint8_t[c.bytes.size()];
            std::memcpy(image, c.bytes.data(), c.bytes.size());
            const int32_t withImage = liveAllocations();
            LogCapture log;
            TokenFile file;
            ASSERT_EQ(file.openStream("stream", image, uint32_t(c.bytes.size())), c.loads);
            if (c.loads) {
                // Its back end and its token records beside the image: no copy of it.
                EXPECT_EQ(liveAllocations() - withImage, 2);
                int32_t v = 0;
                EXPECT_TRUE(file.readInt("v", v, 0));
                EXPECT_EQ(v, 7);
                file.close();
            }
            refusedByName = log.contains("Token stream refused: stream");
        }
        EXPECT_EQ(refusedByName, !c.loads);
        EXPECT_EQ(liveAllocations(), before);
    }
}

TEST(TokenStreamValues, aDirectionTooShortToNormaliseIsRefused)
{
    Bytes bytes = writeStream([](TokenFile& f) {
        // Written as raw bytes, since a UnitVec would be scaled on construction; 24 zero bytes
        // read as three doubles of 0.0, a vector with no direction.
        const uint8_t zeros[24] = {};
        f.write("dir", zeros, 24);
    });
    TokenFile file;
    ASSERT_TRUE(load(file, bytes));
    LogCapture log;
    UnitVec dir(1.0, 0.0, 0.0);
    EXPECT_FALSE(file.readUnitVec("dir", dir));
    double x, y, z;
    dir.get(x, y, z);
    EXPECT_EQ(x, 1.0);
}

// dump gives the list L one line, while dumpTree goes into it and indents by a tab. Bytes are
// shown in hex in stored order: 258 is 0x102, hence 2 1 0 0, and 'A' is 41. "v" appears both
// times, so dump does not use it up.
TEST(TokenStreamDump, dumpListsTheCurrentTokens)
{
    Bytes bytes = writeStream([](TokenFile& f) {
        f.writeInt("v", int32_t(258));
        TokenScope list(f, "L");
        f.writeInt("c", 'A');
    });
    TokenFile file;
    ASSERT_TRUE(load(file, bytes));
    LogCapture log;
    file.dump("top");
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"*** Begin dump of top ***", "Token = v, size = 4, type = 1, list = 0",
                                        "Token = L, size = 0, type = 11, list = 1", "*** End dump of top ***"}));
    log.clear();
    file.dumpTree();
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"v (1,4) 2 1 0 0", "L (11,0)", "\tc (1,1) 41"}));
}

TEST(TokenStreamWrite, aShortWriteFails)
{
    // A serial placeholder opened for reading takes no bytes.
    TokenFile file;
    ASSERT_TRUE(file.open("COM1", "r", File::kSerial));
    EXPECT_FALSE(file.writeInt("v", int32_t(1)));
    EXPECT_FALSE(file.TokenDown("L"));
}

TEST(TokenStreamRead, aLongListReadsBackInAnyOrderWithoutScanningItForEachName)
{
    constexpr int kNames = 30000;
    Bytes bytes = writeStream([](TokenFile& f) {
        TokenScope list(f, "Parents");
        f.writeInt("dup", int32_t(1));
        // Written from the highest number down and read from 0 up, so each wanted name lies at the
        // far end of the unread ones. A search from the front would make about 30,000 x 30,000 / 2
        // = 450 million name comparisons.
        for (int i = kNames - 1; i >= 0; --i)
            f.writeInt(("Str" + std::to_string(i)).c_str(), int32_t(i));
        f.writeInt("dup", int32_t(2));
    });
    TokenFile file;
    ASSERT_TRUE(load(file, bytes));
    TokenScope list(file, "Parents");
    ASSERT_TRUE(list.entered());
    const double start = threadCpuSeconds();
    int wrong = 0;
    for (int i = 0; i < kNames; ++i) {
        int32_t v = -1;
        if (!file.read(("Str" + std::to_string(i)).c_str(), &v, 4) || v != i)
            ++wrong;
    }
    EXPECT_LT(threadCpuSeconds() - start, 2.0);
    EXPECT_EQ(wrong, 0);
    // Like names still come in their written order, each once.
    int32_t v = 0;
    EXPECT_TRUE(file.read("dup", &v, 4));
    EXPECT_EQ(v, 1);
    EXPECT_TRUE(file.read("dup", &v, 4));
    EXPECT_EQ(v, 2);
    LogCapture log;
    EXPECT_FALSE(file.read("dup", &v, 4));
    EXPECT_FALSE(file.read("Str0", &v, 4));
}

TEST(TokenStreamRead, unreadTokensAreNamedUpToALimitAndTheRestCounted)
{
    Bytes bytes = writeStream([](TokenFile& f) {
        TokenScope list(f, "List");
        for (int i = 0; i < 100; ++i)
            f.writeInt(("v" + std::to_string(i)).c_str(), int32_t(i));
    });
    TokenFile file;
    ASSERT_TRUE(load(file, bytes));
    LogCapture log;
    {
        TokenScope list(file, "List");
    }
    // kNamedUnread is 8: v0 to v7 are named, and the other 100 - 8 = 92 are counted in one last
    // line, 9 lines together.
    ASSERT_EQ(log.lines().size(), TokenFile::kNamedUnread + 1);
    EXPECT_EQ(log.lines()[0], "PROGRAM WARNING TokenUp skipping: v0");
    EXPECT_EQ(log.lines().back(), "PROGRAM WARNING TokenUp skipping: 92 more tokens");
}

TEST(TokenStreamRead, positionsOutsideAMachinesReachAreRefused)
{
    struct Case {
        double x;
        bool taken;
    };
    // The limit itself is allowed on both sides. NaN compares false with any number, so a check
    // written as "greater than the limit" would let it through.
    const Case cases[] = {
        {TokenFile::kMaxCoordinate, true},
        {-TokenFile::kMaxCoordinate, true},
        {1e193, false},
        {-1e6 - 1, false},
        {HUGE_VAL, false},
        {std::nan(""), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Bytes bytes = writeStream([&](TokenFile& f) { f.writePosVec("pos", PosVec(1.0, c.x, 2.0)); });
        TokenFile file;
        ASSERT_TRUE(load(file, bytes));
        PosVec p(7.0, 7.0, 7.0);
        LogCapture log;
        EXPECT_EQ(file.readPosVec("pos", p), c.taken);
        double x, y, z;
        p.get(x, y, z);
        EXPECT_EQ(y, c.taken ? c.x : 7.0);
        EXPECT_EQ(log.contains("**** ERROR **** token position=pos"), !c.taken);
    }
}

// A name is the stored units up to the first 0; a wanted name matches it whole, byte b as
// character b, whether it is found in front of its list or through the list's index.
TEST(TokenStreamRead, aNameMatchesOnlyTheWholeStoredName)
{
    struct Case {
        const char* wanted;
        std::vector<uint16_t> stored;
        bool found;
    };
    // A name ends at its first 0 or, lacking one, at its stored length, so {'a', 0, 'b', 0} is "a"
    // and {'d'} is "d". Whole units are compared: 0x1E9 has the low byte 0xE9 but is another
    // character. No units and a lone 0 both give the empty name.
    const Case cases[] = {
        {"id", {'i', 'd', 0}, true},
        {"id", {'i', 'd', 'x', 0}, false},
        {"idx", {'i', 'd', 0}, false},
        {"a", {'a', 0, 'b', 0}, true},
        {"ab", {'a', 0, 'b', 0}, false},
        {"d", {'d'}, true},
        {"", {}, true},
        {"", {0}, true},
        {"\xE9t\xE9", {0xE9, 't', 0xE9, 0}, true},
        {"\xE9", {0x1E9, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted);
        Bytes bytes;
        addHeaderUnits(bytes, 1, c.stored, 4);
        add32(bytes, 7);
        add16(bytes, 0xFFF2);
        // The same name is stored again behind 20 others in a list, with 8 instead of 7, so the
        // value tells which of the two tokens was found.
        addHeader(bytes, 11, "List", 0);
        for (int i = 0; i < 20; ++i)
            addValue(bytes, "f" + std::to_string(i), 0);
        addHeaderUnits(bytes, 1, c.stored, 4);
        add32(bytes, 8);
        add16(bytes, 0xFFF2);
        add16(bytes, 0xFFF2);
        LogCapture log;
        TokenFile file;
        ASSERT_TRUE(load(file, bytes));
        int32_t inFront = 0;
        EXPECT_EQ(file.readIfPresent(c.wanted, &inFront, 4), c.found);
        EXPECT_EQ(inFront, c.found ? 7 : 0);
        TokenScope list(file, "List");
        ASSERT_TRUE(list.entered());
        int32_t indexed = 0;
        EXPECT_EQ(file.readIfPresent(c.wanted, &indexed, 4), c.found);
        EXPECT_EQ(indexed, c.found ? 8 : 0);
    }
}
