#pragma once
// The fragment manager of one fixed memory image that describes itself, the settings image being
// the one user. The image survives restarts on disk, so everything about it is in the image:
//
//   offset 0  u32  self address: the 32-bit address of offset 0 when the image was last managed
//   offset 4  u8   main marker, 107 while consistent, 0 while a change is under way
//   offset 5  u8   backup marker (only with a backup half)
//   offset 8       the main region (offset 4 without markers), then optionally the backup region
//
// The region is a chain of fragments, each a 12-byte header and a payload:
//   word 0  bits 0-2 the ID 3, bit 3 in use, bits 4-31 the size with the header
//   word 1  address of the physically preceding fragment, 0 for the first
//   word 2  in a free fragment the next free one in address order, 0 for the last
// All words are little-endian. Addresses live in a 32-bit space of their own: this program
// places the image at a fixed synthetic address (setImageAddress), so images are byte-stable,
// and an image last managed at another address is rebased when it is adopted.
//
// Allocation is first fit over the address-ordered free list; a release merges with free
// neighbours at once. An image that fails the integrity check is never patched: it comes back
// from the backup half when there is one, otherwise it is set up afresh (isNewRegion).
// The manager takes no lock; its owner serialises the calls.

#include <cstdint>

class MemoryManager {
public:
    static constexpr uint32_t kFragmentId = 3;
    static constexpr uint8_t kMarkerValid = 107;
    static constexpr uint32_t kHeaderSize = 12;
    static constexpr uint32_t kMaxRegion = 0x0FFFFFFF;
    static constexpr uint32_t kDefaultImageAddress = 0x10000000;

    MemoryManager(void* image, uint32_t length, uint32_t blockSize, bool markers, bool startAfresh, bool backup);
    // Not meant to be used: they leave a manager without a region and say so in the log.
    MemoryManager();
    MemoryManager(const MemoryManager& other);
    MemoryManager& operator=(const MemoryManager& other);
    ~MemoryManager() = default;

    // The 32-bit address at which new managers place their image (a multiple of 4; 0 restores
    // the default). Changing it affects only managers built afterwards.
    static void setImageAddress(uint32_t address);
    static uint32_t imageAddress();

    void* allocate(uint32_t size, uint32_t alignment = 0);
    bool free(void* payload);
    void* reallocate(void* payload, uint32_t size, uint32_t alignment = 0);
    // Every byte written into the region goes through here, under the marker protocol.
    bool writeData(void* destination, const void* source, uint32_t length);

    bool getFirstFragment(void*& payload, uint32_t& size);
    bool isNewRegion() const { return mNewRegion; }
    uint32_t getRegionSize() const { return mRegionSize; }
    uint32_t roundUp(uint32_t size) const;

    uint32_t getFreeBytes() const;
    uint32_t getLargestFree() const;
    uint32_t getUsedBytes() const;
    uint32_t getTableSize() const;
    uint32_t getFragmentCount() const;
    uint32_t getFreeFragmentCount() const;
    uint32_t getUsedFragmentCount() const;
    uint32_t getFreeBlockCount() const;
    uint32_t getUsedBlockCount() const;
    double getConsumedPercent() const;
    double getFragmentationPercent() const;
    // A 32-bit address: the end of the last header or payload in use, plus the header that
    // follows; may lie 12 bytes beyond the region.
    uint32_t getUsedEnd() const;
    // The 32-bit address of image offset 0 (the self address written into the image).
    uint32_t getImageAddress() const { return mImageAddress; }

    bool checkIntegrity() const;
    void report() const;
    void dumpTable() const;
    void setStatsLevel(int32_t level);
    void resetStats();

    // Rebases the links of a region last managed at another address to the given one.
    void relocate(uint32_t imageAddress, uint32_t regionSize);

    void* allocateFragment(uint32_t size, uint32_t alignment, uint32_t& granted);
    bool freeFragment(void* payload, uint32_t& released);

private:
    void clearFields();
    bool adopt();
    void setUpAfresh();

    bool hasRegion() const { return mImage != nullptr && mRegionSize != 0; }
    uint32_t regionEnd() const { return mRegionStart + mRegionSize; }
    uint32_t addressOf(uint32_t offset) const { return mImageAddress + offset; }
    // Image offset of a stored link, or 0 when it is null or no header fits there.
    uint32_t linkToOffset(uint32_t link) const;
    // Image offset of the header before a payload pointer, or 0 when it is outside the region.
    uint32_t payloadToOffset(const void* payload) const;
    void* payloadPointer(uint32_t offset) const;

    uint32_t read32(uint32_t offset) const;
    uint32_t sizeOf(uint32_t fragment) const { return read32(fragment) >> 4; }
    uint32_t idOf(uint32_t fragment) const { return read32(fragment) & 7u; }
    bool isInUse(uint32_t fragment) const { return (read32(fragment) & 8u) != 0; }
    bool headerFits(uint32_t fragment) const;
    // The next fragment of a walk by sizes, or 0 at the region end or a header that does not
    // hold together (wrong ID, smaller than a header).
    uint32_t nextPhysical(uint32_t fragment) const;
    // The next fragment along the free list, or 0; a link that does not lead upwards ends it.
    uint32_t nextFree(uint32_t fragment) const;

    // The marker protocol: changes between begin and end; with a backup half, the ranges
    // written are copied over when the main marker is valid again.
    void beginChange();
    void endChange();
    void write32(uint32_t offset, uint32_t value);
    void writeBytes(uint32_t offset, const void* source, uint32_t length);
    void setWord0(uint32_t fragment, uint32_t size, bool inUse);
    void copyRegion(uint32_t fromStart, uint32_t toStart);

    // One walk of the free list, and one of the physical chain, for the figures.
    struct FreeFigures {
        uint64_t bytes = 0;
        uint32_t largest = 0;
        uint32_t count = 0;
    };
    struct ChainFigures {
        uint32_t usedBytes = 0;
        uint32_t fragments = 0;
        uint32_t usedFragments = 0;
    };
    FreeFigures freeFigures() const;
    ChainFigures chainFigures() const;

    // The usage figures: the counts are kept at every level, the request and byte sums (but for
    // the bytes freed) while the level is above 0.
    struct Stats {
        int32_t level = 0;
        uint32_t allocationCount = 0;
        uint32_t freeCount = 0;
        double allocatedBytes = 0.0;
        double freedBytes = 0.0;
        uint32_t requestCount = 0;
        uint32_t largestRequest = 0;
        uint32_t smallestRequest = 0xFFFFFFFFu;
        double requestedBytes = 0.0;
        uint32_t lowestFreeTotal = 0;
        uint32_t lowestLargestFree = 0;

        void noteRequest(uint32_t size);
        void noteLowWater(uint32_t freeBytes, uint32_t largestFree);
        // Everything but the level; both low-water marks start at lowWater.
        void reset(uint32_t lowWater);
    };

    // The ranges written since the outermost beginChange, for the backup half; past kMaxRanges
    // the whole region is copied.
    struct Changes {
        static constexpr int kMaxRanges = 16;
        struct Range {
            uint32_t offset;
            uint32_t length;
        };
        Range ranges[kMaxRanges] = {};
        int count = 0;
        bool overflowed = false;
        int depth = 0;

        void note(uint32_t offset, uint32_t length);
    };

    uint8_t* mImage = nullptr;
    uint32_t mImageAddress = 0;
    uint32_t mMainMarker = 0;    // image offset, 0 without markers
    uint32_t mBackupMarker = 0;  // image offset, 0 without a backup half
    uint32_t mRegionSize = 0;
    uint32_t mBlockSize = kHeaderSize;
    uint32_t mRegionStart = 0;  // image offset of the main region
    uint32_t mFreeHead = 0;     // image offset of the lowest free fragment, 0 for none
    Stats mStats;
    bool mHasMarkers = false;
    bool mHasBackup = false;
    bool mNewRegion = false;
    Changes mChanges;
};
