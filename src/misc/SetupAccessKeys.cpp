// Setup password and access (section 3). The entered text decides the access level; it is stored
// only as a digest made with the level-3 code's salt, so that a restart can tell whether the
// remembered password was the level-3 code without the text ever being kept.
#include "misc/SetupSettings.h"

#include "misc/SaveLog.h"
#include "misc/SetupKeys.h"
#include "misc/SystemConfig.h"
#include "storage/SramApi.h"
#include "storage/SramManager.h"

#include <openssl/crypto.h>

namespace {
constexpr const char* kAccessModule = "misc/screen";
}  // namespace

void SetupSettings::loadAccessKeys()
{
    mAccessCodes.load();
    loadAccessTable();

    uint8_t stored[kTextBufferSize] = {};
    uint32_t length = 0;
    const bool present = SetupKeys::kPassword.storedSize(length) && length <= kTextBufferSize &&
                         SetupKeys::kPassword.read(stored, length);
    const CodeDigest& level3 = mAccessCodes.digest(AccessCodes::kLevel3);
    bool remembered = false;
    CodeDigest record;
    String legacy;
    if (present && record.fromBytes(stored, length))
        remembered = record.sameAs(level3);
    else if (present && !CodeDigest::isDamagedRecord(stored, length) && CodeDigest::legacyText(stored, length, legacy))
        remembered = level3.matches(legacy);
    OPENSSL_cleanse(stored, sizeof stored);
    legacy.strEmpty();

    // Only the highest level survives a restart, and only when privileges are to be kept.
    if (remembered && mKeepPrivs != 0) {
        mHasPassword = true;
        if (!SetupKeys::kPassword.write(level3.bytes(), CodeDigest::kSize))
            logSaveFailure(kAccessModule, __LINE__, "SupervisorPassword");
        gSystemConfig.setPasswordLevel(3);
    } else {
        setPassword(String());
    }
}

SetupSettings::PasswordCode SetupSettings::setPassword(const String& text)
{
    if (mAccessCodes.matches(AccessCodes::kCrosshairCalibration, text))
        return PasswordCode::kCrosshairCalibration;

    const CodeDigest& level3 = mAccessCodes.digest(AccessCodes::kLevel3);
    CodeDigest record;
    const bool derived = level3.isValid() ? level3.derive(text, record) : record.create(text);
    mHasPassword = !text.isEmpty();
    if (!derived) {
        logSettingsLine(kAccessModule, __LINE__, ": Unable to allocate memory for saving SupervisorPassword to Sram");
        return PasswordCode::kAccess;
    }
    if (!SetupKeys::kPassword.write(record.bytes(), CodeDigest::kSize))
        logSaveFailure(kAccessModule, __LINE__, "SupervisorPassword");

    // Every code is tested, so the time taken does not tell which one matched.
    const bool isLevel1 = mAccessCodes.matches(AccessCodes::kLevel1, text);
    const bool isLevel2 = mAccessCodes.matches(AccessCodes::kLevel2, text);
    const bool isLevel3 = record.sameAs(level3);
    const bool isTestFeatures = mAccessCodes.matches(AccessCodes::kTestFeatures, text);
    gSystemConfig.setPasswordLevel(isLevel3 ? 3 : isLevel2 ? 2 : isLevel1 ? 1 : 0);
    return isTestFeatures ? PasswordCode::kTestFeatures : PasswordCode::kAccess;
}

int32_t SetupSettings::accessLevelFor(const String& text) const
{
    const bool isLevel1 = mAccessCodes.matches(AccessCodes::kLevel1, text);
    const bool isLevel2 = mAccessCodes.matches(AccessCodes::kLevel2, text);
    const bool isLevel3 = mAccessCodes.matches(AccessCodes::kLevel3, text);
    return isLevel3 ? 3 : isLevel2 ? 2 : isLevel1 ? 1 : 0;
}

void SetupSettings::leaveSetup()
{
    if (mKeepPrivs == 0)
        setPassword(String());
}
