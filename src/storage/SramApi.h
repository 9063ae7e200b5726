#pragma once
// Typed access to the settings image. Every settings object reads its values once at start-up with
// a default and writes each value back the moment it changes, keyed by a section number and a key
// name. Values are stored as their own little-endian bytes without a type mark, so a reader asks
// for the type that was written: bool and 8-bit values take 1 byte, 16-bit 2, 32-bit 4, double 8,
// a C string its characters and the zero, a String 2 x (length + 1).
//
// A read never fails visibly: a missing or unreadable key yields the default. A write returns
// false when the image could not take the value; the caller logs the key and keeps its value.

#include "containers/Array.h"
#include "containers/CountPtr.h"

#include <cstdint>

class String;

bool initializeSramApi();
// Saves the image and lets it go; false when it could not be saved (logged).
bool sramShutdown();
bool sramSave();
bool sramReload();
bool sramClear();
void sramReport();
uint8_t* sramGetImage();
uint32_t sramGetUsedSize();
uint32_t sramGetCapacity();
uint32_t sramGetFreeSize();
bool sramIsCorrupted();
// The image was started empty because the saved one was damaged (not because there was none).
bool sramIsDamaged();
bool sramRemove(uint16_t section, const char* name);
bool sramListNames(uint16_t section, Array<CountPtr<String>>& names);

bool sramRead(uint16_t section, const char* name, bool defaultValue);
char sramRead(uint16_t section, const char* name, char defaultValue);
uint8_t sramRead(uint16_t section, const char* name, uint8_t defaultValue);
int16_t sramRead(uint16_t section, const char* name, int16_t defaultValue);
uint16_t sramRead(uint16_t section, const char* name, uint16_t defaultValue);
int32_t sramRead(uint16_t section, const char* name, int32_t defaultValue);
uint32_t sramRead(uint16_t section, const char* name, uint32_t defaultValue);
double sramRead(uint16_t section, const char* name, double defaultValue);
// Raw bytes; the buffer keeps its content when the key is missing.
bool sramRead(uint16_t section, const char* name, void* buffer, uint32_t length);
// Fixed-length text of at most length - 1 characters; the buffer always ends with a zero.
bool sramRead(uint16_t section, const char* name, char* buffer, uint32_t length, const char* defaultText);
// False when the key is missing; target then takes the default.
bool sramRead(uint16_t section, const char* name, String& target);
bool sramRead(uint16_t section, const char* name, String& target, const String& defaultValue);

bool sramWrite(uint16_t section, const char* name, bool value);
bool sramWrite(uint16_t section, const char* name, char value);
bool sramWrite(uint16_t section, const char* name, uint8_t value);
bool sramWrite(uint16_t section, const char* name, int16_t value);
bool sramWrite(uint16_t section, const char* name, uint16_t value);
bool sramWrite(uint16_t section, const char* name, int32_t value);
bool sramWrite(uint16_t section, const char* name, uint32_t value);
bool sramWrite(uint16_t section, const char* name, double value);
bool sramWrite(uint16_t section, const char* name, const void* data, uint32_t length);
bool sramWrite(uint16_t section, const char* name, const char* text);
bool sramWrite(uint16_t section, const char* name, const String& value);

// The same under a 16-bit numeric key; key 0 is every section's anchor and is refused.
bool sramRead(uint16_t section, uint16_t key, bool defaultValue);
int32_t sramRead(uint16_t section, uint16_t key, int32_t defaultValue);
uint32_t sramRead(uint16_t section, uint16_t key, uint32_t defaultValue);
double sramRead(uint16_t section, uint16_t key, double defaultValue);
bool sramRead(uint16_t section, uint16_t key, void* buffer, uint32_t length);
bool sramWrite(uint16_t section, uint16_t key, bool value);
bool sramWrite(uint16_t section, uint16_t key, int32_t value);
bool sramWrite(uint16_t section, uint16_t key, uint32_t value);
bool sramWrite(uint16_t section, uint16_t key, double value);
bool sramWrite(uint16_t section, uint16_t key, const void* data, uint32_t length);

// "settings.bin" on the drive (the host-file folder): a byte-for-byte copy of the image. A load takes only a
// file that is exactly one sound image; anything else returns false and changes nothing.
bool saveSettingsFile();
bool loadSettingsFile();
// A whole image received from a peer, checked as a "settings.bin" is; false changes nothing.
bool sramLoadImage(const uint8_t* bytes, uint32_t length);
