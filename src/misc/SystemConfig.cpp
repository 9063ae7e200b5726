/*
 * Turns the stored machine configuration into answers about what the machine offers. Loading
 * clears the Q CNC switch and reads the keys, and the version step compares the stored version
 * with the running one before overwriting it. The availability queries work out their answer on
 * each call from the enables, the hardware-present flags and the machine class, so hardware
 * reported after loading counts at once.
 */
#include "misc/SystemConfig.h"

#include "misc/SaveLog.h"
#include "module/OtLog.h"
#include "storage/SettingKey.h"
#include "storage/SramApi.h"
#include "string/NumberText.h"
#include "text/TextList.h"

#include <cstring>

SystemConfig gSystemConfig;

const char* const SystemConfig::kSoftwareVersion = "2.00.01";

namespace {
constexpr uint16_t kConfigSection = SystemConfig::kSection;
// The version that last wrote the image; a fresh image reads as this one.
const TextKey kSoftwareVersionKey{kConfigSection, "Software Version", SystemConfig::kSoftwareVersion};

bool keepIfSupported(bool inverted) { return SystemConfig::isInvertedDisplaySupported() && inverted; }
}  // namespace

// A release candidate ranks just below its release: "2.00 RC 3" gives 2.0 - 0.0001 + 3/1000000 =
// 1.999903. The offsets 3 and 5 skip the tag and one separator; a text that ends with the tag puts
// the position past its length, so no tail is read.
double SystemConfig::versionNumber(const char* text)
{
    double number = NumberText::parseDouble(text);
    const std::size_t length = std::strlen(text);
    if (const char* rc = std::strstr(text, "RC")) {
        const std::size_t at = std::size_t(rc - text) + 3;
        number -= 0.0001;
        if (at < length)
            number += NumberText::parseDouble(text + at) / 1000000.0;
    } else if (const char* beta = std::strstr(text, "Beta")) {
        const std::size_t at = std::size_t(beta - text) + 5;
        if (at < length)
            number += NumberText::parseDouble(text + at) / 10000.0;
    }
    return number;
}

void SystemConfig::load()
{
    // A reload takes Q off CNC again until setQCncActive() is called; the hardware-present flags
    // keep their values.
    mQCncActive = false;
    loadKeys();
}

void SystemConfig::logDebugState() { gOtLog << "Debugging is " << (mDebugEnabled ? "on" : "off") << '\n'; }

void SystemConfig::loadSoftwareVersion()
{
    // One byte more than the stored text, so that a full 20-byte value still ends.
    char stored[kVersionSize + 1] = {};
    kSoftwareVersionKey.read(stored, kVersionSize);
    stored[kVersionSize] = '\0';
    if (std::strcmp(stored, kSoftwareVersion) != 0)
        gOtLog << "Older software found: Upgrading from version " << stored << " to version " << kSoftwareVersion
               << '\n';
    // Runs even when the versions match. The old text sits in its own buffer, so its number can
    // still be worked out after the key is overwritten.
    setSoftwareVersion(stored, kSoftwareVersion);
}

// A three-dimensional machine always has a Z axis.
void SystemConfig::enableZAxisOnFull3D()
{
    if (mFull3D)
        setZAxisEnabled(true);
}

void SystemConfig::setSoftwareVersion(const char* stored, const char* current)
{
    // Clearing first and copying at most 19 characters keeps the twentieth byte zero, so the text
    // always ends.
    std::memset(mVersion, 0, sizeof mVersion);
    std::strncpy(mVersion, current, kVersionSize - 1);
    if (!kSoftwareVersionKey.write(mVersion))
        logAddFailure("Software Version");
    mCurrentVersionNumber = versionNumber(mVersion);
    mStoredVersionNumber = versionNumber(stored);
}

// A failed write is only logged; with no result returned, the caller cannot tell it from success.
void SystemConfig::save(uint16_t section, const char* key, bool value, const char* item)
{
    if (!sramWrite(section, key, value))
        logAddFailure(item);
}

void SystemConfig::save(uint16_t section, const char* key, uint8_t value, const char* item)
{
    if (!sramWrite(section, key, value))
        logAddFailure(item);
}

void SystemConfig::save(uint16_t section, const char* key, int32_t value, const char* item)
{
    if (!sramWrite(section, key, value))
        logAddFailure(item);
}

#include "SystemConfigTable.inc"

// Without the check this is the bare stored switch; with it, video must also be present and the
// machine not three-dimensional.
bool SystemConfig::isSmallOpticFov(bool check) const
{
    return check ? mSmallOpticFov && mVideoPresent && !mFull3D : mSmallOpticFov;
}

bool SystemConfig::isXyCncEnabled(bool check) const { return check ? isCncEnabled() && mXyCncEnabled : mXyCncEnabled; }

bool SystemConfig::isZCncEnabled(bool check) const
{
    return check ? isCncEnabled() && mZAxisEnabled && mZCncEnabled : mZCncEnabled;
}

bool SystemConfig::isCncAxis(int32_t axis) const
{
    switch (axis) {
    case 0:
    case 1:
        return isXyCncEnabled(true);
    case 2:
        return isZCncEnabled(true);
    case 3:
        return isQCncEnabled();
    default:
        return false;
    }
}

bool SystemConfig::isMitutoyoSerialAvailable() const
{
    // Uses the effective states: a stored CNC enable without a CNC board does not block the gauge
    // input.
    return !isCncEnabled() && !isOeEnabled() && !mFull3D && !mQAxisEnabled;
}

String SystemConfig::getFeatureSummary() const
{
    String text("XY");
    if (mZAxisEnabled)
        text += "Z";
    if (mQAxisEnabled)
        text += "Q";
    auto item = [&text](const char* key) {
        text += ", ";
        text += lookupText(key);
    };
    // Only the first match is named here, so a machine with both optical edge and video edge
    // detection shows "OE"; the later video items test for themselves.
    if (mFull3D)
        item("Full3D");
    else if (isOeEnabled())
        item("OE");
    else if (isVedEnabled())
        item("VED");
    if (isLightControlAvailable())
        item("LightControl");
    item("NlecOption");
    if (isVedEnabled())
        item("ImageArchiving");
    if (isCncEnabled())
        item("CNC");
    if (isZoomAvailable())
        item("Zoom");
    if (mFull3D)
        item("3DErrorComp");
    if (isAutoFocusAvailable())
        item("AutoFocus");
    if (isMitutoyoSerialAvailable())
        item("MitutoyoSerial");
    if (isHalvaneCalAvailable())
        item("HalvaneCal");
    return text;
}
