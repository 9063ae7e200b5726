#include "misc/SystemConfig.h"

#include "misc/SaveLog.h"
#include "misc/SettingsLinks.h"
#include "module/OtLog.h"
#include "storage/SramApi.h"
#include "string/NumberText.h"

#include <cstring>

SystemConfig gSystemConfig;

const char* const SystemConfig::kSoftwareVersion = "2.00.01";

namespace {
constexpr uint16_t kSection = SystemConfig::kSection;

bool readFlag(const char* key, bool def) { return sramRead(kSection, key, def); }
}  // namespace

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
    mFull3D = readFlag("Full3D", false);
    mDebugEnabled = readFlag("DebugEnable", false);
    gOtLog << "Debugging is " << (mDebugEnabled ? "on" : "off") << '\n';

    // One byte more than the stored text, so that a full 20-byte value still ends.
    char stored[kVersionSize + 1] = {};
    sramRead(kSection, "Software Version", stored, kVersionSize, kSoftwareVersion);
    stored[kVersionSize] = '\0';
    if (std::strcmp(stored, kSoftwareVersion) != 0)
        gOtLog << "Older software found: Upgrading from version " << stored << " to version " << kSoftwareVersion
               << '\n';
    setSoftwareVersion(stored, kSoftwareVersion);

    mZAxisEnabled = mFull3D ? true : readFlag("Z Axis Enabled", false);
    mQAxisEnabled = readFlag("Q Axis Enabled", false);
    mVedEnabled = readFlag("Ved Enabled", true);
    mSmallOpticFov = readFlag("SmallOpticFOV", false);
    mOeEnabled = readFlag("Oe Enabled", false);
    mCncEnabled = readFlag("Cnc Enabled", true);
    mXyCncEnabled = readFlag("XY Cnc Enabled", true);
    mZCncEnabled = readFlag("Z Cnc Enabled", false);
    mQCncActive = false;
    mBottomLightEnabled = readFlag("BottomLightEnable", false);
    mTopLightEnabled = readFlag("TopLightEnable", false);
    mQuadLightEnabled = readFlag("QuadLightEnable", false);
    mLorunLightEnabled = readFlag("LorunLight", false);
    mLaserPointerEnabled = readFlag("LaserPointerEnable", false);
    mJoystickPidEnabled = readFlag("JoystickPidEnable", false);
    mCameraType = sramRead(kSection, "CameraType", int32_t(1));
    mPasswordLevel = sramRead(kSection, "PasswordLevel", uint8_t(0));
    if (mFull3D)
        setZAxisEnabled(true);
    mInvertedDisplay = isInvertedDisplaySupported() && readFlag("InvertedDisplay", false);
}

void SystemConfig::setSoftwareVersion(const char* stored, const char* current)
{
    std::memset(mVersion, 0, sizeof mVersion);
    std::strncpy(mVersion, current, kVersionSize - 1);
    if (!sramWrite(kSection, "Software Version", static_cast<const char*>(mVersion)))
        logAddFailure("Software Version");
    mCurrentVersionNumber = versionNumber(mVersion);
    mStoredVersionNumber = versionNumber(stored);
}

void SystemConfig::storeFlag(bool& field, bool value, const char* key)
{
    field = value;
    if (!sramWrite(kSection, key, value))
        logAddFailure(key);
}

void SystemConfig::setZAxisEnabled(bool on) { storeFlag(mZAxisEnabled, on, "Z Axis Enabled"); }
void SystemConfig::setQAxisEnabled(bool on) { storeFlag(mQAxisEnabled, on, "Q Axis Enabled"); }
void SystemConfig::setVedEnabled(bool on) { storeFlag(mVedEnabled, on, "Ved Enabled"); }
void SystemConfig::setSmallOpticFov(bool on) { storeFlag(mSmallOpticFov, on, "SmallOpticFOV"); }
void SystemConfig::setOeEnabled(bool on) { storeFlag(mOeEnabled, on, "Oe Enabled"); }
void SystemConfig::setCncEnabled(bool on) { storeFlag(mCncEnabled, on, "Cnc Enabled"); }
void SystemConfig::setXyCncEnabled(bool on) { storeFlag(mXyCncEnabled, on, "XY Cnc Enabled"); }
void SystemConfig::setBottomLightEnabled(bool on) { storeFlag(mBottomLightEnabled, on, "BottomLightEnable"); }
void SystemConfig::setTopLightEnabled(bool on) { storeFlag(mTopLightEnabled, on, "TopLightEnable"); }
void SystemConfig::setQuadLightEnabled(bool on) { storeFlag(mQuadLightEnabled, on, "QuadLightEnable"); }
void SystemConfig::setLorunLightEnabled(bool on) { storeFlag(mLorunLightEnabled, on, "LorunLight"); }
void SystemConfig::setLaserPointerEnabled(bool on) { storeFlag(mLaserPointerEnabled, on, "LaserPointerEnable"); }
void SystemConfig::setJoystickPidEnabled(bool on) { storeFlag(mJoystickPidEnabled, on, "JoystickPidEnable"); }
void SystemConfig::setDebugEnabled(bool on) { storeFlag(mDebugEnabled, on, "DebugEnable"); }
void SystemConfig::setFull3D(bool on) { storeFlag(mFull3D, on, "Full3D"); }

void SystemConfig::setZCncEnabled(bool on)
{
    if (isCncEnabled() && mZAxisEnabled)
        storeFlag(mZCncEnabled, on, "Z Cnc Enabled");
}

void SystemConfig::setInvertedDisplay(bool on)
{
    storeFlag(mInvertedDisplay, isInvertedDisplaySupported() && on, "InvertedDisplay");
}

void SystemConfig::setCameraType(int32_t type)
{
    mCameraType = type;
    if (!sramWrite(kSection, "CameraType", type))
        logAddFailure("CameraType");
}

void SystemConfig::setPasswordLevel(uint8_t level)
{
    mPasswordLevel = level;
    if (!sramWrite(kSection, "PasswordLevel", level))
        logAddFailure("PasswordLevel");
}

bool SystemConfig::isSmallOpticFov(bool check) const
{
    return check ? mSmallOpticFov && mVideoPresent && !mFull3D : mSmallOpticFov;
}

bool SystemConfig::isXyCncEnabled(bool check) const { return check ? isCncEnabled() && mXyCncEnabled : mXyCncEnabled; }

bool SystemConfig::isZCncEnabled(bool check) const
{
    return check ? isCncEnabled() && mZAxisEnabled && mZCncEnabled : mZCncEnabled;
}

bool SystemConfig::isMitutoyoSerialAvailable() const
{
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
        text += settingsLinks().getText(key);
    };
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

void SystemConfig::createTestFeatures()
{
    for (int i = 0; i < 1000; ++i)
        settingsLinks().addTestPointFeature(double(i), double(i + 1), double(i + 2));
}
