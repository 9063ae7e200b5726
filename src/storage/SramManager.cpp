/*
 * Keeps the settings in one fixed-size image of bytes, saved whole to "sram.bin", with a
 * MemoryManager handing out nodes inside it. The header record leads to a chain of sections, each
 * section to a chain of tags, and a tag to the data block that holds its value. All these links
 * are offsets from the start of the image, and 0 ends a chain. A store or fetch finds the section,
 * then the tag, then the block, and changes to records go through the manager. An image must be
 * loaded and checked before use; a file or a peer's bytes are first checked in a buffer of their
 * own. Stores change memory alone, so they last only once the image is saved.
 */
#include "storage/SramManager.h"

#include "containers/MemoryManager.h"
#include "module/OtLog.h"
#include "platform/atomicwrite/AtomicWrite.h"
#include "platform/hostfiles/HostFiles.h"
#include "platform/paths/UnitFolder.h"
#include "string/String.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

SramManager* gSramManager = nullptr;

namespace {

constexpr uint32_t kNodeHeader = MemoryManager::kHeaderSize;
// The nodes begin after 8 leading bytes, which include the marker byte at offset 4 that load()
// looks at.
constexpr uint32_t kAreaStart = 8;
// The first node starts at 8 and its header takes 12 bytes, so its payload, the header record,
// starts at 20. It holds the validation flag and, 4 bytes on, the offset of the first section.
constexpr uint32_t kHeaderRecord = kAreaStart + kNodeHeader;  // 20
// A section record holds its number in bytes 0 and 1, the offset of its first tag at 4 and the
// offset of the next section at 8.
constexpr uint32_t kSectionSize = 12;
// A tag holds its kind at 0, the offset of its data block at 4, the value's length at 8 and the
// next tag at 12. Its key follows at 16: two bytes for kind 0, a name with its closing zero for
// kind 1.
constexpr uint32_t kTagHeader = 16;
// No chain can have more links than the area has smallest nodes, which bounds every walk over
// an image that was damaged after it was checked.
constexpr uint32_t kMaxChain = SramManager::kImageSize / (kNodeHeader + SramManager::kBlockSize);

// Built from single bytes, so the result depends neither on the host's byte order nor on the
// alignment of p. The bytes 14 00 00 00 in hex give 20.
uint32_t get32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

uint16_t get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

void put32(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

void put16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// Payload length of the allocated node whose payload starts at offset, or 0 when no sound
// allocated node starts there.
uint32_t payloadSize(const uint8_t* image, uint32_t offset)
{
    constexpr uint32_t size = SramManager::kImageSize;
    // Offsets come out of the image and may be anything, so range and alignment are tested before
    // a byte is read. The lower limit also keeps the subtraction below from wrapping.
    if (offset < kHeaderRecord || offset >= size || offset % 4 != 0)
        return 0;
    uint32_t node = offset - kNodeHeader;
    uint32_t word = get32(image + node);
    // The lowest three bits of the word must be the fragment mark and bit 3 says that the node is
    // allocated; the size is in the bits above. An allocated node of 24 bytes has 24 x 16 + 8 plus
    // the mark, and its payload is 24 - 12 = 12 bytes.
    if ((word & 7u) != MemoryManager::kFragmentId || (word & 8u) == 0)
        return 0;
    uint32_t nodeSize = word >> 4;
    // The size is compared with the room left after node instead of being added to it, so a huge
    // damaged size cannot wrap past the test.
    if (nodeSize < kNodeHeader || nodeSize > size - node)
        return 0;
    return nodeSize - kNodeHeader;
}

bool sramFilePath(const char* name, char* out, std::size_t size) { return platform::unitFilePath(name, out, size); }

// Reads a file that must be exactly one image long into image. A file of another length is not
// read at all; reading is "short" when fewer bytes arrive than its length promised.
enum class ReadResult { Missing, NotRegular, WrongSize, Short, Complete };

ReadResult readImageFile(const char* path, uint8_t* image, std::size_t& got)
{
    got = 0;
    bool notRegular = false;
    std::FILE* f = platform::openRegularFile(path, "rb", &notRegular);
    if (f == nullptr)
        return notRegular ? ReadResult::NotRegular : ReadResult::Missing;
    long length = -1;
    if (std::fseek(f, 0, SEEK_END) == 0)
        length = std::ftell(f);
    // The length is settled before reading, so after WrongSize the caller's buffer is untouched.
    // After Short it holds part of a file, and the caller has to clear it or throw it away.
    if (length != static_cast<long>(SramManager::kImageSize) || std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        // For a file of the wrong length got reports that length, not bytes read; it is 0 when the
        // length could not be found.
        got = length > 0 ? std::size_t(length) : 0;
        return ReadResult::WrongSize;
    }
    got = std::fread(image, 1, SramManager::kImageSize, f);
    std::fclose(f);
    return got == SramManager::kImageSize ? ReadResult::Complete : ReadResult::Short;
}

// Damaged images kept beside "sram.bin", the newest of them.
constexpr int kDamagedKept = 3;

// A damaged image is kept beside before the fresh one replaces it at the next save, with the check
// it failed in the log.
void keepDamaged(const char* path, const char* check)
{
    char kept[256];
    char line[512];
    if (platform::keepFileAside(path, "damaged", kDamagedKept, kept, sizeof kept))
        std::snprintf(line, sizeof line, "sram.bin is damaged (%s): kept as %s, a new image is started", check, kept);
    else
        std::snprintf(line, sizeof line, "sram.bin is damaged (%s) and could not be kept: a new image is started",
                      check);
    logLine(line);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life cycle

SramManager::SramManager() { load(); }

SramManager::~SramManager() { close(); }

// The destructor comes through here too. After an explicit close there is no image left, so the
// second save() returns false without writing. The image is dropped even when saving failed, and
// the result is then the caller's only sign of it.
bool SramManager::close()
{
    const bool saved = save();
    discard();
    return saved;
}

void SramManager::discard()
{
    // The manager works on the image's bytes, so it goes first. The cleared pointers let discard()
    // run again at the next load or close.
    delete mManager;
    mManager = nullptr;
    delete[] mImage;
    mImage = nullptr;
    mFirstSection = 0;
}

// Reads the saved image, lets a manager check its nodes and then checks the records inside them.
// When the file is absent or fails a check, an empty image is set up and the result is still true;
// false means that no usable image could be made.
bool SramManager::load()
{
    discard();
    mCorrupted = false;
    mNewUnit = false;
    mImage = new (std::nothrow) uint8_t[kImageSize];
    if (mImage == nullptr) {
        logLine("Unable to map SRAM memory");
        return false;
    }
    // A missing file must not leave stray heap bytes that happen to look like an image.
    std::memset(mImage, 0, kImageSize);

    char path[4096];
    // The check a file there failed (none while it passes, or for no file).
    char damage[128] = {};
    ReadResult read = ReadResult::Missing;
    if (sramFilePath("sram.bin", path, sizeof path)) {
        std::size_t got = 0;
        read = readImageFile(path, mImage, got);
        // Tells a unit without a saved image apart from one whose image was damaged, since both go
        // on with an empty image and mCorrupted set.
        mNewUnit = read == ReadResult::Missing;
        if (read == ReadResult::NotRegular)
            logLine("sram.bin is not a regular file, refused");
        if (read == ReadResult::WrongSize)
            std::snprintf(damage, sizeof damage, "%lu bytes, not the image's %lu", static_cast<unsigned long>(got),
                          static_cast<unsigned long>(kImageSize));
        if (read == ReadResult::Short) {
            gOtLog << "Unable to load SRAM with saved data, filesize = " << static_cast<unsigned long>(kImageSize)
                   << ", read length = " << static_cast<unsigned long>(got) << '\n';
            std::snprintf(damage, sizeof damage, "%lu of its bytes read, not the image's %lu",
                          static_cast<unsigned long>(got), static_cast<unsigned long>(kImageSize));
            // The bytes that did arrive are wiped, so that the start of a cut-off image is not
            // taken for a whole one.
            std::memset(mImage, 0, kImageSize);
        }
    }
    // Noted before the manager is built, because the manager works on these same bytes and may
    // change them. It only serves to name the failed check in the log.
    const bool marked = read == ReadResult::Complete && mImage[4] == MemoryManager::kMarkerValid;

    mManager = new (std::nothrow) MemoryManager(mImage, kImageSize, kBlockSize, true, false, false);
    if (mManager == nullptr) {
        logLine("Unable to create SRAM MemoryManager");
        return false;
    }
    // A region size of 0 means that the manager did not take the image. It is removed so that the
    // other methods see a null manager and refuse to work, and save() leaves the file alone.
    if (mManager->getRegionSize() == 0) {
        delete mManager;
        mManager = nullptr;
        logLine("Unable to create SRAM MemoryManager");
        return false;
    }
    if (read == ReadResult::Complete && mManager->isNewRegion())
        std::snprintf(damage, sizeof damage, "%s", marked ? "its fragments do not hold together" : "no valid marker");
    // The manager vouches for the nodes only. Whether the sections and tags stored in them link up
    // has to be checked separately, and only an image that was not just set up has any to check.
    if (!mManager->isNewRegion() && !isStructureValid(mImage)) {
        std::snprintf(damage, sizeof damage, "its sections and tags do not hold together");
        logLine("SramManager: saved settings image is damaged, starting a new one");
        // The old manager is deleted before another is built over the same bytes, so only one
        // works on them at a time.
        delete mManager;
        mManager = new (std::nothrow) MemoryManager(mImage, kImageSize, kBlockSize, true, true, false);
        if (mManager == nullptr) {
            logLine("Unable to create SRAM MemoryManager");
            return false;
        }
        mCorrupted = true;
    }
    // Set for every image that starts empty, a first start without a file included; mNewUnit tells
    // that case apart.
    mCorrupted = mCorrupted || mManager->isNewRegion();
    // The damaged file is still on the drive here, as nothing has been saved yet. It has to be set
    // aside now, since the next save() writes to the same path.
    if (damage[0] != '\0')
        keepDamaged(path, damage);

    if (isHeaderValid())
        return loadHeader();
    // setSectionOffset() writes mFirstSection into the header, so it must be 0 first. A fresh
    // image has no section at all until the first store creates one.
    mFirstSection = 0;
    if (!setSectionOffset()) {
        gOtLog << "Unable to initialize SRAM header information on line " << __LINE__ << '\n';
        return false;
    }
    return true;
}

bool SramManager::save()
{
    // An image without a manager was never checked, so it must not replace the saved one.
    if (mImage == nullptr || mManager == nullptr)
        return false;
    char path[4096];
    if (!sramFilePath("sram.bin", path, sizeof path) || !platform::writeFileAtomically(path, mImage, kImageSize)) {
        logLine("Unable to write SRAM to file sram.bin");
        return false;
    }
    return true;
}

bool SramManager::saveImageFile(const char* path) const
{
    return mImage != nullptr && path != nullptr && platform::writeFileAtomically(path, mImage, kImageSize);
}

bool SramManager::loadImageFile(const char* path)
{
    if (path == nullptr || mImage == nullptr)
        return false;
    // The file is read into a second buffer, so the image in use stays as it was if reading or
    // checking fails.
    uint8_t* candidate = new (std::nothrow) uint8_t[kImageSize];
    if (candidate == nullptr)
        return false;
    std::size_t got = 0;
    if (readImageFile(path, candidate, got) != ReadResult::Complete) {
        delete[] candidate;
        return false;
    }
    return adoptCandidate(candidate);
}

bool SramManager::loadImageBytes(const uint8_t* bytes, uint32_t length)
{
    // Fewer bytes than a full image are accepted and the rest is filled with zeros. The length
    // limit keeps both the copy and the fill inside the buffer; at the full length the fill covers
    // nothing.
    if (bytes == nullptr || length == 0 || length > kImageSize || mImage == nullptr)
        return false;
    uint8_t* candidate = new (std::nothrow) uint8_t[kImageSize];
    if (candidate == nullptr)
        return false;
    std::memcpy(candidate, bytes, length);
    std::memset(candidate + length, 0, kImageSize - length);
    return adoptCandidate(candidate);
}

// Takes ownership of candidate. The candidate gets its own manager, which moves its links to
// this program's base; only a candidate that passes every check replaces the image in use.
bool SramManager::adoptCandidate(uint8_t* candidate)
{
    MemoryManager* manager = new (std::nothrow) MemoryManager(candidate, kImageSize, kBlockSize, true, false, false);
    // The order matters: the manager must exist before it is asked, and the records are checked
    // only after the nodes were accepted. A region that the manager set up anew is refused,
    // because it means that the candidate held no sound image.
    bool ok =
        manager != nullptr && manager->getRegionSize() != 0 && !manager->isNewRegion() && isStructureValid(candidate);
    if (!ok) {
        delete manager;
        delete[] candidate;
        return false;
    }
    // From here nothing can fail. The old manager goes before the old image, and every offset or
    // name pointer taken from that image is void afterwards. Nothing is written to "sram.bin"
    // until the next save().
    delete mManager;
    delete[] mImage;
    mImage = candidate;
    mManager = manager;
    mCorrupted = false;
    mNewUnit = false;
    // The cached offset belongs to the replaced image, so it is read again; otherwise the next
    // search would start at a place that means nothing in the new one.
    mFirstSection = get32(mImage + kHeaderRecord + 4);
    return true;
}

bool SramManager::clearImage()
{
    if (mImage != nullptr)
        std::memset(mImage, 0, kImageSize);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Checks of an image from outside

bool SramManager::isStructureValid(const uint8_t* image)
{
    if (image == nullptr)
        return false;
    // One byte per 4-byte slot: 1 where an allocated node's payload starts, 2 once a record or a
    // data block has claimed it. A node claimed twice means crossed or looping chains.
    uint8_t* slots = new (std::nothrow) uint8_t[kImageSize / 4];
    if (slots == nullptr) {
        logLine("SramManager: no memory to check the settings image");
        return false;
    }
    std::memset(slots, 0, kImageSize / 4);
    bool ok = true;
    uint32_t node = kAreaStart;
    // The nodes must cover the area without a gap up to its last byte. Each size leads to the next
    // node, and since none may exceed the room left, the walk ends exactly at the image's end or
    // fails.
    while (node < kImageSize) {
        uint32_t word = get32(image + node);
        uint32_t size = word >> 4;
        if (kImageSize - node < kNodeHeader || (word & 7u) != MemoryManager::kFragmentId || size < kNodeHeader ||
            size % 4 != 0 || size > kImageSize - node) {
            ok = false;
            break;
        }
        if ((word & 8u) != 0)
            slots[(node + kNodeHeader) / 4] = 1;
        node += size;
    }
    // Each record and block has to be claimed through this before it is used. An offset into the
    // middle of a node or into a free one finds a 0, a second claim finds a 2, and both fail. As
    // an example, the node at 8 marks slot (8 + 12) / 4 = 5, which is the slot of offset 20, the
    // header record.
    auto claim = [&](uint32_t offset, uint32_t need) {
        if (offset % 4 != 0 || offset >= kImageSize || slots[offset / 4] != 1 || payloadSize(image, offset) < need)
            return false;
        slots[offset / 4] = 2;
        return true;
    };

    ok = ok && claim(kHeaderRecord, 8) && get32(image + kHeaderRecord) == kValidationFlag;
    uint32_t section = ok ? get32(image + kHeaderRecord + 4) : 0;
    // No step limit is needed in these two loops: each round uses up one marked slot, so a chain
    // that loops back fails at its first repeated record.
    while (ok && section != 0) {
        if (!claim(section, kSectionSize)) {
            ok = false;
            break;
        }
        uint32_t tag = get32(image + section + 4);
        while (ok && tag != 0) {
            if (!claim(tag, kTagHeader + 1)) {
                ok = false;
                break;
            }
            uint32_t payload = payloadSize(image, tag);
            uint8_t kind = image[tag];
            // A numeric key needs its two bytes. A name must have its closing zero inside the
            // payload, as later comparisons with strcmp would otherwise run on into the next node.
            if (kind == 0)
                ok = payload >= kTagHeader + 2;
            else if (kind == 1)
                ok = std::memchr(image + tag + kTagHeader, 0, payload - kTagHeader) != nullptr;
            else
                ok = false;
            uint32_t data = get32(image + tag + 4);
            // A tag may have no block, as an anchor does. If it has one, the payload must hold at
            // least the length that the tag states, so that a fetch stays within the block.
            if (ok && data != 0)
                ok = claim(data, get32(image + tag + 8));
            tag = get32(image + tag + 12);
        }
        section = get32(image + section + 8);
    }
    delete[] slots;
    return ok;
}

// ---------------------------------------------------------------------------------------------
// Records

bool SramManager::readSection(uint32_t offset, SectionRecord& out) const
{
    // The node is tested again on each read although the image was checked at load. A link damaged
    // since then makes the read fail, and the walk using it stops.
    if (mImage == nullptr || payloadSize(mImage, offset) < kSectionSize)
        return false;
    const uint8_t* p = mImage + offset;
    out.number = get16(p);
    out.firstTag = get32(p + 4);
    out.next = get32(p + 8);
    return true;
}

bool SramManager::readTag(uint32_t offset, TagRecord& out) const
{
    if (mImage == nullptr)
        return false;
    uint32_t payload = payloadSize(mImage, offset);
    if (payload < kTagHeader + 1)
        return false;
    const uint8_t* p = mImage + offset;
    out.kind = p[0];
    out.data = get32(p + 4);
    out.length = get32(p + 8);
    out.next = get32(p + 12);
    // Only one of number and name is filled below. For a kind other than 0 or 1 the read still
    // succeeds with both left empty, so the kind has to be tested before the name is used.
    out.number = 0;
    out.name = nullptr;
    if (out.kind == 0) {
        if (payload < kTagHeader + 2)
            return false;
        out.number = get16(p + kTagHeader);
    } else if (out.kind == 1) {
        if (std::memchr(p + kTagHeader, 0, payload - kTagHeader) == nullptr)
            return false;
        // The name points into the image and is not copied. It holds only as long as the tag's
        // node stays allocated and the image is not replaced.
        out.name = reinterpret_cast<const char*>(p + kTagHeader);
    }
    return true;
}

bool SramManager::hasBlock(const TagRecord& tag) const
{
    // False for a tag without a value as well as for one whose block is too small for its stated
    // length, so callers may read tag.length bytes once this is true.
    return tag.data != 0 && payloadSize(mImage, tag.data) >= tag.length;
}

bool SramManager::writeBytes(uint32_t offset, const void* data, uint32_t length)
{
    return mManager != nullptr && mManager->writeData(mImage + offset, data, length);
}

bool SramManager::write32(uint32_t offset, uint32_t value)
{
    uint8_t bytes[4];
    put32(bytes, value);
    return writeBytes(offset, bytes, 4);
}

uint32_t SramManager::offsetOf(const void* payload) const
{
    return static_cast<uint32_t>(static_cast<const uint8_t*>(payload) - mImage);
}

// ---------------------------------------------------------------------------------------------
// Header, sections and tags

bool SramManager::isHeaderValid() const
{
    if (mManager == nullptr)
        return false;
    void* payload = nullptr;
    uint32_t size = 0;
    // The flag alone is not enough: the record must also be the first allocated node, at the fixed
    // offset 20, because the other code reads the header from there without searching.
    return mManager->getFirstFragment(payload, size) && size >= 8 && payload == mImage + kHeaderRecord &&
           get32(mImage + kHeaderRecord) == kValidationFlag;
}

bool SramManager::loadHeader()
{
    mFirstSection = get32(mImage + kHeaderRecord + 4);
    // A saved image without sections gets section 0 here, so that the chain has a start. The
    // anchor offset is not needed and is dropped.
    if (mFirstSection != 0)
        return true;
    uint32_t anchor = 0;
    return createSection(0, anchor);
}

// Writes the flag and the current mFirstSection into the header, reusing a valid record and
// allocating one otherwise. Set mFirstSection before calling this, as its value is what gets
// stored.
bool SramManager::setSectionOffset()
{
    uint8_t record[8];
    put32(record, kValidationFlag);
    put32(record + 4, mFirstSection);
    if (isHeaderValid())
        return writeBytes(kHeaderRecord, record, 8);
    void* payload = mManager != nullptr ? mManager->allocate(8) : nullptr;
    if (payload == nullptr) {
        logLine("SramManager::setSectionOffset - Unable to allocate memory for storage of memory validation flag");
        return false;
    }
    return writeBytes(offsetOf(payload), record, 8);
}

// Follows the chain from mFirstSection and takes the first section with this number. The outputs
// are set only on success. A caller that wants to change the section's first tag asks for record,
// the offset of the section itself.
bool SramManager::findSection(uint16_t number, uint32_t& firstTag, uint32_t* record) const
{
    uint32_t offset = mFirstSection;
    for (uint32_t n = 0; offset != 0 && n < kMaxChain; ++n) {
        SectionRecord section;
        if (!readSection(offset, section))
            return false;
        if (section.number == number) {
            firstTag = section.firstTag;
            if (record != nullptr)
                *record = offset;
            return true;
        }
        offset = section.next;
    }
    return false;
}

// Like findSection(), but it also remembers the tag before the match. A previous of 0 means that
// the match is first in the chain, so that removeData() must relink the section record instead of
// a tag.
bool SramManager::findTag(const Key& key, uint32_t firstTag, uint32_t& tag, uint32_t* previous) const
{
    uint32_t before = 0;
    uint32_t offset = firstTag;
    for (uint32_t n = 0; offset != 0 && n < kMaxChain; ++n) {
        TagRecord record;
        if (!readTag(offset, record))
            return false;
        // The kinds are compared first, so a numeric key never matches a name. Names must match
        // exactly, including upper and lower case.
        bool match = record.kind == key.kind &&
                     (key.kind == 0 ? record.number == key.number : std::strcmp(record.name, key.name) == 0);
        if (match) {
            tag = offset;
            if (previous != nullptr)
                *previous = before;
            return true;
        }
        before = offset;
        offset = record.next;
    }
    return false;
}

// Makes a tag without a value and hangs it at the end of the chain that starts at firstTag. With
// firstTag 0 there is no chain to join, and the caller must link the new tag from the section
// record.
bool SramManager::createSectionData(const Key& key, uint32_t firstTag, uint32_t& tag)
{
    if (mManager == nullptr || (key.kind == 1 && key.name == nullptr))
        return false;
    std::size_t nameLength = key.kind == 1 ? std::strlen(key.name) : 0;
    // Keeps the length small enough for the 32-bit sum below. A name of 6 characters needs 16 + 6
    // + 1 = 23 bytes.
    if (nameLength > kImageSize)
        return false;
    uint32_t size = key.kind == 1 ? kTagHeader + static_cast<uint32_t>(nameLength) + 1 : kTagHeader + 2;
    void* payload = mManager->allocate(size);
    if (payload == nullptr) {
        logLine("SramManager::createSectionData - Unable to allocate memory for storage of new section");
        return false;
    }
    uint32_t offset = offsetOf(payload);
    // The zeros matter: they give the tag no block, length 0 and no successor. All of it is
    // written before the tag is linked, so a walk cannot reach a half-filled one.
    uint8_t header[kTagHeader + 2] = {};
    header[0] = key.kind;
    bool ok;
    if (key.kind == 0) {
        put16(header + kTagHeader, key.number);
        ok = writeBytes(offset, header, kTagHeader + 2);
    } else {
        ok = writeBytes(offset, header, kTagHeader) &&
             writeBytes(offset + kTagHeader, key.name, static_cast<uint32_t>(nameLength) + 1);
    }
    if (!ok)
        return false;
    tag = offset;

    if (firstTag != 0) {
        uint32_t last = firstTag;
        for (uint32_t n = 0; n < kMaxChain; ++n) {
            TagRecord record;
            if (!readTag(last, record))
                return false;
            if (record.next == 0)
                break;
            last = record.next;
        }
        // The last tag's next field, at 12, takes the new offset. The chain thus keeps the order
        // in which the keys were created, with the anchor ahead of them.
        return write32(last + 12, offset);
    }
    return true;
}

// Creates a section with its anchor, a tag under numeric key 0. Because of the anchor a section's
// first tag is normally set already, and later keys only need to be added behind it.
bool SramManager::createSection(uint16_t number, uint32_t& anchor)
{
    if (mManager == nullptr)
        return false;
    void* payload = mManager->allocate(kSectionSize);
    if (payload == nullptr) {
        logLine("SramManager::createSectionData - Unable to allocate memory for storage of new section");
        return false;
    }
    uint32_t offset = offsetOf(payload);
    uint32_t first = 0;
    // A failed anchor does not stop the section from being linked, with its first tag left 0. The
    // call then returns false, and a later store() finds the section and adds the anchor.
    bool result = createSectionData(numberKey(0), 0, first);
    anchor = first;

    uint8_t record[kSectionSize] = {};
    put16(record, number);
    put32(record + 4, first);
    if (!writeBytes(offset, record, kSectionSize))
        return false;

    // The first section is recorded in the header; any later one is linked from the last section's
    // next field, at 8.
    if (mFirstSection == 0) {
        mFirstSection = offset;
        return setSectionOffset() && result;
    }
    uint32_t last = mFirstSection;
    for (uint32_t n = 0; n < kMaxChain; ++n) {
        SectionRecord section;
        if (!readSection(last, section))
            return false;
        if (section.next == 0)
            break;
        last = section.next;
    }
    return write32(last + 8, offset) && result;
}

// ---------------------------------------------------------------------------------------------
// Values

// A grown value: the old block is let go and a new one taken; when none is left the old value
// is put back byte for byte, so that a store that finds no room keeps what was stored.
bool SramManager::replaceBlock(uint32_t tag, const TagRecord& current, const void* data, uint32_t length)
{
    // The copy is taken before anything changes, so a lack of memory here leaves the stored value
    // as it was.
    std::unique_ptr<uint8_t[]> kept(new (std::nothrow) uint8_t[current.length]);
    if (kept == nullptr)
        return false;
    std::memcpy(kept.get(), mImage + current.data, current.length);
    // The tag lets go of the block before it is freed, so that it does not point at a free node if
    // a later step fails.
    if (!write32(tag + 4, 0) || !write32(tag + 8, 0))
        return false;
    // Freeing comes before allocating so that the new value can use the old one's space. In a
    // nearly full image, growing from 100 to 120 bytes then need not find 120 bytes beside the old
    // 100.
    if (!mManager->free(mImage + current.data)) {
        gOtLog << "SramManager::storeData - Unable to free stored Data on line " << __LINE__ << '\n';
        return false;
    }
    if (void* block = mManager->allocate(length)) {
        const uint32_t offset = offsetOf(block);
        return write32(tag + 4, offset) && write32(tag + 8, length) && writeBytes(offset, data, length);
    }
    logLine("SramManager::storeData - Unable to allocate memory for storage");
    if (void* back = mManager->allocate(current.length)) {
        const uint32_t offset = offsetOf(back);
        // The length is restored last, after the bytes and the offset. The result stays false even
        // when this works, because the new value was not stored.
        if (writeBytes(offset, kept.get(), current.length) && write32(tag + 4, offset))
            write32(tag + 8, current.length);
    }
    return false;
}

// Finds the key or creates what is missing, section first and then tag, and writes the value. An
// existing block is reused when the value is no longer than the recorded length; a longer value
// goes through replaceBlock().
bool SramManager::store(uint16_t section, const Key& key, const void* data, uint32_t length)
{
    if (mManager == nullptr || (key.kind == 1 && key.name == nullptr) || (data == nullptr && length != 0))
        return false;
    uint32_t firstTag = 0;
    uint32_t record = 0;
    uint32_t tag = 0;
    bool haveSection = findSection(section, firstTag, &record);
    bool haveTag = haveSection && findTag(key, firstTag, tag);
    if (haveTag) {
        TagRecord current;
        if (!readTag(tag, current))
            return false;
        if (hasBlock(current)) {
            // The comparison uses the recorded length, not the block's real size. If 40 bytes are
            // replaced by 10, the block stays and the length becomes 10; a following value of 20
            // bytes goes to replaceBlock(), although the old block could have held it.
            if (length <= current.length) {
                if (!writeBytes(current.data, data, length))
                    return false;
                return length == current.length || write32(tag + 8, length);
            }
            return replaceBlock(tag, current, data, length);
        }
    } else {
        if (!haveSection && !createSection(section, firstTag)) {
            logLine("SramManager::storeData - Unable to create section");
            return false;
        }
        if (firstTag == 0) {
            // A section whose anchor could not be made earlier gets it now, so that the new
            // tag is linked and can be found again.
            if (!haveSection && !findSection(section, firstTag, &record))
                return false;
            // The anchor starts a new chain, so nothing links it yet; writing its offset at 4 in
            // the section record does that.
            if (!createSectionData(numberKey(0), 0, firstTag) || !write32(record + 4, firstTag)) {
                logLine("SramManager::storeData - Unable to create section");
                return false;
            }
        }
        if (!createSectionData(key, firstTag, tag)) {
            logLine("SramManager::storeData - Unable to create tag");
            return false;
        }
    }

    // Reached with a new tag or with one that has no value. If no block is left the tag stays
    // without one: reads treat the key as missing, and the next store uses the same tag.
    void* block = mManager->allocate(length);
    if (block == nullptr) {
        logLine("SramManager::storeData - Unable to allocate memory for storage");
        return false;
    }
    uint32_t offset = offsetOf(block);
    return write32(tag + 4, offset) && write32(tag + 8, length) && writeBytes(offset, data, length);
}

// Copies the value out, and returns false without touching the buffer when the key is missing, has
// no block or has length 0.
bool SramManager::fetch(uint16_t section, const Key& key, void* buffer, uint32_t length) const
{
    uint32_t firstTag = 0;
    uint32_t tag = 0;
    TagRecord record;
    if (buffer == nullptr || !findSection(section, firstTag) || !findTag(key, firstTag, tag) || !readTag(tag, record) ||
        !hasBlock(record) || record.length == 0)
        return false;
    // The buffer's length is rounded up to a multiple of 4, in 64 bits so that the sum cannot
    // wrap. A 1-byte buffer may thus read a value of up to 4 bytes and gets its first byte, while
    // a 5-byte value is refused for a 4-byte buffer.
    uint64_t allowed = (static_cast<uint64_t>(length) + 3) / 4 * 4;
    if (record.length > allowed)
        return false;
    // A shorter value fills only the start of the buffer, and the rest keeps what the caller had
    // there. Two stored bytes read into four leave the last two unchanged.
    std::memcpy(buffer, mImage + record.data, record.length < length ? record.length : length);
    return true;
}

// Unlike fetch(), this succeeds for a value of length 0, so a caller can tell an empty value from
// a missing key.
bool SramManager::fetchSize(uint16_t section, const Key& key, uint32_t& length) const
{
    uint32_t firstTag = 0;
    uint32_t tag = 0;
    TagRecord record;
    if (!findSection(section, firstTag) || !findTag(key, firstTag, tag) || !readTag(tag, record) || !hasBlock(record))
        return false;
    length = record.length;
    return true;
}

bool SramManager::storeData(uint16_t section, const char* name, const void* data, uint32_t length)
{
    return store(section, nameKey(name), data, length);
}

bool SramManager::storeData(uint16_t section, uint16_t key, const void* data, uint32_t length)
{
    // Key 0 is every section's anchor.
    return key != 0 && store(section, numberKey(key), data, length);
}

bool SramManager::getData(uint16_t section, const char* name, void* buffer, uint32_t length) const
{
    return name != nullptr && fetch(section, nameKey(name), buffer, length);
}

bool SramManager::getData(uint16_t section, uint16_t key, void* buffer, uint32_t length) const
{
    return fetch(section, numberKey(key), buffer, length);
}

bool SramManager::getDataSize(uint16_t section, const char* name, uint32_t& length) const
{
    return name != nullptr && fetchSize(section, nameKey(name), length);
}

bool SramManager::getDataSize(uint16_t section, uint16_t key, uint32_t& length) const
{
    return fetchSize(section, numberKey(key), length);
}

// Frees the value, takes the tag out of its chain and frees the tag. A search by name cannot match
// the numeric anchor, so the anchor stays, and the section remains even when its last named key is
// gone.
bool SramManager::removeData(uint16_t section, const char* name)
{
    uint32_t firstTag = 0;
    uint32_t record = 0;
    uint32_t tag = 0;
    uint32_t previous = 0;
    TagRecord current;
    if (mManager == nullptr || name == nullptr || !findSection(section, firstTag, &record) ||
        !findTag(nameKey(name), firstTag, tag, &previous) || !readTag(tag, current))
        return false;
    bool result = true;
    // If the block cannot be freed the key is still removed; only the result tells of it.
    if (hasBlock(current) && !mManager->free(mImage + current.data)) {
        gOtLog << "SramManager::removeData - Unable to free stored Data on line " << __LINE__ << '\n';
        result = false;
    }
    // Unlinking comes before the tag is freed, so the chain does not lead into a free node. If the
    // link cannot be written, the tag stays allocated and in place.
    bool unlinked = previous != 0 ? write32(previous + 12, current.next) : write32(record + 4, current.next);
    if (!unlinked)
        return false;
    if (!mManager->free(mImage + tag)) {
        gOtLog << "SramManager::removeData - Unable to free stored Tag on line " << __LINE__ << '\n';
        result = false;
    }
    return result;
}

// Adds the names of keys that have a value to what names already holds. A tag that cannot be read
// ends the list early but the result stays true; false means an unknown section or no memory.
bool SramManager::listNames(uint16_t section, Array<CountPtr<String>>& names) const
{
    uint32_t offset = 0;
    if (!findSection(section, offset))
        return false;
    for (uint32_t n = 0; offset != 0 && n < kMaxChain; ++n) {
        TagRecord record;
        if (!readTag(offset, record))
            break;
        // Leaves out the anchor, the other numeric keys and names whose tag never got a block.
        if (record.kind == 1 && record.data != 0) {
            String* name = new (std::nothrow) String(record.name);
            if (name == nullptr)
                return false;
            names.append(CountPtr<String>(name));
        }
        offset = record.next;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Figures and the report

uint32_t SramManager::getUsedSize() const
{
    if (mManager == nullptr)
        return 16;
    // The difference of the two addresses is the number of bytes from the image's start to the end
    // of its used part. It is held between 16 and the image size, and 16 is also the answer
    // without a manager.
    uint32_t end = mManager->getUsedEnd() - mManager->getImageAddress();
    if (end > kImageSize)
        end = kImageSize;
    return end < 16 ? 16 : end;
}

uint32_t SramManager::getCapacity() const { return mManager != nullptr ? mManager->getRegionSize() : 0; }

uint32_t SramManager::getFreeSize() const { return mManager != nullptr ? mManager->getFreeBytes() : 0; }

namespace {

// The password and the access-code digests: a report shows their length only, since a search
// over six digits reverses a digest.
bool isSecretTag(uint32_t section, uint8_t kind, const char* name)
{
    // A new secret setting has to be added to this list, or report() prints its value.
    static const char* const kSecretTags[] = {"Password",    "AccessCode1",  "AccessCode2",
                                              "AccessCode3", "XhairCalCode", "TestFeatureCode"};
    // Only named keys in section 3 are compared, so the same name in another section is treated as
    // ordinary data.
    if (section != 3 || kind != 1 || name == nullptr)
        return false;
    for (const char* secret : kSecretTags)
        if (std::strcmp(name, secret) == 0)
            return true;
    return false;
}

}  // namespace

// Logs the manager's own report and then walks all sections and tags. It changes nothing, and an
// unreadable record ends the chain it belongs to.
void SramManager::report() const
{
    if (mManager != nullptr)
        mManager->report();
    logLine("***** Sram Report Start *****\n");
    if (!isHeaderValid()) {
        logLine("ERROR: SramManager Header Data is invalid, memory is corrupted");
    } else if (mFirstSection == 0) {
        logLine("ERROR: SramManager Section Offset is uninitialized");
    } else {
        uint32_t offset = mFirstSection;
        for (uint32_t n = 0; offset != 0 && n < kMaxChain; ++n) {
            SectionRecord section;
            if (!readSection(offset, section))
                break;
            gOtLog << "\n----- Section #" << static_cast<unsigned>(section.number) << " Start -----" << '\n';
            if (section.firstTag == 0)
                logLine("This section is empty");
            uint32_t tagOffset = section.firstTag;
            for (uint32_t t = 0; tagOffset != 0 && t < kMaxChain; ++t) {
                TagRecord tag;
                if (!readTag(tagOffset, tag))
                    break;
                logLine("\n----- Tag Start -----");
                if (tag.kind == 0)
                    gOtLog << "Tag ID = " << static_cast<unsigned>(tag.number) << '\n';
                else if (tag.kind == 1)
                    gOtLog << "Tag ID = '" << tag.name << "'" << '\n';
                else
                    logLine("ERROR: SramManager Tag found with invalid type");
                // Tested ahead of the branch that prints values, so that for these tags nothing
                // but the length reaches the log.
                if (tag.length != 0 && hasBlock(tag) && isSecretTag(section.number, tag.kind, tag.name)) {
                    gOtLog << "Tag Data Length = " << static_cast<unsigned long>(tag.length) << '\n';
                } else if (tag.length != 0 && hasBlock(tag)) {
                    const uint8_t* d = mImage + tag.data;
                    gOtLog << "Tag Data Length = " << static_cast<unsigned long>(tag.length) << '\n';
                    // Values carry no type, so the form is guessed from the length alone. A text
                    // of three letters takes 4 bytes with its zero and is shown as a number: "abc"
                    // appears as 6513249. An unsigned 4294967295 appears as -1.
                    if (tag.length == 1) {
                        gOtLog << "Tag Data: Char = " << static_cast<unsigned>(d[0]) << '\n';
                    } else if (tag.length == 2) {
                        gOtLog << "Tag Data: Short = " << static_cast<unsigned>(get16(d)) << '\n';
                    } else if (tag.length == 4) {
                        gOtLog << "Tag Data: Long = " << static_cast<int>(static_cast<int32_t>(get32(d))) << '\n';
                    } else if (tag.length == 8) {
                        // The two halves are joined low part first, as the bytes are stored, and
                        // the bits are then copied into the double, since a cast would convert the
                        // number instead.
                        uint64_t bits = get32(d) | static_cast<uint64_t>(get32(d + 4)) << 32;
                        double value;
                        std::memcpy(&value, &bits, sizeof value);
                        gOtLog << "Tag Data: Double = " << value << '\n';
                    } else {
                        uint32_t shown = tag.length > 100 ? 100 : tag.length;
                        logLine(tag.length > 100 ? "Tag Data: Binary, first 100 bytes = " : "Tag Data: Binary = ");
                        char line[64];
                        std::size_t used = 0;
                        for (uint32_t i = 0; i < shown; ++i) {
                            // Each byte adds 5 characters, so the 8 bytes of a line take 40 and
                            // fit the buffer with the closing zero.
                            used += static_cast<std::size_t>(
                                std::snprintf(line + used, sizeof line - used, "0x%.2X ", d[i]));
                            // Writes the line after every eighth byte and after the last one
                            // shown: 20 bytes give lines of 8, 8 and 4. Resetting used starts the
                            // next line at the front of the buffer.
                            if (i % 8 == 7 || i + 1 == shown) {
                                logLine(line);
                                used = 0;
                            }
                        }
                    }
                } else {
                    logLine("This tag is empty");
                }
                tagOffset = tag.next;
            }
            gOtLog << "------ Section #" << static_cast<unsigned>(section.number) << " End ------\n" << '\n';
            offset = section.next;
        }
    }
    logLine("\n****** Sram Report End ******");
}
