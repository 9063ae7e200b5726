/*
 * Exercises MemoryManager, an allocator whose whole state lives as bytes inside a caller's buffer,
 * so that an image can be saved and taken up again by a later manager. The tests build a manager
 * over a zeroed, reused or deliberately damaged buffer, then compare raw header words, query
 * results and captured log lines with values worked out by hand. Links inside the image are 32-bit
 * addresses relative to a settable image address, not host pointers, so expectations convert
 * between the two by offset. Tests that reopen an image end the first manager's scope before they
 * change or adopt the bytes.
 */
#include "containers/MemoryManager.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kImageSize = 2097152;
// The first 8 bytes hold the 32-bit self address and the marker bytes at offsets 4 and 5;
// fragments start at offset 8 and fill the rest without gaps.
constexpr uint32_t kRegion = kImageSize - 8;

// Reads little-endian whatever the host order is. The top byte is cast to unsigned before its
// shift, because a promoted int shifted by 24 could reach the sign bit. There is no bounds check:
// off + 3 must lie inside the vector.
uint32_t rd32(const std::vector<uint8_t>& b, uint32_t off)
{
    return b[off] | b[off + 1] << 8 | b[off + 2] << 16 | uint32_t(b[off + 3]) << 24;
}

void wr32(std::vector<uint8_t>& b, uint32_t off, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[off + i] = uint8_t(v >> (8 * i));
}

// First header word of a fragment: size in bytes, header included, from bit 4 up, the in-use flag
// in bit 3 and the ID 3 in the low three bits. For example word0(20, true) is 320 + 8 + 3 = 0x14B.
// The other two words are the predecessor's address and, for a free fragment, the next free one; 0
// means none.
uint32_t word0(uint32_t size, bool inUse) { return size << 4 | (inUse ? 8u : 0u) | 3u; }

// Places new managers at the given 32-bit address while it lives.
class ImageAddress {
public:
    // The address is global to MemoryManager, so the old value is kept here and put back by the
    // destructor. Declare this before the manager it is meant for, since the address is taken up
    // when a manager is constructed.
    explicit ImageAddress(uint32_t address) : mOld(MemoryManager::imageAddress())
    {
        MemoryManager::setImageAddress(address);
    }
    ~ImageAddress() { MemoryManager::setImageAddress(mOld); }

private:
    uint32_t mOld;
};

// The settings image as the settings store uses it: 2 MiB, block size 4, markers, no backup.
class MemoryManagerTest : public ::testing::Test {
protected:
    // Zero-filled, which a manager takes for a new region. The vector must not be resized during a
    // test, as managers and payload pointers refer straight into its storage.
    std::vector<uint8_t> mImage = std::vector<uint8_t>(kImageSize, 0);

    // The last three arguments are, in order: use markers, start afresh whatever the content, keep
    // a backup half. Calling this again on the same image is how the tests imitate a restart.
    MemoryManager make() { return MemoryManager(mImage.data(), kImageSize, 4, true, false, false); }
    // Turns a host pointer into an image offset, so that results can be compared with fixed
    // numbers although the vector lands at a different host address on each run. The payload must
    // point into mImage.
    uint32_t offsetOf(const void* payload) const
    {
        return uint32_t(static_cast<const uint8_t*>(payload) - mImage.data());
    }
};

}  // namespace

TEST_F(MemoryManagerTest, freshImageGoldenBytes)
{
    ImageAddress at(0x00400000);
    LogCapture log;
    MemoryManager mm(mImage.data(), kImageSize, 4, true, false, false);
    EXPECT_TRUE(mm.isNewRegion());
    EXPECT_TRUE(log.contains("MemoryManager constructor: memAddr = 4194304, length = 2097152, blockSize = 4"));
    EXPECT_TRUE(log.contains("Memory Manager: New memory region assigned"));

    const uint8_t golden[] = {
        0x00, 0x00, 0x40, 0x00,  // self address 0x00400000
        107,  0x00, 0x00, 0x00,  // main marker; no backup marker
        0x83, 0xFF, 0xFF, 0x01,  // ID 3, free, size 0x1FFFF8
        0x00, 0x00, 0x00, 0x00,  // no predecessor
        0x00, 0x00, 0x00, 0x00,  // end of the free list
    };
    // Compares only the 8 header bytes and the 12 of the one fragment. The size word is 0x1FFFF8
    // << 4 | 3 = 0x01FFFF83, stored low byte first.
    EXPECT_EQ(std::vector<uint8_t>(mImage.begin(), mImage.begin() + sizeof golden),
              std::vector<uint8_t>(golden, golden + sizeof golden));
    EXPECT_EQ(mm.getRegionSize(), kRegion);
    // Free bytes count payload only, so even an empty region reports 12 less than its size.
    EXPECT_EQ(mm.getFreeBytes(), kRegion - 12);
    EXPECT_EQ(mm.getFragmentCount(), 1u);
    // The used end includes the header of the trailing free fragment: 8 image bytes plus 12.
    // Saving up to here keeps every header of the fresh image.
    EXPECT_EQ(mm.getUsedEnd(), 0x00400000u + 8 + 12);
    void* first = nullptr;
    uint32_t size = 0;
    // Only fragments in use count as a first fragment; the single free one does not.
    EXPECT_FALSE(mm.getFirstFragment(first, size));
}

TEST_F(MemoryManagerTest, firstAllocationSplitsTheFreeFragment)
{
    ImageAddress at(0x00400000);
    MemoryManager mm = make();  // copy elision: the one manager over the image
    void* p = mm.allocate(8);
    ASSERT_NE(p, nullptr);
    // 8 image bytes plus the fragment's own 12-byte header put the payload at offset 20. The
    // fragment is 12 + 8 = 20 bytes long, so the remaining free one starts at 28, with its
    // predecessor word at 32 and its free link at 36.
    EXPECT_EQ(offsetOf(p), 8u + 12);
    EXPECT_EQ(rd32(mImage, 8), word0(20, true));
    EXPECT_EQ(rd32(mImage, 28), word0(kRegion - 20, false));
    EXPECT_EQ(rd32(mImage, 32), 0x00400008u);  // preceded by the first fragment
    EXPECT_EQ(rd32(mImage, 36), 0u);
    EXPECT_EQ(mm.getFreeBytes(), kRegion - 20 - 12);
    EXPECT_EQ(mm.getUsedBytes(), 8u);
    EXPECT_EQ(mm.getUsedEnd(), 0x00400000u + 28 + 12);
    EXPECT_EQ(mImage[4], 107);

    void* first = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(mm.getFirstFragment(first, size));
    EXPECT_EQ(first, p);
    EXPECT_EQ(size, 8u);
}

TEST_F(MemoryManagerTest, smallRemainderIsGrantedWholeAndOversizeRequestsFail)
{
    MemoryManager mm = make();
    // 12 bytes or less would be left over: the whole free fragment is taken.
    uint32_t granted = 0;
    // The request needs kRegion - 8 bytes with its header, leaving 8, too few for another 12-byte
    // header. The caller therefore gets those 8 bytes too, and granted reports the real payload
    // size rather than the requested one.
    void* all = mm.allocateFragment(kRegion - 12 - 8, 0, granted);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(granted, kRegion - 12);
    EXPECT_EQ(mm.getFreeFragmentCount(), 0u);
    EXPECT_TRUE(mm.checkIntegrity());

    LogCapture log;
    EXPECT_EQ(mm.allocate(4), nullptr);
    int oom = 0;
    for (const std::string& line : log.lines())
        oom += line.rfind("Memory Manager Error: Out Of Memory on line ", 0) == 0;
    // One failed allocation writes two such lines. They are counted before the two calls below,
    // whose own messages are not checked.
    EXPECT_EQ(oom, 2);
    EXPECT_EQ(mm.allocate(0), nullptr);
    // Rounding this size up to the block size would wrap to 0 in 32 bits, so it must be refused
    // and not treated as a tiny request.
    EXPECT_EQ(mm.allocate(0xFFFFFFFFu), nullptr);
}

TEST_F(MemoryManagerTest, releaseMergesNeighboursAndRefusesBadAddresses)
{
    MemoryManager mm = make();
    void* a = mm.allocate(16);
    void* b = mm.allocate(16);
    void* c = mm.allocate(16);
    void* d = mm.allocate(16);
    ASSERT_NE(d, nullptr);
    // Each fragment is 16 + 12 = 28 bytes. Freeing a and c first leaves b between two free
    // neighbours, so that freeing b has to merge in both directions at once: 3 * 28 = 84 bytes
    // starting at offset 8.
    EXPECT_TRUE(mm.free(a));
    EXPECT_TRUE(mm.free(c));
    EXPECT_EQ(mm.getFreeFragmentCount(), 3u);  // a, c and the tail
    EXPECT_TRUE(mm.free(b));                   // between two free ones: a, b, c become one
    EXPECT_EQ(mm.getFreeFragmentCount(), 2u);
    EXPECT_EQ(rd32(mImage, 8), word0(3 * 28, false));
    EXPECT_TRUE(mm.checkIntegrity());
    EXPECT_TRUE(mm.free(d));  // and everything is one free fragment again
    EXPECT_EQ(mm.getFragmentCount(), 1u);
    EXPECT_EQ(mm.getFreeBytes(), kRegion - 12);

    LogCapture log;
    // After the merge d's former header lies inside a larger free fragment. The address is still
    // within the image, which is why no Illegal Address line is logged, unlike for the two calls
    // that follow.
    EXPECT_FALSE(mm.free(d));  // twice: refused silently
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(mm.free(nullptr));
    uint8_t outside[16];
    // The pointer is 12 bytes into the array so that even the place where a header would be is
    // valid stack memory.
    EXPECT_FALSE(mm.free(outside + 12));
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.contains("Memory Manager Error: Illegal Address on line "));
    EXPECT_TRUE(mm.checkIntegrity());
}

TEST_F(MemoryManagerTest, alignedAllocationLeavesAFreePaddingFragment)
{
    ImageAddress at(0x00400000);
    MemoryManager mm = make();
    struct Row {
        uint32_t alignment;
    };
    // Sizes that are not powers of two are covered as well. Since fragments keep to multiples of
    // 4, alignment 10 in effect needs a multiple of 20 and alignment 7 a multiple of 28.
    for (Row row : {Row{64}, Row{4096}, Row{10}, Row{7}}) {
        SCOPED_TRACE(row.alignment);
        void* p = mm.allocate(10, row.alignment);
        ASSERT_NE(p, nullptr);
        // Alignment applies to the 32-bit image address, not to the host pointer, which may well
        // be unaligned.
        uint32_t address = 0x00400000u + offsetOf(p);
        EXPECT_EQ(address % row.alignment, 0u);
        // Sizes stay multiples of 4, so the image still passes its own check.
        EXPECT_TRUE(mm.checkIntegrity());
        EXPECT_TRUE(mm.free(p));
        EXPECT_TRUE(mm.checkIntegrity());
    }
    // Each release must also merge the padding in front of the payload; otherwise padding
    // fragments would pile up from row to row.
    EXPECT_EQ(mm.getFragmentCount(), 1u);
}

TEST_F(MemoryManagerTest, writeDataStaysInsideTheRegion)
{
    MemoryManager mm = make();
    uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    uint8_t* end = mImage.data() + kImageSize;
    EXPECT_TRUE(mm.writeData(end - 8, bytes, 8));
    EXPECT_EQ(mImage[kImageSize - 1], 8);
    // The main marker must read 107 again once a change is complete, because a 0 there makes the
    // next start-up reject the image.
    EXPECT_EQ(mImage[4], 107);

    LogCapture log;
    // The last accepted write ended exactly at the image end; this one starts a byte later and
    // would run one byte over. It must be refused as a whole, not shortened.
    EXPECT_FALSE(mm.writeData(end - 7, bytes, 8));
    EXPECT_FALSE(mm.writeData(mImage.data() + 7, bytes, 1));  // the header bytes of the image
    EXPECT_EQ(mImage[7], 0);
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.contains("Memory Manager Error: Attempt to copy to memory not currently being managed "));
}

TEST_F(MemoryManagerTest, reallocateCopiesTheOldPayloadOnly)
{
    MemoryManager mm = make();
    auto* old = static_cast<uint8_t*>(mm.allocate(8));
    void* neighbour = mm.allocate(8);
    ASSERT_NE(neighbour, nullptr);
    const uint8_t pattern[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    ASSERT_TRUE(mm.writeData(old, pattern, 8));

    // The neighbour blocks growth in place, so the payload moves. Only the old 8 bytes may be
    // copied: copying 40 would bring along the neighbour's header, whose first byte is 0x4B, and
    // the zero check below would catch it at index 8.
    auto* grown = static_cast<uint8_t*>(mm.reallocate(old, 40));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(std::memcmp(grown, pattern, 8), 0);
    for (int i = 8; i < 40; ++i)
        EXPECT_EQ(grown[i], 0) << i;  // not the header of the fragment after the old one
    // The neighbour and the grown fragment; the old one has been released.
    EXPECT_EQ(mm.getUsedFragmentCount(), 2u);
    EXPECT_TRUE(mm.checkIntegrity());

    // Failing: the old fragment stays in use with its content.
    EXPECT_EQ(mm.reallocate(grown, kRegion), nullptr);
    EXPECT_EQ(std::memcmp(grown, pattern, 8), 0);
    EXPECT_EQ(mm.getUsedFragmentCount(), 2u);
    EXPECT_EQ(mm.reallocate(grown, 0), nullptr);
    EXPECT_EQ(mm.reallocate(nullptr, 8), nullptr);
    EXPECT_EQ(mm.getUsedFragmentCount(), 2u);
}

TEST_F(MemoryManagerTest, imageSavedAtOneAddressIsAdoptedAtAnother)
{
    void* header = nullptr;
    {
        ImageAddress at(0x00400000);
        MemoryManager mm = make();
        header = mm.allocate(16);
        void* gap = mm.allocate(32);
        void* kept = mm.allocate(8);
        ASSERT_NE(kept, nullptr);
        ASSERT_TRUE(mm.free(gap));  // a free fragment in the middle, linked to the tail
        ASSERT_TRUE(mm.writeData(header, "settings header", 16));
    }
    // Copied before the next manager is built, because adoption rewrites the links in place.
    std::vector<uint8_t> saved = mImage;

    ImageAddress at(0x7FFF0000);
    LogCapture log;
    MemoryManager mm = make();
    EXPECT_FALSE(mm.isNewRegion());
    EXPECT_TRUE(log.contains("Memory Manager: Previously managed memory region assigned"));
    EXPECT_EQ(rd32(mImage, 0), 0x7FFF0000u);
    const uint32_t delta = 0x7FFF0000u - 0x00400000u;
    uint32_t moved = 0;
    // Fragments lie end to end, so adding each size leads to the next header and finally to
    // kImageSize. The size word must be unchanged, while the predecessor and free-link words shift
    // by delta, except that 0 stays 0 as the end mark.
    for (uint32_t f = 8; f < kImageSize; f += rd32(mImage, f) >> 4) {
        EXPECT_EQ(rd32(mImage, f), rd32(saved, f));
        for (uint32_t w = 4; w <= 8; w += 4) {
            uint32_t before = rd32(saved, f + w);
            EXPECT_EQ(rd32(mImage, f + w), before == 0 ? 0 : before + delta) << f << "+" << w;
            moved += before != 0;
        }
    }
    // Guards against a walk that compared nothing but zeros: three predecessor links plus the link
    // from the gap to the tail make four.
    EXPECT_GE(moved, 4u);

    void* first = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(mm.getFirstFragment(first, size));
    // The host buffer did not move, so the old payload pointer is still right; only the addresses
    // stored in the image changed.
    EXPECT_EQ(first, header);
    EXPECT_EQ(size, 16u);
    EXPECT_STREQ(static_cast<const char*>(first), "settings header");
    EXPECT_EQ(mm.getFreeFragmentCount(), 2u);
    // The free gap of 32 bytes is found first again.
    void* again = mm.allocate(32);
    // The gap follows the 28-byte first fragment, and its 32 bytes fit the request exactly, so its
    // payload is at 48.
    EXPECT_EQ(offsetOf(again), 8u + 28 + 12);
    EXPECT_TRUE(mm.checkIntegrity());
}

TEST_F(MemoryManagerTest, foreignImageWithADifferentSelfAddressRelocates)
{
    // Written byte by byte as another unit would leave it: self address 0x0135A000, one header
    // fragment of 16 bytes in use, then the free rest.
    wr32(mImage, 0, 0x0135A000);
    mImage[4] = 107;
    wr32(mImage, 8, word0(28, true));
    wr32(mImage, 12, 0);
    wr32(mImage, 16, 0);
    wr32(mImage, 36, word0(kRegion - 28, false));
    // Address of the first fragment, at offset 8, in the other unit's terms. Adoption must turn it
    // into 0x10000000 + 8.
    wr32(mImage, 40, 0x0135A008);
    wr32(mImage, 44, 0);
    ImageAddress at(0x10000000);
    MemoryManager mm = make();
    EXPECT_FALSE(mm.isNewRegion());
    EXPECT_EQ(rd32(mImage, 40), 0x10000008u);
    EXPECT_EQ(mm.getFreeBytes(), kRegion - 28 - 12);
}

TEST_F(MemoryManagerTest, nodeSegmentInTheFirstFragmentIsRepaired)
{
    {
        MemoryManager mm = make();
        mm.allocate(8);
    }
    // Offset 12 is the first fragment's predecessor word, which must be 0. A wrong value here is
    // mended and the content kept, whereas a wrong predecessor further on discards the image.
    wr32(mImage, 12, 0x1234);
    LogCapture log;
    MemoryManager mm = make();
    EXPECT_TRUE(log.contains("Memory Manager Warning: Node segment found "));
    EXPECT_FALSE(mm.isNewRegion());
    EXPECT_EQ(rd32(mImage, 12), 0u);
}

TEST_F(MemoryManagerTest, fullImageIsStillAdopted)
{
    {
        MemoryManager mm = make();
        // Takes the entire region, so the image has no free list at all. On reopening that is
        // worth a warning but is not damage.
        ASSERT_NE(mm.allocate(kRegion - 12), nullptr);
    }
    LogCapture log;
    MemoryManager mm = make();
    EXPECT_TRUE(log.contains("Memory Manager Warning: Unable to find any free nodes "));
    EXPECT_FALSE(mm.isNewRegion());
    EXPECT_EQ(mm.getFreeBytes(), 0u);
}

// Every damage makes the next start-up begin afresh, promptly and with a sound empty image.
TEST_F(MemoryManagerTest, damagedImagesStartAfresh)
{
    // Layout made by prepare(): A(16) at 8, gap(free, 32) at 36, B(8) at 80, tail free at 100.
    const uint32_t base = MemoryManager::kDefaultImageAddress;
    struct Row {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* logged;
    };
    // Each row breaks one rule. Useful offsets are 44, the gap's free link; 80, B's size word; 84,
    // B's predecessor, rightly base + 36; and 100, the tail's size word, rightly kRegion - 92. A
    // null logged means that only the outcome is checked, not the message.
    const Row rows[] = {
        {"marker 0", [](auto& b) { b[4] = 0; }, nullptr},
        {"self address 0", [](auto& b) { wr32(b, 0, 0); }, nullptr},
        {"size 0 would never end a walk", [](auto& b) { wr32(b, 80, word0(0, true)); },
         "Memory Manager Error: Fragment Found without Valid ID on line "},
        {"size below a header", [](auto& b) { wr32(b, 80, word0(8, true)); }, nullptr},
        {"size not a multiple of 4", [](auto& b) { wr32(b, 80, word0(21, true)); }, nullptr},
        {"wrong ID", [](auto& b) { wr32(b, 80, word0(20, true) & ~7u); }, nullptr},
        {"wrong predecessor", [&](auto& b) { wr32(b, 84, base + 8); }, nullptr},
        {"last fragment runs past the end", [](auto& b) { wr32(b, 100, word0(kRegion - 92 + 4, false)); },
         "Memory Manager Error: Memory length is "},
        {"free list points back",
         [&](auto& b) {
             // The tail at 100 links to the gap at 36 while the gap links to the tail, which makes
             // a cycle. A check that just followed links would never come to an end.
             wr32(b, 108, base + 36);
             wr32(b, 44, base + 100);
         },
         "Memory Manager Error: Unable to find free list "},
        {"free list loops on itself", [&](auto& b) { wr32(b, 44, base + 36); }, nullptr},
        {"free list into a fragment in use", [&](auto& b) { wr32(b, 44, base + 80); }, nullptr},
        {"free list skips a free fragment", [&](auto& b) { wr32(b, 44, 0); }, nullptr},
        {"free list link outside the image", [&](auto& b) { wr32(b, 44, base + kImageSize + 64); }, nullptr},
        {"in-use bit cleared without a link", [](auto& b) { wr32(b, 80, word0(20, false)); }, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Rows share mImage, so it is zeroed to keep one row's leftovers from being adopted by the
        // next.
        std::fill(mImage.begin(), mImage.end(), 0);
        {
            MemoryManager mm = make();
            void* a = mm.allocate(16);
            void* gap = mm.allocate(32);
            void* b = mm.allocate(8);
            ASSERT_EQ(offsetOf(b), 92u);
            ASSERT_TRUE(mm.free(gap));
            ASSERT_NE(a, nullptr);
        }
        row.damage(mImage);
        LogCapture log;
        MemoryManager mm = make();
        // Damage is never partly mended here: the result must equal a fresh image, with one free
        // fragment over the whole region.
        EXPECT_TRUE(mm.isNewRegion());
        if (row.logged != nullptr) {
            EXPECT_TRUE(log.contains(row.logged));
        }
        EXPECT_EQ(rd32(mImage, 8), word0(kRegion, false));
        EXPECT_EQ(mImage[4], 107);
        EXPECT_EQ(rd32(mImage, 0), base);
        EXPECT_EQ(mm.getFreeBytes(), kRegion - 12);
        EXPECT_TRUE(mm.checkIntegrity());
    }
}

TEST_F(MemoryManagerTest, startAfreshFlagAndMissingMarkersIgnoreTheContent)
{
    {
        MemoryManager mm = make();
        mm.allocate(8);
    }
    // The image is intact and would be adopted, but the fifth argument overrides that.
    MemoryManager afresh(mImage.data(), kImageSize, 4, true, true, false);
    EXPECT_TRUE(afresh.isNewRegion());
    EXPECT_EQ(afresh.getFragmentCount(), 1u);

    std::vector<uint8_t> small(64, 0xAB);
    // Without markers the 0xAB filler can't be mistaken for an earlier image. The region is 64 - 4
    // = 60 bytes, not half of that, so the backup request has no effect without markers.
    MemoryManager plain(small.data(), 64, 4, false, false, true);
    EXPECT_TRUE(plain.isNewRegion());
    EXPECT_EQ(plain.getRegionSize(), 60u);
    EXPECT_EQ(rd32(small, 4), word0(60, false));  // the region follows the self address
}

TEST_F(MemoryManagerTest, backupHalfRestoresADamagedMain)
{
    std::vector<uint8_t> image(4096, 0);
    // The space after the 8 image bytes is split in two: 4088 / 2 = 2044 bytes each, the main half
    // at offset 8 and the backup at 2052.
    const uint32_t region = (4096 - 8) / 2;
    void* data = nullptr;
    {
        MemoryManager mm(image.data(), 4096, 4, true, false, true);
        EXPECT_EQ(mm.getRegionSize(), region);
        data = mm.allocate(20);
        void* other = mm.allocate(100);
        ASSERT_TRUE(mm.writeData(data, "kept in both halves", 20));
        ASSERT_TRUE(mm.free(other));
        EXPECT_EQ(image[4], 107);
        EXPECT_EQ(image[5], 107);
        // The halves match byte for byte, so the links in the backup name main-half addresses too
        // and a plain copy is enough to restore it.
        EXPECT_EQ(std::memcmp(image.data() + 8, image.data() + 8 + region, region), 0);
    }
    // An interrupted change: the main half is half-written, the backup is whole.
    image[4] = 0;
    wr32(image, 8, 0xDEADBEEF);
    LogCapture log;
    MemoryManager mm(image.data(), 4096, 4, true, false, true);
    EXPECT_TRUE(log.contains("MemoryManager: Main memory area corrupted, restoring backup copy"));
    EXPECT_FALSE(mm.isNewRegion());
    EXPECT_STREQ(static_cast<const char*>(data), "kept in both halves");
    EXPECT_TRUE(mm.checkIntegrity());
}

// A change of more ranges than the journal keeps (16) copies the whole main half over the backup.
TEST_F(MemoryManagerTest, backupHalfFollowsAChangeOfManyRanges)
{
    std::vector<uint8_t> image(4096, 0);
    const uint32_t region = (4096 - 8) / 2;
    MemoryManager mm(image.data(), 4096, 4, true, false, true);
    for (int i = 0; i < 20; ++i)
        ASSERT_NE(mm.allocate(16), nullptr);
    // One change: the self address and the back link of each of the 20 fragments after the first.
    mm.relocate(mm.getImageAddress() + 0x1000, region);
    EXPECT_EQ(image[4], 107);
    EXPECT_EQ(image[5], 107);
    EXPECT_EQ(std::memcmp(image.data() + 8, image.data() + 8 + region, region), 0);
}

TEST_F(MemoryManagerTest, managerWithoutARegionRefusesEverything)
{
    LogCapture log;
    MemoryManager none;
    EXPECT_TRUE(log.contains("Memory Manager Error: Invalid Operation on line "));
    std::vector<uint8_t> tiny(4, 0);
    MemoryManager tooSmall(tiny.data(), 4, 4, true, false, false);
    MemoryManager nullImage(nullptr, 4096, 4, true, false, false);
    std::vector<uint8_t> small(24, 0);
    // One block of 8 bytes plus a 12-byte header needs 20 bytes, but only 16 remain after the
    // image header.
    MemoryManager noRoom(small.data(), 24, 8, true, false, false);  // R = 16 < 8 + 12
    for (MemoryManager* mm : {&none, &tooSmall, &nullImage, &noRoom}) {
        // Cleared for each manager, so that each must log its own refusal.
        log.clear();
        EXPECT_EQ(mm->allocate(8), nullptr);
        uint8_t x[16];
        EXPECT_FALSE(mm->free(x + 12));
        EXPECT_EQ(mm->reallocate(x + 12, 4), nullptr);
        EXPECT_FALSE(mm->writeData(x, x, 1));
        // With no region there are no fragments to find fault with, so the check passes.
        EXPECT_TRUE(mm->checkIntegrity());
        EXPECT_EQ(mm->getFragmentCount(), 0u);
        EXPECT_TRUE(log.contains("Memory Manager Error: Illegal Address on line "));
    }
    // A manager that turns down its buffer must leave the bytes untouched, without even a self
    // address or marker.
    EXPECT_TRUE(std::all_of(small.begin(), small.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(MemoryManagerTest, reportAndTable)
{
    ImageAddress at(0x00400000);
    MemoryManager mm = make();
    // Set before the allocation that the counts in the report have to include.
    mm.setStatsLevel(1);
    void* p = mm.allocate(8);
    ASSERT_NE(p, nullptr);
    LogCapture log;
    mm.report();
    // The table size is 2 fragments times 12 bytes, 0x18. Available memory is 0x1FFFF8 less the
    // used fragment's 20 bytes and the free one's header of 12, which gives 0x1FFFD8.
    for (const char* line : {
             "--- Memory Manager Report Start ---",
             "Memory List Integrity Verified",
             "Memory Address = 0x00400008",
             "Total Memory Length = 0x001FFFF8",
             "Block Size = 0x00000004",
             "Allocation Table Entry Size = 0x0000000C",
             "Allocation Table Size = 0x00000018",
             "Available Memory = 0x001FFFD8",
             "Allocated Memory = 0x00000008",
             "Current Memory Fragments = 2",
             "Used Memory Fragments = 1",
             "Allocation Count = 1",
             "Allocation Request Count = 1",
             "Average Allocation Request Size = 8",
             "--- Memory Manager Report End ---",
         }) {
        EXPECT_TRUE(log.contains(line)) << line;
    }
    log.clear();
    mm.dumpTable();
    ASSERT_GE(log.lines().size(), 5u);
    EXPECT_EQ(log.lines()[1], "ADDRESS \tLENGTH\tPREVIOUS\tFREE");
    // Addresses are those of the headers, lengths those of the payloads. The fourth column is left
    // out for a fragment in use.
    EXPECT_EQ(log.lines()[2], "0x00400008\t0x00000008\t0x00000000");
    EXPECT_EQ(log.lines()[3], "0x0040001C\t0x001FFFD8\t0x00400008\tYes");
}

// Sizes by the image format: a fragment is its payload rounded to the block size (4) plus the
// 12-byte header; the low-water marks follow every allocation but no release, and a reset
// starts them again from the whole region.
TEST_F(MemoryManagerTest, statisticsKeepLowWaterMarksAndAResetKeepsTheLevel)
{
    MemoryManager mm = make();
    mm.setStatsLevel(1);
    void* a = mm.allocate(8);
    ASSERT_NE(mm.allocate(100), nullptr);
    ASSERT_NE(mm.allocate(8), nullptr);
    ASSERT_TRUE(mm.free(a));  // a's 8 bytes lie free apart from the rest of the region
    // Too big for a's 8 freed bytes, so it comes from the rest. That makes the total free size 8
    // more than the largest contiguous one.
    void* d = mm.allocate(200);
    ASSERT_NE(d, nullptr);
    // The rest: the region less 20 + 112 + 20 + 212 bytes, less its own header.
    const uint32_t rest = kRegion - 364 - 12;
    auto hex = [](uint32_t v) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%.8X", v);
        return std::string(text);
    };
    LogCapture log;
    // Matches whole lines, so "Freed Size = 8" is not satisfied by a line that goes on, such as
    // "Freed Size = 80".
    auto shows = [&log](const std::string& line) {
        return std::find(log.lines().begin(), log.lines().end(), line) != log.lines().end();
    };
    mm.report();
    for (const std::string& line : {
             "Smallest Free Total Size Remaining = " + hex(rest + 8),
             "Smallest Free Contiguous Size Remaining = " + hex(rest),
             std::string("Allocation Count = 4"),
             std::string("Freed Count = 1"),
             std::string("Allocated Size = 316"),
             std::string("Freed Size = 8"),
             std::string("Allocation Request Count = 4"),
             std::string("Largest Allocation Request = 200"),
             std::string("Smallest Allocation Request = 8"),
             std::string("Average Allocation Request Size = 79"),
         }) {
        EXPECT_TRUE(shows(line)) << line;
    }

    // Clears the counts but not the level: the release and allocation that follow are counted
    // without another setStatsLevel call.
    mm.resetStats();
    ASSERT_TRUE(mm.free(d));             // d joins the rest: the region less 20 + 112 + 20 bytes
    // 4 + 12 = 16 of a's 20 bytes; the 4 left over can't form a fragment, so 8 bytes are granted.
    // Hence Allocated Size is 8 while the largest and smallest request are 4.
    ASSERT_NE(mm.allocate(4), nullptr);  // takes a's fragment whole
    const uint32_t joined = kRegion - 152 - 12;
    log.clear();
    mm.report();
    for (const std::string& line : {
             "Smallest Free Total Size Remaining = " + hex(joined),
             "Smallest Free Contiguous Size Remaining = " + hex(joined),
             std::string("Allocation Count = 1"),
             std::string("Freed Count = 1"),
             std::string("Allocated Size = 8"),
             std::string("Allocation Request Count = 1"),
             std::string("Largest Allocation Request = 4"),
             std::string("Smallest Allocation Request = 4"),
         }) {
        EXPECT_TRUE(shows(line)) << line;
    }
}

TEST_F(MemoryManagerTest, levelTwoTracesEveryOperation)
{
    ImageAddress at(0x00400000);
    MemoryManager mm = make();
    LogCapture log;
    mm.setStatsLevel(2);
    // Switching to level 2 prints the report and the table by itself, before any operation.
    EXPECT_TRUE(log.contains("Memory Length = 0x001FFFF8"));
    EXPECT_TRUE(log.contains("---------- Allocation Table Start ----------"));
    log.clear();
    void* p = mm.allocate(8);
    EXPECT_TRUE(log.contains("Successfully allocated 0x00000008 bytes"));
    EXPECT_TRUE(log.contains("Memory List Integrity Verified"));
    log.clear();
    EXPECT_TRUE(mm.free(p));
    EXPECT_TRUE(log.contains("Successfully freed memory location 0x00400014"));
    log.clear();
    EXPECT_FALSE(mm.free(p));
    // The refusal of a second release, silent at the default level, does leave a trace here.
    EXPECT_TRUE(log.contains("Request to free memory location 0x00400014 failed"));
    log.clear();
    EXPECT_EQ(mm.allocate(kRegion), nullptr);
    EXPECT_TRUE(log.contains("Request to allocate 0x001FFFF8 bytes failed"));
}
