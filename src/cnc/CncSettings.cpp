/*
 * Handles the CNC settings that need more than a plain read or write. Per-axis enables are masked
 * by the machine configuration, the Q shares are translated when Z is not under CNC, and fence
 * access goes either to the machine fence or to that of the current magnification. load subscribes
 * to magnification changes before it reads the keys, and each change then sends the soft fence
 * again through gCncSettings. Stored values pass through the save overloads, which log a failed
 * write and report nothing back.
 */
#include "cnc/CncSettings.h"
#include "probes/core/BusNames.h"

#include "containers/CountPtr.h"
#include "misc/AxisKey.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "storage/SramApi.h"
#include "video/core/Magnification.h"

#include <cmath>

CncSettings gCncSettings;

bool CncSettings::isCncAxis(int32_t axis) { return gSystemConfig.isCncAxis(axis); }

void CncSettings::load()
{
    // Drops an earlier subscription first, so that loading twice does not leave two handlers
    // sending the fence on each change.
    unsubscribe();
    mMagChangeId = EVT_Register(evt::kMagChangeEvent, 128, true, &CncSettings::onMagChangeEvent);
    loadKeys();
}

void CncSettings::unsubscribe()
{
    // An id of 0 means no subscription, which makes a repeated call harmless.
    if (mMagChangeId != 0)
        EVT_Unregister(mMagChangeId);
    mMagChangeId = 0;
}

int32_t CncSettings::onMagChangeEvent(ParamList&, ParamList&)
{
    // The fence limits can belong to the magnification, so a change of magnification can change
    // what the board must enforce. The handler is static and therefore works on the global object.
    gCncSettings.applySoftFenceSettings();
    return 1;
}

void CncSettings::reportInvalid(const char* key) const
{
    gOtLog << "CNC setting " << key << " invalid, default used" << '\n';
}

void CncSettings::save(uint16_t section, const char* key, bool value, const char* item) const
{
    if (!sramWrite(section, key, value))
        gOtLog << "Unable to save " << item << " to Sram" << '\n';
}

void CncSettings::save(uint16_t section, const char* key, int32_t value, const char* item) const
{
    if (!sramWrite(section, key, value))
        gOtLog << "Unable to save " << item << " to Sram" << '\n';
}

void CncSettings::save(uint16_t section, const char* key, double value, const char* item) const
{
    if (!sramWrite(section, key, value))
        gOtLog << "Unable to save " << item << " to Sram" << '\n';
}

// The axis test comes first in these four getters: the stored flag is looked up only for a CNC
// axis, and a stored true reads as false for any other.
bool CncSettings::getEnableJoyAxis(int32_t axis) const { return isCncAxis(axis) && mEnableJoyAxis[axis]; }

bool CncSettings::getEnableDpAxis(int32_t axis) const { return isCncAxis(axis) && mEnableDpAxis[axis]; }

bool CncSettings::getLimitEnable(int32_t axis) const { return isCncAxis(axis) && mLimitEnable[axis]; }

bool CncSettings::getCncEnable(int32_t axis) const { return isCncAxis(axis) && mCncEnable[axis]; }

void CncSettings::setCncEnable(int32_t axis, bool value)
{
    // The range is checked before the axis is used for the key or as an array index; an axis
    // outside 0 to 3 is ignored.
    if (axis < 0 || axis >= kAxisCount)
        return;
    const AxisKey key("mCncEnable", axis);
    // The masked value is kept in memory and is also the one saved, so the two agree.
    mCncEnable[axis] = value && isCncAxis(axis);
    save(uint16_t(21), key.text, mCncEnable[axis], key.text);
}

// Without a Z CNC axis input 2 is free for Q's own use; it is kept as 3.
int32_t CncSettings::storedQShare(int32_t value) const { return value == 2 && !isCncAxis(2) ? 3 : value; }

// The inverse of storedQShare. Without a Z CNC axis a 2 is stored as 3 and read back here as 2;
// with one, a stored 3 reads as 3.
int32_t CncSettings::getQJoyShare() const { return mQJoyShare == 3 && !isCncAxis(2) ? 2 : mQJoyShare; }

int32_t CncSettings::getQDpShare() const { return mQDpShare == 3 && !isCncAxis(2) ? 2 : mQDpShare; }

MagFence* CncSettings::currentMagFence() const
{
    // The count pointer is local, so the returned address does not keep the magnification alive.
    // Use it at once, as the callers here do, and do not store it across a change of
    // magnification.
    CountPtr<Magnification> mag;
    if (!gMagnificationList.getCurrentMag(mag))
        return nullptr;
    return &mag->mFence;
}

bool CncSettings::getEnableSoftFence(bool magFence, int32_t axis) const
{
    if (!isCncAxis(axis))
        return false;
    if (!magFence)
        return mMachineFenceEnable[axis];
    const MagFence* fence = currentMagFence();
    // Without a current magnification its fence reads as off.
    return fence != nullptr && fence->mEnable[axis];
}

void CncSettings::setEnableSoftFence(bool magFence, int32_t axis, bool value)
{
    if (!magFence) {
        setMachineFenceEnable(axis, value);
        return;
    }
    MagFence* fence = currentMagFence();
    if (fence != nullptr && axis >= 0 && axis < kAxisCount)
        fence->mEnable[axis] = value;
}

double CncSettings::getSoftFenceMax(bool magFence, int32_t axis) const
{
    return magFence ? magFenceLimit(true, axis) : getMachineFenceMax(axis);
}

double CncSettings::getSoftFenceMin(bool magFence, int32_t axis) const
{
    return magFence ? magFenceLimit(false, axis) : getMachineFenceMin(axis);
}

void CncSettings::setSoftFenceMax(bool magFence, int32_t axis, double value)
{
    if (magFence)
        setMagFenceLimit(true, axis, value);
    else
        setMachineFenceMax(axis, value);
}

void CncSettings::setSoftFenceMin(bool magFence, int32_t axis, double value)
{
    if (magFence)
        setMagFenceLimit(false, axis, value);
    else
        setMachineFenceMin(axis, value);
}

double CncSettings::magFenceLimit(bool max, int32_t axis) const
{
    const MagFence* fence = currentMagFence();
    if (fence == nullptr || axis < 0 || axis >= kAxisCount)
        return 0.0;
    return max ? fence->mMax[axis] : fence->mMin[axis];
}

void CncSettings::setMagFenceLimit(bool max, int32_t axis, double value)
{
    MagFence* fence = currentMagFence();
    // NaN and infinity are refused along with a bad axis, so the previous limit stays.
    if (fence == nullptr || axis < 0 || axis >= kAxisCount || !std::isfinite(value))
        return;
    (max ? fence->mMax : fence->mMin)[axis] = value;
}

bool CncSettings::getUseMagFence() const
{
    const MagFence* fence = currentMagFence();
    return fence != nullptr && fence->mUse;
}

void CncSettings::setUseMagFence(bool value)
{
    MagFence* fence = currentMagFence();
    if (fence != nullptr)
        fence->mUse = value;
}

double CncSettings::getGotoValue(int32_t axis) const { return axis >= 0 && axis < kAxisCount ? mGotoValue[axis] : 0.0; }

void CncSettings::setGotoValue(int32_t axis, double value)
{
    if (axis >= 0 && axis < kAxisCount)
        mGotoValue[axis] = value;
}

void CncSettings::disableWarning(bool followingError)
{
    // Can only turn a warning off; the other of the two flags keeps its state.
    if (followingError)
        mFollowErrorWarnings = false;
    else
        mLimitSwitchWarnings = false;
}

bool CncSettings::isWarningEnabled(bool followingError) const
{
    return followingError ? mFollowErrorWarnings : mLimitSwitchWarnings;
}

#include "CncSettingsTable.inc"
