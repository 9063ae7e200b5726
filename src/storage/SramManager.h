#pragma once
// The settings image: one 2 MB block of memory that holds every persistent setting of the unit and
// is kept on disk byte for byte as "sram.bin" in the unit's folder. The fragment manager
// (MemoryManager) hands out nodes inside it; on those nodes this manager keeps a chain of numbered
// sections, and in every section a chain of tags, each naming one stored value by a name or by a
// 16-bit number.
//
//   offset 0   u32 base value, the address the node links were computed from
//   offset 4   u8  marker, 107 while the image is consistent
//   offset 8       the fragment area; its first node holds the header record at offset 20:
//              u32 0xFFFF0123, u32 offset of the first section record
//   section    u16 number, u16 unused, u32 first tag (the anchor, numeric key 0), u32 next section
//   tag        u8 kind (0 numeric, 1 name), 3 unused, u32 data offset, u32 length, u32 next tag,
//              then the u16 key or the name with its terminating zero
//
// Every offset counts from byte 0 of the image, so only the node links move when an image is loaded
// at another base. All integers are little-endian. Images come from outside (the USB drive, the
// serial transfer), so every offset is bounds-checked before use and an image whose chains do not
// hold together is refused as a whole.
//
// The image is used from the user-interface thread only and takes no lock.

#include "containers/Array.h"
#include "containers/CountPtr.h"

#include <cstdint>

class MemoryManager;
class String;

class SramManager {
public:
    static constexpr uint32_t kImageSize = 0x200000;
    static constexpr uint32_t kValidationFlag = 0xFFFF0123u;
    static constexpr uint32_t kBlockSize = 4;

    // Loads "sram.bin" from the unit's folder, or starts an empty image.
    SramManager();
    // Writes "sram.bin" and releases the image.
    ~SramManager();
    SramManager(const SramManager&) = delete;
    SramManager& operator=(const SramManager&) = delete;

    bool load();
    bool save();
    // Writes "sram.bin" and releases the image, as the destructor does; false when not written.
    bool close();

    bool isManaged() const { return mManager != nullptr; }
    // The image was started empty at the last load: the saved one was missing or damaged.
    bool isCorrupted() const { return mCorrupted; }
    // There was no saved image at the last load: a new unit, not a damaged one.
    bool isNewUnit() const { return mNewUnit; }
    uint8_t* getImage() { return mImage; }
    uint32_t getImageSize() const { return kImageSize; }
    uint32_t getUsedSize() const;
    uint32_t getCapacity() const;
    uint32_t getFreeSize() const;
    // Zeroes every byte; the managers' view stays stale until the next load.
    bool clearImage();

    bool storeData(uint16_t section, const char* name, const void* data, uint32_t length);
    bool storeData(uint16_t section, uint16_t key, const void* data, uint32_t length);
    // A stored value longer than length rounded up to 4 bytes is not read; a shorter one fills only
    // its own leading bytes of buffer.
    bool getData(uint16_t section, const char* name, void* buffer, uint32_t length) const;
    bool getData(uint16_t section, uint16_t key, void* buffer, uint32_t length) const;
    bool getDataSize(uint16_t section, const char* name, uint32_t& length) const;
    bool getDataSize(uint16_t section, uint16_t key, uint32_t& length) const;
    bool removeData(uint16_t section, const char* name);
    bool listNames(uint16_t section, Array<CountPtr<String>>& names) const;
    void report() const;

    // Whole-image copies ("settings.bin"). A file is taken only when it is exactly one image that
    // the fragment manager adopts and whose header, sections and tags hold together; otherwise
    // the image in use is left as it was.
    bool saveImageFile(const char* path) const;
    bool loadImageFile(const char* path);
    // The same for an image received whole: its bytes, zeros after them up to the image size.
    bool loadImageBytes(const uint8_t* bytes, uint32_t length);

    // The image's first-section offset as the manager holds it (0 while there is none).
    uint32_t getFirstSectionOffset() const { return mFirstSection; }

    // Checks that the sections, tags and data blocks of an adopted image lie in allocated nodes of
    // their own. Public so that a received image can be checked before it is taken.
    static bool isStructureValid(const uint8_t* image);

private:
    struct Key {
        uint8_t kind;  // 0 numeric, 1 name
        uint16_t number;
        const char* name;
    };
    struct SectionRecord {
        uint16_t number;
        uint32_t firstTag;
        uint32_t next;
    };
    struct TagRecord {
        uint8_t kind;
        uint32_t data;
        uint32_t length;
        uint32_t next;
        uint16_t number;
        const char* name;  // Inside the image, terminated within the tag's node; null for kind 0.
    };

    static Key nameKey(const char* name) { return Key{1, 0, name}; }
    static Key numberKey(uint16_t key) { return Key{0, key, nullptr}; }

    void discard();
    bool adoptCandidate(uint8_t* candidate);
    bool store(uint16_t section, const Key& key, const void* data, uint32_t length);
    bool replaceBlock(uint32_t tag, const TagRecord& current, const void* data, uint32_t length);
    bool fetch(uint16_t section, const Key& key, void* buffer, uint32_t length) const;
    bool fetchSize(uint16_t section, const Key& key, uint32_t& length) const;

    bool findSection(uint16_t number, uint32_t& firstTag, uint32_t* record = nullptr) const;
    bool findTag(const Key& key, uint32_t firstTag, uint32_t& tag, uint32_t* previous = nullptr) const;
    bool createSection(uint16_t number, uint32_t& anchor);
    bool createSectionData(const Key& key, uint32_t firstTag, uint32_t& tag);
    bool setSectionOffset();
    bool loadHeader();
    bool isHeaderValid() const;

    bool readSection(uint32_t offset, SectionRecord& out) const;
    bool readTag(uint32_t offset, TagRecord& out) const;
    bool hasBlock(const TagRecord& tag) const;
    bool write32(uint32_t offset, uint32_t value);
    bool writeBytes(uint32_t offset, const void* data, uint32_t length);
    uint32_t offsetOf(const void* payload) const;

    uint8_t* mImage = nullptr;
    MemoryManager* mManager = nullptr;
    uint32_t mFirstSection = 0;
    bool mCorrupted = false;
    bool mNewUnit = false;
};

// The unit's one settings image, from initializeSramApi to sramShutdown.
extern SramManager* gSramManager;
