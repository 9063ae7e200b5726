#pragma once
// One stored setting: its section, its key and what a missing key reads as. The module that owns
// a section's keys declares them once, as constants of its section's record, so every read of a
// key takes the one default and every write the one key text. A key per index (an axis, a tip, a
// magnification) is the stem with the index appended, as "PiName3" or "EnableMagFence1_3".

#include "storage/SramApi.h"
#include "storage/SramManager.h"
#include "string/String.h"

#include <cstdint>
#include <cstdio>

// The text of a stem's key for one index, or for an index pair.
struct IndexedKeyText {
    char text[48];
    IndexedKeyText(const char* stem, int32_t index) { std::snprintf(text, sizeof text, "%s%d", stem, int(index)); }
    IndexedKeyText(const char* stem, int32_t first, int32_t second)
    {
        std::snprintf(text, sizeof text, "%s%d_%d", stem, int(first), int(second));
    }
};

template <class T>
struct SettingKey {
    uint16_t section;
    const char* key;
    T byDefault;

    T read() const { return sramRead(section, key, byDefault); }
    bool write(T value) const { return sramWrite(section, key, value); }
    // The image holds a value (of any length) under the key.
    bool isStored() const
    {
        uint32_t length = 0;
        return gSramManager != nullptr && gSramManager->getDataSize(section, key, length);
    }
    T readAt(int32_t index) const { return sramRead(section, IndexedKeyText(key, index).text, byDefault); }
    bool writeAt(int32_t index, T value) const { return sramWrite(section, IndexedKeyText(key, index).text, value); }
    T readAt(int32_t first, int32_t second) const
    {
        return sramRead(section, IndexedKeyText(key, first, second).text, byDefault);
    }
    bool writeAt(int32_t first, int32_t second, T value) const
    {
        return sramWrite(section, IndexedKeyText(key, first, second).text, value);
    }
};

// Bytes stored whole (a table, a digest, a calibration); a missing key leaves the buffer as it was.
struct BlockKey {
    uint16_t section;
    const char* key;

    bool read(void* buffer, uint32_t length) const { return sramRead(section, key, buffer, length); }
    bool write(const void* data, uint32_t length) const { return sramWrite(section, key, data, length); }
    // The stored block's length; false when the key is missing.
    bool storedSize(uint32_t& length) const
    {
        return gSramManager != nullptr && gSramManager->getDataSize(section, key, length);
    }
    bool readAt(int32_t index, void* buffer, uint32_t length) const
    {
        return sramRead(section, IndexedKeyText(key, index).text, buffer, length);
    }
    bool writeAt(int32_t index, const void* data, uint32_t length) const
    {
        return sramWrite(section, IndexedKeyText(key, index).text, data, length);
    }
};

// A text of at most length - 1 characters stored with its zero.
struct TextKey {
    uint16_t section;
    const char* key;
    const char* byDefault;

    bool read(char* buffer, uint32_t length) const { return sramRead(section, key, buffer, length, byDefault); }
    bool write(const char* text) const { return sramWrite(section, key, text); }
    bool readAt(int32_t index, char* buffer, uint32_t length) const
    {
        return sramRead(section, IndexedKeyText(key, index).text, buffer, length, byDefault);
    }
    // A default of the index's own, such as a label made from its number.
    bool readAt(int32_t index, char* buffer, uint32_t length, const char* indexDefault) const
    {
        return sramRead(section, IndexedKeyText(key, index).text, buffer, length, indexDefault);
    }
    bool writeAt(int32_t index, const char* text) const
    {
        return sramWrite(section, IndexedKeyText(key, index).text, text);
    }
};

// A String stored as UTF-16 with its zero.
struct StringKey {
    uint16_t section;
    const char* key;
    const char* byDefault;

    bool read(String& target) const { return sramRead(section, key, target, String(byDefault)); }
    bool write(const String& value) const { return sramWrite(section, key, value); }
    bool readAt(int32_t index, String& target) const
    {
        return sramRead(section, IndexedKeyText(key, index).text, target, String(byDefault));
    }
    bool writeAt(int32_t index, const String& value) const
    {
        return sramWrite(section, IndexedKeyText(key, index).text, value);
    }
};
