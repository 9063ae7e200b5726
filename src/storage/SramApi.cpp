/*
 * Gives the program typed access to the settings image through one shared manager, gSramManager.
 * initializeSramApi has to create it first; without it reads give their default or false, writes
 * answer false and sizes read as 0, and sramShutdown returns to that state. Numbers pass through
 * readBits and writeBits at a fixed width, while blocks, texts and strings carry lengths of their
 * own. No type is passed to the manager, so a key must be read with the type it was written with.
 * The image can also be copied to settings.bin and loaded back.
 */
#include "storage/SramApi.h"

#include "storage/File.h"

#include "module/OtLog.h"
#include "platform/atomicwrite/AtomicWrite.h"
#include "platform/hostfiles/HostFiles.h"
#include "platform/paths/UnitFolder.h"
#include "storage/SramManager.h"
#include "string/String.h"

#include <cstring>
#include <new>

namespace {

// Values go to the image as little-endian bytes whatever the host's order; a read starts from
// the default's bytes so that a shorter stored value replaces only its own leading bytes.
void encode(uint64_t value, uint8_t* bytes, uint32_t size)
{
    // The lowest byte goes first: 0x1234 with size 2 becomes 34 12. Bits above the size are
    // dropped.
    for (uint32_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint64_t decode(const uint8_t* bytes, uint32_t size)
{
    uint64_t value = 0;
    for (uint32_t i = 0; i < size; ++i)
        value |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    return value;
}

// Key is a name or a number and picks the matching getData overload. The result of getData is not
// needed, as a missing key leaves the default's bytes in place. With default 0x01020304 and a
// single stored byte FF, the bytes become FF 03 02 01 and the value 0x010203FF. The size must not
// exceed the 8 bytes of the buffer.
template <class Key>
uint64_t readBits(uint16_t section, Key key, uint64_t defaultBits, uint32_t size)
{
    uint8_t bytes[8];
    encode(defaultBits, bytes, size);
    if (gSramManager != nullptr)
        gSramManager->getData(section, key, bytes, size);
    return decode(bytes, size);
}

// Stores exactly size bytes, so the type chosen by the caller sets the length of the entry; size
// is at most 8 here too.
template <class Key>
bool writeBits(uint16_t section, Key key, uint64_t bits, uint32_t size)
{
    uint8_t bytes[8];
    encode(bits, bytes, size);
    return gSramManager != nullptr && gSramManager->storeData(section, key, bytes, size);
}

// Copies the bit pattern rather than converting the number, so fractions and special values come
// back exactly.
uint64_t doubleBits(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double bitsDouble(uint64_t bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The copy lives on the drive with the user's other files, where the save, the load and the
// question whether one exists all look.
bool settingsFilePath(char* out, std::size_t size) { return platform::usbFilePath("settings.bin", out, size); }

// A save cut short leaves its temporary file beside the settings image.
void removeStaleSaves()
{
    char path[4096];
    if (platform::unitFilePath("sram.bin", path, sizeof path))
        platform::removeStaleTemporaries(path);
    removeStaleDriveSaves();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Start-up and housekeeping

bool initializeSramApi()
{
    logLine("Loading Sram...");
    // A repeated call builds no second manager; it reports the state of the one already there.
    if (gSramManager != nullptr)
        return gSramManager->isManaged();
    // Done before the manager exists, so no image save of this run can own one of the temporary
    // files.
    removeStaleSaves();
    gSramManager = new (std::nothrow) SramManager();
    if (gSramManager == nullptr) {
        logLine("Unable to create SramManager");
        return false;
    }
    // The manager stays in place after this failure, so the other calls still reach it and a later
    // initializeSramApi gives the same kind of answer.
    if (!gSramManager->isManaged()) {
        logLine("SramManager unable to manage SRAM memory");
        return false;
    }
    return true;
}

bool sramShutdown()
{
    if (gSramManager == nullptr)
        return true;
    // The result must be taken before the manager is deleted; a false answer still ends with the
    // manager gone.
    const bool saved = gSramManager->close();
    delete gSramManager;
    gSramManager = nullptr;
    return saved;
}

bool sramSave() { return gSramManager != nullptr && gSramManager->save(); }

bool sramReload() { return gSramManager != nullptr && gSramManager->load(); }

bool sramClear()
{
    // Without a manager there is nothing to clear, and that counts as success.
    if (gSramManager != nullptr)
        gSramManager->clearImage();
    return true;
}

void sramReport()
{
    if (gSramManager != nullptr)
        gSramManager->report();
}

uint8_t* sramGetImage() { return gSramManager != nullptr ? gSramManager->getImage() : nullptr; }

uint32_t sramGetUsedSize() { return gSramManager != nullptr ? gSramManager->getUsedSize() : 0; }

uint32_t sramGetCapacity() { return gSramManager != nullptr ? gSramManager->getCapacity() : 0; }

uint32_t sramGetFreeSize() { return gSramManager != nullptr ? gSramManager->getFreeSize() : 0; }

bool sramIsCorrupted() { return gSramManager != nullptr && gSramManager->isCorrupted(); }

// sramIsCorrupted is true only with a manager present, so the pointer can be used after it. A
// corrupted image on a new unit does not count as damage.
bool sramIsDamaged() { return sramIsCorrupted() && !gSramManager->isNewUnit(); }

bool sramRemove(uint16_t section, const char* name)
{
    return gSramManager != nullptr && gSramManager->removeData(section, name);
}

bool sramListNames(uint16_t section, Array<CountPtr<String>>& names)
{
    return gSramManager != nullptr && gSramManager->listNames(section, names);
}

// ---------------------------------------------------------------------------------------------
// Typed reads and writes under a name

bool sramRead(uint16_t section, const char* name, bool defaultValue)
{
    // Any stored byte other than 0 reads as true.
    return readBits(section, name, defaultValue ? 1 : 0, 1) != 0;
}

char sramRead(uint16_t section, const char* name, char defaultValue)
{
    return static_cast<char>(readBits(section, name, static_cast<uint8_t>(defaultValue), 1));
}

uint8_t sramRead(uint16_t section, const char* name, uint8_t defaultValue)
{
    return static_cast<uint8_t>(readBits(section, name, defaultValue, 1));
}

int16_t sramRead(uint16_t section, const char* name, int16_t defaultValue)
{
    // Negative values travel as their unsigned pattern: -2 is 0xFFFE, stored as FE FF, and the
    // cast back gives -2 again.
    return static_cast<int16_t>(readBits(section, name, static_cast<uint16_t>(defaultValue), 2));
}

uint16_t sramRead(uint16_t section, const char* name, uint16_t defaultValue)
{
    return static_cast<uint16_t>(readBits(section, name, defaultValue, 2));
}

int32_t sramRead(uint16_t section, const char* name, int32_t defaultValue)
{
    return static_cast<int32_t>(readBits(section, name, static_cast<uint32_t>(defaultValue), 4));
}

uint32_t sramRead(uint16_t section, const char* name, uint32_t defaultValue)
{
    return static_cast<uint32_t>(readBits(section, name, defaultValue, 4));
}

double sramRead(uint16_t section, const char* name, double defaultValue)
{
    return bitsDouble(readBits(section, name, doubleBits(defaultValue), 8));
}

bool sramRead(uint16_t section, const char* name, void* buffer, uint32_t length)
{
    // There is no default here; the answer is the only sign of whether the buffer was filled.
    return gSramManager != nullptr && gSramManager->getData(section, name, buffer, length);
}

// Places the default first and lets a stored text overwrite it, so the buffer ends as a terminated
// text whether or not the key exists. The answer tells which of the two it holds.
bool sramRead(uint16_t section, const char* name, char* buffer, uint32_t length, const char* defaultText)
{
    if (buffer == nullptr || length == 0)
        return false;
    std::size_t n = defaultText != nullptr ? std::strlen(defaultText) : 0;
    // The zero length refused above keeps length - 1 from wrapping. With length 4 the default
    // "ABCDE" is cut to "ABC" and its zero.
    if (n > length - 1)
        n = length - 1;
    if (n != 0)
        std::memcpy(buffer, defaultText, n);
    buffer[n] = '\0';
    bool found = gSramManager != nullptr && gSramManager->getData(section, name, buffer, length);
    // The stored bytes need not end with a zero within the buffer.
    buffer[length - 1] = '\0';
    return found;
}

bool sramRead(uint16_t section, const char* name, String& target) { return sramRead(section, name, target, String()); }

bool sramRead(uint16_t section, const char* name, String& target, const String& defaultValue)
{
    uint32_t length = 0;
    // An entry of length 0 is treated like a missing key. The size is asked first because the
    // blocks below are made to fit it.
    if (gSramManager == nullptr || !gSramManager->getDataSize(section, name, length) || length == 0) {
        target = defaultValue;
        return false;
    }
    // Counts whole 16-bit units, so an odd last byte is ignored: 7 bytes give 3 units. The count
    // includes the stored zero, and one more is added below for entries that lack it.
    uint32_t count = length / 2;
    String::Char* wide = new (std::nothrow) String::Char[count + 1];
    uint8_t* bytes = new (std::nothrow) uint8_t[length];
    bool ok = wide != nullptr && bytes != nullptr && gSramManager->getData(section, name, bytes, length);
    if (ok) {
        // Units are put together from bytes, low byte first, so 41 00 gives 0x0041 on any host.
        for (uint32_t i = 0; i < count; ++i)
            wide[i] = static_cast<String::Char>(bytes[2 * i] | bytes[2 * i + 1] << 8);
        wide[count] = 0;
        target = static_cast<const String::Char*>(wide);
    } else {
        target = defaultValue;
    }
    // Either block may be null after a failed allocation, which delete[] accepts.
    delete[] bytes;
    delete[] wide;
    return ok;
}

bool sramWrite(uint16_t section, const char* name, bool value) { return writeBits(section, name, value ? 1 : 0, 1); }

bool sramWrite(uint16_t section, const char* name, char value)
{
    return writeBits(section, name, static_cast<uint8_t>(value), 1);
}

bool sramWrite(uint16_t section, const char* name, uint8_t value) { return writeBits(section, name, value, 1); }

bool sramWrite(uint16_t section, const char* name, int16_t value)
{
    return writeBits(section, name, static_cast<uint16_t>(value), 2);
}

bool sramWrite(uint16_t section, const char* name, uint16_t value) { return writeBits(section, name, value, 2); }

bool sramWrite(uint16_t section, const char* name, int32_t value)
{
    return writeBits(section, name, static_cast<uint32_t>(value), 4);
}

bool sramWrite(uint16_t section, const char* name, uint32_t value) { return writeBits(section, name, value, 4); }

bool sramWrite(uint16_t section, const char* name, double value)
{
    return writeBits(section, name, doubleBits(value), 8);
}

bool sramWrite(uint16_t section, const char* name, const void* data, uint32_t length)
{
    return gSramManager != nullptr && gSramManager->storeData(section, name, data, length);
}

// This overload must exist for literals: without it a const char* would convert to bool and store
// one byte. The terminating zero is stored too, so "abc" takes 4 bytes and an empty text 1.
bool sramWrite(uint16_t section, const char* name, const char* text)
{
    if (text == nullptr)
        return false;
    std::size_t n = std::strlen(text) + 1;
    // Checked before the length is narrowed to 32 bits, so the cast cannot cut it.
    if (n > SramManager::kImageSize)
        return false;
    return sramWrite(section, name, static_cast<const void*>(text), static_cast<uint32_t>(n));
}

bool sramWrite(uint16_t section, const char* name, const String& value)
{
    uint32_t count = value.length();
    // Keeps the size below from wrapping and within the image size: count + 1 is at most half of
    // kImageSize.
    if (count >= SramManager::kImageSize / 2)
        return false;
    // Two bytes for each unit and two for the zero: "ab" gives 6 bytes, 61 00 62 00 00 00.
    uint32_t size = 2 * (count + 1);
    uint8_t* bytes = new (std::nothrow) uint8_t[size];
    if (bytes == nullptr)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        String::Char c = value[i];
        bytes[2 * i] = static_cast<uint8_t>(c);
        bytes[2 * i + 1] = static_cast<uint8_t>(c >> 8);
    }
    bytes[2 * count] = 0;
    bytes[2 * count + 1] = 0;
    bool ok = gSramManager != nullptr && gSramManager->storeData(section, name, bytes, size);
    delete[] bytes;
    return ok;
}

// ---------------------------------------------------------------------------------------------
// Under a numeric key

bool sramRead(uint16_t section, uint16_t key, bool defaultValue)
{
    // Number keys share the byte format of names; only the manager overload chosen differs.
    return readBits(section, key, defaultValue ? 1 : 0, 1) != 0;
}

int32_t sramRead(uint16_t section, uint16_t key, int32_t defaultValue)
{
    return static_cast<int32_t>(readBits(section, key, static_cast<uint32_t>(defaultValue), 4));
}

uint32_t sramRead(uint16_t section, uint16_t key, uint32_t defaultValue)
{
    return static_cast<uint32_t>(readBits(section, key, defaultValue, 4));
}

double sramRead(uint16_t section, uint16_t key, double defaultValue)
{
    // The default goes in as its bit pattern too, so a missing key gives back exactly the same
    // double.
    return bitsDouble(readBits(section, key, doubleBits(defaultValue), 8));
}

bool sramRead(uint16_t section, uint16_t key, void* buffer, uint32_t length)
{
    return gSramManager != nullptr && gSramManager->getData(section, key, buffer, length);
}

bool sramWrite(uint16_t section, uint16_t key, bool value) { return writeBits(section, key, value ? 1 : 0, 1); }

bool sramWrite(uint16_t section, uint16_t key, int32_t value)
{
    return writeBits(section, key, static_cast<uint32_t>(value), 4);
}

bool sramWrite(uint16_t section, uint16_t key, uint32_t value) { return writeBits(section, key, value, 4); }

bool sramWrite(uint16_t section, uint16_t key, double value) { return writeBits(section, key, doubleBits(value), 8); }

bool sramWrite(uint16_t section, uint16_t key, const void* data, uint32_t length)
{
    // The bytes are stored as given, with no change of byte order, so a block holding wider
    // numbers keeps the host's layout.
    return gSramManager != nullptr && gSramManager->storeData(section, key, data, length);
}

// ---------------------------------------------------------------------------------------------
// "settings.bin"

bool saveSettingsFile()
{
    char path[4096];
    // An unusable drive path ends the save before any file is touched.
    if (gSramManager == nullptr || !settingsFilePath(path, sizeof path))
        return false;
    // The drive may hold the temporary file of a copy cut short, of this unit or another.
    platform::removeStaleTemporaries(path);
    return gSramManager->saveImageFile(path);
}

// Only a file the manager rejects is logged; a missing manager or path answers false silently.
bool loadSettingsFile()
{
    char path[4096];
    if (gSramManager == nullptr || !settingsFilePath(path, sizeof path))
        return false;
    if (!gSramManager->loadImageFile(path)) {
        logLine("Unable to load settings.bin: not a sound settings image");
        return false;
    }
    return true;
}

// Takes an image already in memory instead of the settings file, and leaves logging a refusal to
// the caller.
bool sramLoadImage(const uint8_t* bytes, uint32_t length)
{
    return gSramManager != nullptr && gSramManager->loadImageBytes(bytes, length);
}
