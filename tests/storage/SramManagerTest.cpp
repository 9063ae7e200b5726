/*
 * Checks SramManager down to the bytes of its image. An 8-byte head with base address and marker
 * is followed by a gapless row of nodes; the first node holds a validation word and the offset of
 * the first section, sections lead to chains of tags, and tags lead to values. Tests store values
 * and read the words directly, or patch a saved copy and start a manager on it. The constructor
 * reads sram.bin and the destructor writes it, so the scopes in the tests fix the order of load
 * and save.
 */
#include "storage/SramManager.h"

#include "StorageTestSupport.h"
#include "string/String.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

constexpr uint32_t kImageBytes = SramManager::kImageSize;

// The 16-byte head of a tag, decoded. The kind is 0 for a numeric key and 1 for a name, and the
// key itself follows at offset 16. The data and next fields are offsets from the start of the
// image, not addresses, and 0 stands for none.
struct TagView {
    uint8_t kind;
    uint32_t data;
    uint32_t length;
    uint32_t next;
};

// Does no range check: the caller passes the offset of a tag that lies within the image.
TagView tagAt(const uint8_t* image, uint32_t offset)
{
    return {image[offset], le32(image, offset + 4), le32(image, offset + 8), le32(image, offset + 12)};
}

// The offset of a named tag, walking the chains the way the layout describes them.
uint32_t findTagOffset(const uint8_t* image, uint16_t section, const char* name)
{
    // Word 24 holds the first section. A section has its number at offset 0, its first tag at 4
    // and the next section at 8. The walk has no limit on its steps, so it is meant for sound
    // chains; tests that plant a loop look up their offsets first.
    for (uint32_t s = le32(image, 24); s != 0; s = le32(image, s + 8)) {
        if ((image[s] | image[s + 1] << 8) != section)
            continue;
        for (uint32_t t = le32(image, s + 4); t != 0; t = le32(image, t + 12))
            if (image[t] == 1 && std::strcmp(reinterpret_cast<const char*>(image + t + 16), name) == 0)
                return t;
    }
    // Offset 0 is the image's head and cannot be a tag, so it can stand for "not found".
    return 0;
}

class SramManagerTest : public UnitFolderTest {
protected:
    // Loads sram.bin if the unit's folder has one; the image is a new one just when the folder
    // holds none, as at the start of a test.
    std::unique_ptr<SramManager> fresh() { return std::make_unique<SramManager>(); }

    // A saved image holding section 3 with "Alpha" (4 bytes) and "Beta" (8 bytes).
    std::vector<uint8_t> savedImage()
    {
        {
            // The inner scope matters: the destructor writes sram.bin, so the manager must be gone
            // before the file is read.
            auto sram = fresh();
            int32_t alpha = 1234;
            double beta = 2.5;
            EXPECT_TRUE(sram->storeData(3, "Alpha", &alpha, 4));
            EXPECT_TRUE(sram->storeData(3, "Beta", &beta, 8));
        }
        return readBytes(homeFile("sram.bin"));
    }
};

TEST_F(SramManagerTest, freshImageHasTheHeaderNodeAndOneFreeNode)
{
    auto sram = fresh();
    ASSERT_TRUE(sram->isManaged());
    EXPECT_TRUE(sram->isCorrupted());
    const uint8_t* image = sram->getImage();
    uint32_t base = MemoryManager::imageAddress();
    EXPECT_EQ(le32(image, 0), base);
    EXPECT_EQ(image[4], 0x6B);
    // A node's first word is its size shifted left by four, plus 8 if allocated, plus the tag 3.
    // 0x14B is 20 bytes, allocated, so the next node starts at 8 + 20 = 28; 0x01FFFE43 is 2097124
    // bytes, free, and ends at 2097152, the end of the image. Words 12 and 32 are the back links,
    // word 36 the free node's forward link.
    const std::vector<std::pair<uint32_t, uint32_t>> words = {
        {8, 0x0000014Bu}, {12, 0}, {20, 0xFFFF0123u}, {24, 0}, {28, 0x01FFFE43u}, {32, base + 8}, {36, 0}};
    for (auto [offset, value] : words)
        EXPECT_EQ(le32(image, offset), value) << "offset " << offset;
    EXPECT_EQ(sram->getCapacity(), 2097144u);
    // The free node's 2097124 bytes include its own 12-byte header, which cannot hold data.
    EXPECT_EQ(sram->getFreeSize(), 2097124u - 12u);
    EXPECT_EQ(sram->getUsedSize(), 40u);
}

TEST_F(SramManagerTest, firstStoreCreatesSectionAnchorTagAndBlockInThatOrder)
{
    auto sram = fresh();
    int32_t value = 0x01020304;
    ASSERT_TRUE(sram->storeData(5, "Name", &value, 4));
    const uint8_t* image = sram->getImage();

    uint32_t section = le32(image, 24);
    EXPECT_EQ(section, sram->getFirstSectionOffset());
    EXPECT_EQ(image[section] | image[section + 1] << 8, 5);
    // The section points to its anchor, a tag with the numeric key 0 and no data, and the named
    // tags hang behind it.
    uint32_t anchor = le32(image, section + 4);
    TagView a = tagAt(image, anchor);
    EXPECT_EQ(a.kind, 0);
    EXPECT_EQ(a.data, 0u);
    EXPECT_EQ(image[anchor + 16] | image[anchor + 17] << 8, 0);
    uint32_t named = a.next;
    TagView n = tagAt(image, named);
    EXPECT_EQ(n.kind, 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(image + named + 16), "Name");
    EXPECT_EQ(n.length, 4u);
    EXPECT_EQ(n.next, 0u);
    // On an empty image each block is cut from the front of the one free node, so the offsets show
    // the order of the allocations: section, anchor, tag, value.
    EXPECT_LT(section, anchor);
    EXPECT_LT(anchor, named);
    EXPECT_LT(named, n.data);
    EXPECT_EQ(le32(image, n.data), 0x01020304u);
}

TEST_F(SramManagerTest, shorterValuesReuseTheBlockAndLongerOnesMoveIt)
{
    auto sram = fresh();
    int32_t four = 7;
    int16_t two = 9;
    double eight = 1.5;
    ASSERT_TRUE(sram->storeData(1, "V", &four, 4));
    // The tag stays in place when its value moves, so one lookup serves the whole test.
    uint32_t tag = findTagOffset(sram->getImage(), 1, "V");
    uint32_t block = tagAt(sram->getImage(), tag).data;
    uint32_t freeBefore = sram->getFreeSize();

    ASSERT_TRUE(sram->storeData(1, "V", &two, 2));
    // Two bytes fit the four recorded, so the value is overwritten in place and just the length in
    // the tag changes.
    EXPECT_EQ(tagAt(sram->getImage(), tag).data, block);
    EXPECT_EQ(tagAt(sram->getImage(), tag).length, 2u);
    EXPECT_EQ(sram->getFreeSize(), freeBefore);

    // The recorded length, not the block's size, decides: 4 bytes no longer fit.
    ASSERT_TRUE(sram->storeData(1, "V", &four, 4));
    EXPECT_EQ(tagAt(sram->getImage(), tag).length, 4u);
    // The old block is given back and one of the same size is taken, so the sum of free bytes ends
    // where it began.
    EXPECT_EQ(sram->getFreeSize(), freeBefore);

    // With another value behind it the freed block cannot grow in place.
    ASSERT_TRUE(sram->storeData(1, "W", &four, 4));
    ASSERT_TRUE(sram->storeData(1, "V", &eight, 8));
    EXPECT_NE(tagAt(sram->getImage(), tag).data, block);
    double back = 0;
    EXPECT_TRUE(sram->getData(1, "V", &back, 8));
    EXPECT_EQ(back, 1.5);
}

TEST_F(SramManagerTest, readsTakeStoredValuesUpToTheRequestRoundedToFourBytes)
{
    struct Case {
        const char* name;
        uint32_t stored;
        uint32_t requested;
        bool found;
        uint32_t copied;
    };
    // A value is found if its length is at most the request rounded up to four, and the smaller of
    // length and request is copied. Six bytes into five: 5 rounds to 8, so it is found and five
    // bytes arrive. Five bytes into four: 4 stays 4, so it is a miss.
    const Case cases[] = {
        {"same size", 4, 4, true, 4},
        {"one byte into four", 1, 4, true, 1},
        {"two bytes into four", 2, 4, true, 2},
        {"four bytes into one", 4, 1, true, 1},
        {"eight bytes into four", 8, 4, false, 0},
        {"five bytes into four", 5, 4, false, 0},
        {"six bytes into five", 6, 5, true, 5},
    };
    auto sram = fresh();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint8_t stored[8] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
        ASSERT_TRUE(sram->storeData(2, c.name, stored, c.stored));
        uint8_t buffer[8];
        // The filler shows which bytes the read touched: those past the copied count keep 0xEE,
        // and after a miss all eight do.
        std::memset(buffer, 0xEE, sizeof buffer);
        EXPECT_EQ(sram->getData(2, c.name, buffer, c.requested), c.found);
        for (uint32_t i = 0; i < 8; ++i)
            EXPECT_EQ(buffer[i], i < c.copied ? stored[i] : 0xEE) << "byte " << i;
        // The size query tells the stored length even where the read with the smaller buffer
        // failed.
        uint32_t size = 0;
        EXPECT_TRUE(sram->getDataSize(2, c.name, size));
        EXPECT_EQ(size, c.stored);
    }
    uint8_t buffer[4] = {};
    uint32_t size = 0;
    EXPECT_FALSE(sram->getData(2, "missing", buffer, 4));
    // The name exists in section 2, but names count within their section, and there is no section
    // 99.
    EXPECT_FALSE(sram->getData(99, "same size", buffer, 4));
    EXPECT_FALSE(sram->getDataSize(2, "missing", size));
}

TEST_F(SramManagerTest, numericAndNamedKeysAreSeparateAndKeyZeroIsTheAnchor)
{
    auto sram = fresh();
    int32_t a = 1, b = 2, out = 0;
    // Writing the anchor's key would turn the chain's head into a value, so key 0 is refused for
    // stores and, further down, for reads.
    EXPECT_FALSE(sram->storeData(4, uint16_t(0), &a, 4));
    ASSERT_TRUE(sram->storeData(4, uint16_t(7), &a, 4));
    // The text "7" and the number 7 live in the same section with different values, which would
    // overwrite each other if the kind were not compared.
    ASSERT_TRUE(sram->storeData(4, "7", &b, 4));
    EXPECT_TRUE(sram->getData(4, uint16_t(7), &out, 4));
    EXPECT_EQ(out, 1);
    EXPECT_TRUE(sram->getData(4, "7", &out, 4));
    EXPECT_EQ(out, 2);
    EXPECT_FALSE(sram->getData(4, uint16_t(0), &out, 4));
    uint32_t size = 0;
    EXPECT_TRUE(sram->getDataSize(4, uint16_t(7), size));
    EXPECT_EQ(size, 4u);
}

TEST_F(SramManagerTest, removeUnlinksTheTagAndKeepsAnchorAndSection)
{
    auto sram = fresh();
    int32_t v = 5;
    for (const char* name : {"A", "B", "C"})
        ASSERT_TRUE(sram->storeData(6, name, &v, 4));
    const uint8_t* image = sram->getImage();
    uint32_t a = findTagOffset(image, 6, "A");
    uint32_t c = findTagOffset(image, 6, "C");
    uint32_t freeBefore = sram->getFreeSize();

    EXPECT_TRUE(sram->removeData(6, "B"));
    // The tag before the removed one now points past it, and neither neighbour has moved.
    EXPECT_EQ(tagAt(image, a).next, c);
    EXPECT_GT(sram->getFreeSize(), freeBefore);
    EXPECT_FALSE(sram->removeData(6, "B"));
    EXPECT_FALSE(sram->removeData(8, "A"));

    Array<CountPtr<String>> names;
    ASSERT_TRUE(sram->listNames(6, names));
    // The chain still has three tags, but the anchor has no name and is not listed.
    ASSERT_EQ(names.count(), 2u);
    CountPtr<String> first, second;
    names.get(0, first);
    names.get(1, second);
    EXPECT_TRUE(*first == "A");
    EXPECT_TRUE(*second == "C");
    int32_t out = 0;
    EXPECT_TRUE(sram->getData(6, "C", &out, 4));
    EXPECT_FALSE(sram->listNames(8, names));

    // Removing the anchor's successor leaves the anchor at the head of the chain.
    EXPECT_TRUE(sram->removeData(6, "A"));
    uint32_t anchor = le32(image, sram->getFirstSectionOffset() + 4);
    EXPECT_EQ(tagAt(image, anchor).kind, 0);
    // Had the section pointed straight at "A", the removal would have had to change the section;
    // with the anchor in front it is an ordinary unlinking.
    EXPECT_EQ(tagAt(image, anchor).next, c);
}

TEST_F(SramManagerTest, imageSavedAtOneBaseLoadsAtAnotherWithOnlyTheLinksMoved)
{
    MemoryManager::setImageAddress(0x10000000);
    std::vector<uint8_t> saved = savedImage();
    ASSERT_EQ(saved.size(), kImageBytes);

    MemoryManager::setImageAddress(0x20000000);
    SramManager sram;
    EXPECT_FALSE(sram.isCorrupted());
    int32_t alpha = 0;
    double beta = 0;
    EXPECT_TRUE(sram.getData(3, "Alpha", &alpha, 4));
    EXPECT_TRUE(sram.getData(3, "Beta", &beta, 8));
    EXPECT_EQ(alpha, 1234);
    EXPECT_EQ(beta, 2.5);

    const uint8_t* image = sram.getImage();
    EXPECT_EQ(le32(image, 0), 0x20000000u);
    // Marks the bytes that may differ between file and loaded image: the base address in word 0
    // and, in the loop below, the link words of the nodes. The final loop demands that all others
    // are equal.
    std::vector<bool> link(kImageBytes, false);
    for (int i = 0; i < 4; ++i)
        link[i] = true;
    // Adding a node's size, the first word shifted right by four, leads to the next node until the
    // end of the image is reached exactly.
    for (uint32_t node = 8; node < kImageBytes; node += le32(saved.data(), node) >> 4) {
        for (uint32_t word : {4u, 8u}) {
            uint32_t before = le32(saved.data(), node + word);
            bool isFree = (le32(saved.data(), node) & 8u) == 0;
            // A zero link means "none" and must stay zero, and the word at offset 8 is a link in
            // free nodes only; in an allocated node it must not be changed.
            if (before == 0 || (word == 8 && !isFree))
                continue;
            // The bases are 0x10000000 and 0x20000000, so each address grows by their difference.
            EXPECT_EQ(le32(image, node + word), before + 0x10000000u) << "node " << node;
            for (int i = 0; i < 4; ++i)
                link[node + word + i] = true;
        }
    }
    for (uint32_t i = 0; i < kImageBytes; ++i)
        if (!link[i] && image[i] != saved[i])
            FAIL() << "byte " << i << " changed";
}

TEST_F(SramManagerTest, wronglySizedFilesAreIgnoredAsAWhole)
{
    std::vector<uint8_t> saved = savedImage();
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> change;
    };
    const Case cases[] = {
        {"one byte too long", [](std::vector<uint8_t>& b) { b.push_back(0); }},
        {"one byte short", [](std::vector<uint8_t>& b) { b.pop_back(); }},
        {"1,000,000 bytes", [](std::vector<uint8_t>& b) { b.resize(1000000); }},
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = saved;
        c.change(bytes);
        // Replaces the image that the manager of the previous case wrote when it was destroyed.
        writeBytes(homeFile("sram.bin"), bytes);
        SramManager sram;
        EXPECT_TRUE(sram.isCorrupted());
        int32_t alpha = -1;
        EXPECT_FALSE(sram.getData(3, "Alpha", &alpha, 4));
        // No first section: the manager runs on an empty image and took nothing from the file.
        EXPECT_EQ(le32(sram.getImage(), 24), 0u);
    }
}

namespace {

// The damaged images kept beside the unit's "sram.bin", by name.
std::vector<std::string> damagedKept(const std::string& folder)
{
    std::vector<std::string> kept;
    // Searching backwards from position 0 can match at the start alone, so this is a test for the
    // prefix.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("sram.bin.damaged-", 0) == 0)
            kept.push_back(entry.path().string());
    // The test relies on this order by name being the order of age, oldest first.
    std::sort(kept.begin(), kept.end());
    return kept;
}

}  // namespace

// A damaged image is set up afresh, but the file as it was is kept beside before the fresh image
// replaces it at the save, and the log names the check it failed; a bounded count of them is kept,
// the newest. A sound image, or none, keeps nothing.
TEST_F(SramManagerTest, aDamagedImageIsKeptBesideWithTheCheckItFailed)
{
    const std::vector<uint8_t> saved = savedImage();
    const std::string folder = std::filesystem::path(homeFile("sram.bin")).parent_path().string();
    std::vector<uint8_t> noise(65536);
    // A fixed formula instead of random numbers, so the bytes are the same at each run.
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = uint8_t((i * 2654435761u) >> 13);
    std::vector<uint8_t> cut(saved.begin(), saved.begin() + 1048576);
    std::vector<uint8_t> marker = saved;
    marker[4] = 0;
    std::vector<uint8_t> tags = saved;
    // Sends the chain to the last four bytes of the image, where the 16 bytes of a tag's head do
    // not fit.
    setLe32(tags.data(), findTagOffset(tags.data(), 3, "Alpha") + 12, kImageBytes - 4);
    std::vector<uint8_t> nodes = saved;
    // Adding 0x40 to the first word makes the node 4 bytes longer, since the size starts at bit 4,
    // and the walk then lands 4 bytes behind the true next node.
    setLe32(nodes.data(), 28, le32(nodes.data(), 28) + 0x40);
    // The bytes are held by reference, so the vectors above have to outlive the cases; the empty
    // vector is a temporary that lives as long as the array.
    struct Case {
        const char* name;
        const std::vector<uint8_t>& bytes;
        const char* check;
    } cases[] = {
        {"64 KiB of noise", noise, "65536 bytes, not the image's 2097152"},
        {"cut to 1 MiB", cut, "1048576 bytes, not the image's 2097152"},
        {"empty", {}, "0 bytes, not the image's 2097152"},
        {"no marker", marker, "no valid marker"},
        {"a broken node", nodes, "its fragments do not hold together"},
        {"a tag beyond the image", tags, "its sections and tags do not hold together"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with no kept files, so the count of one below belongs to this case.
        for (const std::string& k : damagedKept(folder))
            std::filesystem::remove(k);
        writeBytes(homeFile("sram.bin"), c.bytes);
        LogCapture log;
        {
            // The scope ends with the save of the fresh image, so what is read afterwards shows
            // both files in their final state.
            SramManager sram;
            EXPECT_TRUE(sram.isCorrupted());
        }
        const std::vector<std::string> kept = damagedKept(folder);
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(readBytes(kept[0]), c.bytes) << "kept as it was, after the fresh image's save";
        EXPECT_EQ(readBytes(homeFile("sram.bin")).size(), kImageBytes);
        EXPECT_TRUE(log.contains(std::string("sram.bin is damaged (") + c.check + "): kept as " +
                                 std::filesystem::path(kept[0]).filename().string() + ", a new image is started"))
            << testing::PrintToString(log.lines());
    }
    // Loaded twice before a save replaced it, the same file is kept once.
    writeBytes(homeFile("sram.bin"), noise);
    {
        // The constructor loads the noise once and load() reads the same file again, before any
        // save has replaced it.
        SramManager sram;
        EXPECT_TRUE(sram.load());
    }
    // One is left from the last case of the loop, and the noise adds one, not two.
    EXPECT_EQ(damagedKept(folder).size(), 2u);
    // Five damaged starts keep the newest three.
    for (int i = 0; i < 5; ++i) {
        writeBytes(homeFile("sram.bin"), std::vector<uint8_t>(10, uint8_t(i)));
        SramManager sram;
    }
    const std::vector<std::string> kept = damagedKept(folder);
    ASSERT_EQ(kept.size(), 3u);
    // Each start wrote its own number as the content: 2, 3 and 4 remain, while 0, 1 and the two
    // files from before are dropped.
    EXPECT_EQ(readBytes(kept[2]), std::vector<uint8_t>(10, 4));
    EXPECT_EQ(readBytes(kept[0]), std::vector<uint8_t>(10, 2));
    // A sound image and a missing one keep nothing.
    for (const std::string& k : kept)
        std::filesystem::remove(k);
    writeBytes(homeFile("sram.bin"), saved);
    {
        SramManager sram;
        EXPECT_FALSE(sram.isCorrupted());
    }
    std::filesystem::remove(homeFile("sram.bin"));
    {
        SramManager sram;
    }
    EXPECT_EQ(damagedKept(folder), std::vector<std::string>());
}

// Each damage is one a torn write or a hostile file can bring; all must give an empty image and
// no access outside it.
TEST_F(SramManagerTest, damagedImagesStartEmpty)
{
    std::vector<uint8_t> saved = savedImage();
    const uint8_t* s = saved.data();
    // The offsets come from the sound image, so a case can patch a single field of a known record
    // in its copy.
    uint32_t section = le32(s, 24);
    uint32_t alpha = findTagOffset(s, 3, "Alpha");
    uint32_t beta = findTagOffset(s, 3, "Beta");
    ASSERT_NE(alpha, 0u);
    ASSERT_NE(beta, 0u);
    struct Case {
        const char* name;
        std::function<void(uint8_t*)> damage;
    };
    // The cases follow the order of the layout: head, nodes, validation word, sections, tags,
    // values. The node tag case swaps the low three bits from 3 to 5 and keeps size and allocation
    // bit. The section moved by 4 still points into the image, but not to the start of a block, so
    // a range check alone would not catch it. The name case overwrites the zero behind "Beta" with
    // the rest.
    const Case cases[] = {
        {"write in progress", [](uint8_t* b) { b[4] = 0; }},
        {"base value zero", [](uint8_t* b) { setLe32(b, 0, 0); }},
        {"node size broken", [](uint8_t* b) { setLe32(b, 28, le32(b, 28) + 0x40); }},
        {"node tag not 3", [](uint8_t* b) { b[8] = uint8_t((b[8] & ~7) | 5); }},
        {"validation flag", [](uint8_t* b) { setLe32(b, 20, 0x12345678); }},
        {"section beyond the image", [](uint8_t* b) { setLe32(b, 24, 0xFFFFFFF0u); }},
        {"section inside a payload", [=](uint8_t* b) { setLe32(b, 24, section + 4); }},
        {"section chain loops", [=](uint8_t* b) { setLe32(b, section + 8, section); }},
        {"tag chain loops", [=](uint8_t* b) { setLe32(b, beta + 12, alpha); }},
        {"tag beyond the image", [=](uint8_t* b) { setLe32(b, alpha + 12, kImageBytes - 4); }},
        {"data beyond the image", [=](uint8_t* b) { setLe32(b, alpha + 4, 0x7FFFFFF0u); }},
        {"data longer than its block", [=](uint8_t* b) { setLe32(b, alpha + 8, 4096); }},
        {"data shared by two tags", [=](uint8_t* b) { setLe32(b, beta + 4, le32(b, alpha + 4)); }},
        {"name without terminator", [=](uint8_t* b) { std::memset(b + beta + 16, 'x', 8); }},
        {"unknown tag kind", [=](uint8_t* b) { b[alpha] = 7; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = saved;
        c.damage(bytes.data());
        writeBytes(homeFile("sram.bin"), bytes);
        SramManager sram;
        EXPECT_TRUE(sram.isCorrupted());
        int32_t out = -1;
        EXPECT_FALSE(sram.getData(3, "Alpha", &out, 4));
        // A failed read must leave the caller's variable as it was.
        EXPECT_EQ(out, -1);
        // The empty image that replaces the damaged one has to be fully usable, so a value is
        // stored and the structure checked again.
        EXPECT_TRUE(sram.storeData(3, "Alpha", &out, 4));
        EXPECT_TRUE(SramManager::isStructureValid(sram.getImage()));
    }
}

TEST_F(SramManagerTest, walksOverAnImageDamagedInUseStayBounded)
{
    auto sram = fresh();
    int32_t v = 3;
    ASSERT_TRUE(sram->storeData(3, "Alpha", &v, 4));
    ASSERT_TRUE(sram->storeData(3, "Beta", &v, 4));
    uint8_t* image = sram->getImage();
    // Both offsets are taken before the damage, since the walk in findTagOffset() would not end on
    // a loop.
    uint32_t alpha = findTagOffset(image, 3, "Alpha");
    uint32_t beta = findTagOffset(image, 3, "Beta");
    setLe32(image, beta + 12, alpha);  // a loop
    int32_t out = 0;
    // "Gamma" does not exist, so the search runs the whole chain, which now has no end; it must
    // give up by itself.
    EXPECT_FALSE(sram->getData(3, "Gamma", &out, 4));
    // "Beta" can be reached through "Alpha" alone, and that link now leads outside the image.
    setLe32(image, alpha + 12, 0xFFFFFF00u);
    EXPECT_FALSE(sram->getData(3, "Beta", &out, 4));
    // The tag is still found, but two of its four bytes would lie behind the end of the image.
    setLe32(image, alpha + 4, kImageBytes - 2);
    EXPECT_FALSE(sram->getData(3, "Alpha", &out, 4));
    // Now the very first link is outside, so the report and the read both have to stop before the
    // first section.
    setLe32(image, 24, kImageBytes + 100);
    sram->report();
    EXPECT_FALSE(sram->getData(3, "Alpha", &out, 4));
}

TEST_F(SramManagerTest, reloadKeepsValuesAndFindsSectionZero)
{
    {
        auto sram = fresh();
        int32_t v = 42;
        // Zero is a valid section number; just the offset 0 means the end of a chain, and the two
        // must not be confused.
        ASSERT_TRUE(sram->storeData(0, "Zero", &v, 4));
    }
    auto sram = fresh();
    EXPECT_FALSE(sram->isCorrupted());
    int32_t out = 0;
    EXPECT_TRUE(sram->getData(0, "Zero", &out, 4));
    EXPECT_EQ(out, 42);
    // Reads the file over the running image; the value is in the file, so it is still there.
    EXPECT_TRUE(sram->load());
    EXPECT_TRUE(sram->getData(0, "Zero", &out, 4));
}

TEST_F(SramManagerTest, aSectionWithoutItsAnchorGetsOneAtTheNextStore)
{
    std::vector<uint8_t> saved = savedImage();
    uint32_t section = le32(saved.data(), 24);
    // Cuts the section off from its tags. Their blocks stay allocated with nothing pointing to
    // them, which the checks at load accept.
    setLe32(saved.data(), section + 4, 0);
    writeBytes(homeFile("sram.bin"), saved);

    SramManager sram;
    ASSERT_FALSE(sram.isCorrupted());
    {
        LogCapture log;
        sram.report();
        EXPECT_TRUE(log.contains("This section is empty"));
    }
    int32_t v = 11, out = 0;
    ASSERT_TRUE(sram.storeData(3, "Gamma", &v, 4));
    EXPECT_TRUE(sram.getData(3, "Gamma", &out, 4));
    EXPECT_EQ(out, 11);
    const uint8_t* image = sram.getImage();
    // The section's offset from the file still holds, since offsets do not depend on the base
    // address.
    uint32_t anchor = le32(image, section + 4);
    ASSERT_NE(anchor, 0u);
    EXPECT_EQ(tagAt(image, anchor).kind, 0);
    // The store created the anchor first and put the new tag behind it; the tags cut off before do
    // not come back.
    EXPECT_EQ(tagAt(image, anchor).next, findTagOffset(image, 3, "Gamma"));
    EXPECT_TRUE(SramManager::isStructureValid(image));
}

TEST_F(SramManagerTest, clearZeroesTheWholeImage)
{
    auto sram = fresh();
    int32_t v = 42;
    ASSERT_TRUE(sram->storeData(1, "X", &v, 4));
    EXPECT_TRUE(sram->clearImage());
    const uint8_t* image = sram->getImage();
    // The head with its base address and marker is zeroed as well, so the image is not an empty
    // store but none at all until it is set up again.
    for (uint32_t i = 0; i < kImageBytes; ++i)
        if (image[i] != 0)
            FAIL() << "byte " << i;
}

TEST_F(SramManagerTest, exhaustedSpaceFailsTheStoreWithItsLine)
{
    auto sram = fresh();
    std::vector<uint8_t> big(kImageBytes, 0x5A);
    LogCapture log;
    EXPECT_FALSE(sram->storeData(1, "Big", big.data(), uint32_t(big.size())));
    EXPECT_TRUE(log.contains("SramManager::storeData - Unable to allocate memory for storage"));
    int32_t v = 1;
    // The failed store must not spoil the section or the free space for the next one.
    EXPECT_TRUE(sram->storeData(1, "Small", &v, 4));
}

TEST_F(SramManagerTest, usedSizeEndsTwelveBytesPastTheLastAllocatedNode)
{
    auto sram = fresh();
    int32_t v = 1;
    ASSERT_TRUE(sram->storeData(1, "X", &v, 4));
    const uint8_t* image = sram->getImage();
    uint32_t lastEnd = 0;
    // Bit 8 of a node's first word marks it as allocated. The last such node decides, so free gaps
    // in front of it count as used.
    for (uint32_t node = 8; node < kImageBytes; node += le32(image, node) >> 4)
        if (le32(image, node) & 8u)
            lastEnd = node + (le32(image, node) >> 4);
    // The 12 bytes are the size of the header of the node that follows. On a fresh image this
    // gives 28 + 12 = 40.
    EXPECT_EQ(sram->getUsedSize(), lastEnd + 12);
}

TEST_F(SramManagerTest, reportShowsEveryValueForm)
{
    auto sram = fresh();
    uint8_t c = 200;
    uint16_t s = 60000;
    int32_t l = -5;
    double d = 0.25;
    uint8_t binary[120];
    for (int i = 0; i < 120; ++i)
        binary[i] = uint8_t(i);
    // The length alone picks the form: 1, 2, 4 and 8 bytes are shown as numbers, other lengths as
    // hexadecimal bytes, of which at most 100 appear.
    ASSERT_TRUE(sram->storeData(2, "C", &c, 1));
    ASSERT_TRUE(sram->storeData(2, "S", &s, 2));
    ASSERT_TRUE(sram->storeData(2, "L", &l, 4));
    ASSERT_TRUE(sram->storeData(2, "D", &d, 8));
    ASSERT_TRUE(sram->storeData(2, "B", binary, 120));
    ASSERT_TRUE(sram->storeData(2, "T", binary, 3));
    LogCapture log;
    sram->report();
    for (const char* line : {"***** Sram Report Start *****", "----- Section #2 Start -----", "Tag ID = 0",
                             "This tag is empty", "Tag ID = 'C'", "Tag Data: Char = 200", "Tag Data: Short = 60000",
                             "Tag Data: Long = -5", "Tag Data: Double = ", "Tag Data Length = 120",
                             "Tag Data: Binary, first 100 bytes = ", "0x00 0x01 0x02 0x03 0x04 0x05 0x06 0x07 ",
                             "0x60 0x61 0x62 0x63 ", "Tag Data: Binary = ", "------ Section #2 End ------",
                             "****** Sram Report End ******", "Memory List Integrity Verified"})
        EXPECT_TRUE(log.contains(line)) << line;
    // The bytes count up from 0, so the hundredth is 0x63 and 0x64 would be the first one past the
    // limit.
    EXPECT_FALSE(log.contains("0x64 "));
}

// The password and the access-code digests show their length only, whatever their size; the same
// names in another section and other names in section 3 are shown in full.
TEST_F(SramManagerTest, reportShowsTheSecretTagsByNameAndLengthOnly)
{
    auto sram = fresh();
    struct Secret {
        const char* name;
        uint32_t length;
    };
    // The lengths reach each form of the report: 1, 2, 4 and 8 bytes would be printed as numbers,
    // 24 and 32 as bytes.
    const Secret secrets[] = {{"Password", 24},   {"AccessCode1", 32}, {"AccessCode2", 8},
                              {"AccessCode3", 4}, {"XhairCalCode", 2}, {"TestFeatureCode", 1}};
    uint8_t bytes[32];
    for (uint8_t& b : bytes)
        b = 0xA7;
    for (const Secret& secret : secrets)
        ASSERT_TRUE(sram->storeData(3, secret.name, bytes, secret.length));
    uint8_t shown[3] = {0xB1, 0xB2, 0xB3};
    ASSERT_TRUE(sram->storeData(3, "Other", shown, 3));
    // The same name as a hidden tag but in another section, so a rule that looked at the name
    // alone would hide it.
    ASSERT_TRUE(sram->storeData(4, "Password", shown, 3));
    LogCapture log;
    sram->report();
    for (const Secret& secret : secrets) {
        EXPECT_TRUE(log.contains("Tag ID = '" + std::string(secret.name) + "'")) << secret.name;
        EXPECT_TRUE(log.contains("Tag Data Length = " + std::to_string(secret.length))) << secret.name;
    }
    EXPECT_FALSE(log.contains("0xA7"));
    // What the byte 0xA7 would give in the number forms: 167 alone, 0xA7A7 = 42919 as two bytes,
    // and 0xA7A7A7A7 = -1482184793 as four signed bytes.
    for (const char* form : {"Char = 167", "Short = 42919", "Long = -1482184793", "Double = "})
        EXPECT_FALSE(log.contains(form)) << form;
    EXPECT_TRUE(log.contains("0xB1 0xB2 0xB3"));
    // Two lines are due, one for "Other" in section 3 and one for "Password" in section 4.
    EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                            [](const std::string& line) { return line.find("0xB1 0xB2 0xB3") != std::string::npos; }),
              2);
}

TEST_F(SramManagerTest, saveWritesTheWholeImageWithoutLeavingATemporaryFile)
{
    auto sram = fresh();
    int32_t v = 9;
    ASSERT_TRUE(sram->storeData(1, "X", &v, 4));
    ASSERT_TRUE(sram->save());
    std::vector<uint8_t> bytes = readBytes(homeFile("sram.bin"));
    ASSERT_EQ(bytes.size(), kImageBytes);
    // The manager is still alive here, so the file comes from save() and not from the destructor.
    EXPECT_EQ(std::memcmp(bytes.data(), sram->getImage(), kImageBytes), 0);
    int files = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(mHome.path()))
        ++files;
    // The one entry is sram.bin; a temporary that was not renamed or removed would be a second.
    EXPECT_EQ(files, 1);
}

}  // namespace
