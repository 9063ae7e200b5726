/*
 * Creates the setup settings at start-up, loads them group by group and gives the other setup code
 * its shared write and text helpers. loadSettingsObjects loads the system configuration, then
 * constructs SetupSettings, whose constructor does all the reading. Setters pass values to the
 * save overloads, which log a failed write and return nothing, so memory and storage can differ
 * afterwards. Texts use either saveText, whose layout loadText reads, or saveString, which leaves
 * the layout to sramWrite.
 */
#include "misc/SetupSettings.h"

#include "misc/LampSettings.h"
#include "misc/SaveLog.h"
#include "misc/SystemConfig.h"
#include "misc/SystemProjection.h"
#include "module/OtLog.h"
#include "storage/SramApi.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <new>

CountPtr<SetupSettings> gSetupSettings;

namespace {
constexpr const char* kSetupModule = "misc/screen";
}

SetupSettings::SetupSettings() { load(); }

SetupSettings::~SetupSettings() { delete[] mTsOffsets; }

void SetupSettings::load()
{
    // In full 3D the projection is reset before any key is read.
    if (gSystemConfig.isFull3D())
        gSystemProjection.setCode(Projection::kNone);
    loadScreenKeys();
    loadEncoderKeys();
    loadAccessKeys();
    loadOutputKeys();
    loadMeasureKeys();
}

// The logged line number comes from where, not from this function, so the entry can point to the
// place that asked for the save.
void SetupSettings::save(uint16_t section, const char* key, bool value, const char* item, Where where)
{
    if (!sramWrite(section, key, value))
        logSaveFailure(kSetupModule, int(where.line()), item);
}

void SetupSettings::save(uint16_t section, const char* key, uint16_t value, const char* item, Where where)
{
    if (!sramWrite(section, key, value))
        logSaveFailure(kSetupModule, int(where.line()), item);
}

void SetupSettings::save(uint16_t section, const char* key, int32_t value, const char* item, Where where)
{
    if (!sramWrite(section, key, value))
        logSaveFailure(kSetupModule, int(where.line()), item);
}

void SetupSettings::save(uint16_t section, const char* key, double value, const char* item, Where where)
{
    if (!sramWrite(section, key, value))
        logSaveFailure(kSetupModule, int(where.line()), item);
}

void SetupSettings::saveText(uint16_t section, const char* key, const String& text, const char* item, Where where)
{
    // One more than the length, so the terminating zero is stored too and loadText can find the
    // end.
    const uint32_t count = text.length() + 1;
    String::Char* buffer = new (std::nothrow) String::Char[count];
    if (buffer == nullptr) {
        gOtLog << kSetupModule << " line " << int(where.line()) << ": Unable to allocate memory for saving " << item
               << " to Sram" << '\n';
        return;
    }
    // Little-endian on disk whatever the host's order.
    uint8_t* bytes = reinterpret_cast<uint8_t*>(buffer);
    for (uint32_t i = 0; i < count; ++i) {
        const String::Char c = i < text.length() ? text[i] : 0;
        // Low byte first: character 0x0141 is stored as 41 01.
        bytes[2 * i] = uint8_t(c);
        bytes[2 * i + 1] = uint8_t(c >> 8);
    }
    if (!sramWrite(section, key, static_cast<const void*>(buffer), count * 2))
        logSaveFailure(kSetupModule, int(where.line()), item);
    delete[] buffer;
}

void SetupSettings::saveString(uint16_t section, const char* key, const String& text, const char* item, Where where)
{
    if (!sramWrite(section, key, text))
        logSaveFailure(kSetupModule, int(where.line()), item);
}

// Reads a text in the layout of saveText, or takes def if the read fails. At most kTextBufferSize
// / 2 - 1 characters are returned.
void SetupSettings::loadText(uint16_t section, const char* key, String& target, const char* def)
{
    uint8_t buffer[kTextBufferSize] = {};
    if (!sramRead(section, key, static_cast<void*>(buffer), kTextBufferSize)) {
        target = def;
        return;
    }
    // Forces a terminator into the last character, whatever was stored there.
    buffer[kTextBufferSize - 2] = 0;
    buffer[kTextBufferSize - 1] = 0;
    String text;
    for (uint32_t i = 0; i + 1 < kTextBufferSize; i += 2) {
        const String::Char c = String::Char(buffer[i] | buffer[i + 1] << 8);
        if (c == 0)
            break;
        text += c;
    }
    target = text;
}

// Accepts leading blanks, a sign and digits, and ignores what follows: " -12mm" gives -12. On
// false, value is unchanged.
bool SetupSettings::scanInteger(const QuickString& text, int32_t& value)
{
    const char* p = text.c_str();
    if (p == nullptr)
        return false;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    const char* digits = p + ((*p == '-' || *p == '+') ? 1 : 0);
    // strtoll returns 0 for text without digits, which could not be told from a real 0, so a digit
    // is required first.
    if (*digits < '0' || *digits > '9')
        return false;
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(p, &end, 10);
    // long long is wider than the target: 3000000000 parses without ERANGE and is refused by the
    // INT32_MAX test.
    if (errno == ERANGE || parsed < INT32_MIN || parsed > INT32_MAX)
        return false;
    value = int32_t(parsed);
    return true;
}

void SetupSettings::setFromText(int32_t& member, const QuickString& text, uint16_t section, const char* key,
                                const char* item, Where where)
{
    if (text.length() == 0)
        return;
    int32_t value = 0;
    if (scanInteger(text, value))
        member = value;
    // Also reached when the text is not a number; the member's previous value is then written
    // again.
    save(section, key, member, item, where);
}

bool loadSettingsObjects()
{
    // Must come first: the SetupSettings constructor asks gSystemConfig for the 3D mode and sets
    // its password level.
    gSystemConfig.load();
    SetupSettings* settings = new (std::nothrow) SetupSettings;
    if (settings == nullptr)
        return false;
    gSetupSettings = settings;
    if (!gSetupSettings.isValid()) {
        delete settings;
        return false;
    }
    // Needs the loaded values, since it writes the members back to storage.
    gSetupSettings->saveScreenSettings();
    // Skipped by the early returns above, so after a false result the lamps still hold their
    // constructor values.
    gLampSettings.load();
    return true;
}
