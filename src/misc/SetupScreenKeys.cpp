// Touch screen and display (section 1), encoders and axes (section 2).
#include "misc/SetupSettings.h"

#include "misc/SaveLog.h"
#include "misc/SettingsLinks.h"
#include "misc/SystemConfig.h"
#include "module/OtLog.h"
#include "storage/SramApi.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {
constexpr const char* kModule = "misc/screen";
constexpr uint16_t kScreen = 1;
constexpr uint16_t kEncoders = 2;

bool validAxis(int32_t axis) { return axis >= 0 && axis < SetupSettings::kAxisCount; }

// "EncRes%d" with the axis digit.
struct AxisKey {
    char text[32];
    AxisKey(const char* stem, int32_t axis) { std::snprintf(text, sizeof text, "%s%d", stem, int(axis)); }
};
}  // namespace

void SetupSettings::loadScreenKeys()
{
    mTsCalibrated = sramRead(kScreen, "TsCalibrated", false);
    mTsGridRows = sramRead(kScreen, "TsGridRows", int32_t(3));
    if (mTsGridRows < 3)
        mTsGridRows = 3;
    mTsGridCols = sramRead(kScreen, "TsGridCols", int32_t(3));
    if (mTsGridCols < 3)
        mTsGridCols = 3;
    delete[] mTsOffsets;
    mTsOffsets = new (std::nothrow) uint8_t[kTsOffsetsSize]();
    if (mTsOffsets == nullptr)
        logLine("Unable to allocate memory for Touch Screen Offset Grid");
    else
        sramRead(kScreen, "TsOffsets", static_cast<void*>(mTsOffsets), kTsOffsetsSize);
    saveTouchGrid();
    setShowTsCursor(sramRead(kScreen, "ShowTsCursor", false));
    mTsRepeatDelay = sramRead(kScreen, "TsRepeatDelay", int32_t(150));
    mTsPressure = sramRead(kScreen, "TsPressure", int32_t(3000));
    saveTsPressure();
    mTouchZone = sramRead(kScreen, "TouchZone", int32_t(5));
    mContrast = sramRead(kScreen, "Contrast", int32_t(60));
    mBacklight = sramRead(kScreen, "Backlight", int32_t(94));
    mAlphaBlendValue = sramRead(kScreen, "AlphaBlendValue", int32_t(60));
    saveAlphaBlendValue();
    mAutoDroThreshold = sramRead(kScreen, "AutoDroThreshold", gSystemConfig.isFull3D() ? 100.0 : 0.01);
    mSingleDisplayMode = sramRead(kScreen, "SingleDisplayMode", true);
    mDisplayLastFeat = sramRead(kScreen, "DisplayLastFeat", false);
    const int32_t viewDefault = gSystemConfig.isVideoAvailable() ? 0 : 1;
    mFeatureViewMode = sramRead(kScreen, "FeatureViewMode", viewDefault);
    mProbingViewMode = sramRead(kScreen, "ProbingViewMode", viewDefault);
    mShowExtraTab = sramRead(kScreen, "mShowExtraTab", true);
}

void SetupSettings::saveScreenSettings()
{
    saveAlphaBlendValue();
    saveTouchGrid();
    saveTsPressure();
}

void SetupSettings::setTsCalibrated()
{
    mTsCalibrated = true;
    save(kScreen, "TsCalibrated", true, "Touch Screen Is Calibrated");
}

void SetupSettings::setTsGridRows(int32_t rows)
{
    mTsGridRows = rows;
    save(kScreen, "TsGridRows", rows, "Y Touch Screen Offset Grid Size");
    saveTouchGrid();
}

void SetupSettings::setTsGridCols(int32_t cols)
{
    mTsGridCols = cols;
    save(kScreen, "TsGridCols", cols, "X Touch Screen Offset Grid Size");
    saveTouchGrid();
}

void SetupSettings::setTsOffsets(const uint8_t* block)
{
    if (mTsOffsets == nullptr || block == nullptr)
        return;
    std::memmove(mTsOffsets, block, kTsOffsetsSize);
    if (!sramWrite(kScreen, "TsOffsets", static_cast<const void*>(mTsOffsets), kTsOffsetsSize))
        logSaveFailure(kModule, __LINE__, "Touch Screen Offsets");
    saveTouchGrid();
}

void SetupSettings::saveTouchGrid()
{
    if (mTsOffsets == nullptr)
        return;
    if (!sramWrite(kScreen, "TsOffsets", static_cast<const void*>(mTsOffsets), kTsOffsetsSize))
        logSaveFailure(kModule, __LINE__, "Touch Screen Offsets");
    if (!sramWrite(kScreen, "TsGridCols", mTsGridCols))
        logSettingsLine(kModule, __LINE__, ": Unable to save X Touch Screen Offset Grid Size");
    if (!sramWrite(kScreen, "TsGridRows", mTsGridRows))
        logSettingsLine(kModule, __LINE__, ": Unable to save Y Touch Screen Offset Grid Size");
    settingsLinks().setTouchOffsets(mTsOffsets, mTsGridRows, mTsGridCols);
}

void SetupSettings::setShowTsCursor(bool show)
{
    mShowTsCursor = show;
    save(kScreen, "ShowTsCursor", show, "ShowTsCursor");
    settingsLinks().showTouchCursor(show);
}

void SetupSettings::setTsRepeatDelay(int32_t milliseconds)
{
    mTsRepeatDelay = milliseconds;
    save(kScreen, "TsRepeatDelay", milliseconds, "TsRepeatDelay");
}

void SetupSettings::setTsPressure(int32_t pressure)
{
    mTsPressure = pressure;
    save(kScreen, "TsPressure", pressure, "Touch Screen Pressure");
    saveTsPressure();
}

void SetupSettings::saveTsPressure()
{
    save(kScreen, "TsPressure", mTsPressure, "Touch Screen Pressure");
    if (!settingsLinks().setTouchPressure(mTsPressure))
        logSettingsLine(kModule, __LINE__, ": Unable to write settings to hardware");
}

void SetupSettings::setTouchZone(int32_t pixels)
{
    mTouchZone = pixels;
    save(kScreen, "TouchZone", pixels, "Touch Zone");
}

void SetupSettings::setContrast(int32_t level)
{
    mContrast = level;
    save(kScreen, "Contrast", level, "contrast");
}

void SetupSettings::setBacklight(int32_t level)
{
    mBacklight = level;
    save(kScreen, "Backlight", level, "backlight");
}

void SetupSettings::setAlphaBlendValue(int32_t value)
{
    mAlphaBlendValue = value;
    saveAlphaBlendValue();
}

void SetupSettings::saveAlphaBlendValue() { save(kScreen, "AlphaBlendValue", mAlphaBlendValue, "Alpha Blend Value"); }

void SetupSettings::setAutoDroThreshold(double threshold)
{
    mAutoDroThreshold = threshold;
    save(kScreen, "AutoDroThreshold", threshold, "AutoDroThreshold");
}

bool SetupSettings::isSingleDisplayMode() const { return mSingleDisplayMode || settingsLinks().isProgramRunning(); }

void SetupSettings::setSingleDisplayMode(bool on)
{
    mSingleDisplayMode = on;
    save(kScreen, "SingleDisplayMode", on, "Single Display Mode flag");
}

void SetupSettings::setDisplayLastFeat(bool on)
{
    mDisplayLastFeat = on;
    save(kScreen, "DisplayLastFeat", on, "Display Last Feat flag");
}

void SetupSettings::setFeatureViewMode(int32_t mode)
{
    mFeatureViewMode = mode;
    save(kScreen, "FeatureViewMode", mode, "Feature View Mode");
}

void SetupSettings::setProbingViewMode(int32_t mode)
{
    mProbingViewMode = mode;
    save(kScreen, "ProbingViewMode", mode, "Probing View Mode");
}

void SetupSettings::setShowExtraTab(bool show)
{
    mShowExtraTab = show;
    save(kScreen, "mShowExtraTab", show, "mShowExtraTab");
}

void SetupSettings::loadEncoderKeys()
{
    for (int32_t axis = 0; axis < kAxisCount; ++axis) {
        mEncRes[axis] = sramRead(kEncoders, AxisKey("EncRes", axis).text, axis == 3 ? 180000.0 : 0.0005);
        setEncoderType(axis, sramRead(kEncoders, AxisKey("EncType", axis).text, uint16_t(0)));
        mRefMarkType[axis] = sramRead(kEncoders, AxisKey("RefMarkType", axis).text, int32_t(0));
        mMZCounts[axis] = sramRead(kEncoders, AxisKey("MZCounts", axis).text, int32_t(0));
        setSlewLimit(axis, sramRead(kEncoders, AxisKey("SlewLimit", axis).text, int32_t(500000)));
        mReversed[axis] = sramRead(kEncoders, AxisKey("Reversed", axis).text, false);
        setInterpolation(axis, sramRead(kEncoders, AxisKey("Interpolation", axis).text, uint16_t(0)));
        setImpedance(axis, sramRead(kEncoders, AxisKey("Impedance", axis).text, uint16_t(0)));
        setGain0Deg(axis, sramRead(kEncoders, AxisKey("Gain0Deg", axis).text, uint16_t(128)));
        setGain90Deg(axis, sramRead(kEncoders, AxisKey("Gain90Deg", axis).text, uint16_t(128)));
        setOffset0Deg(axis, sramRead(kEncoders, AxisKey("Offset0Deg", axis).text, uint16_t(512)));
        setOffset90Deg(axis, sramRead(kEncoders, AxisKey("Offset90Deg", axis).text, uint16_t(512)));
        mUnits[axis] = sramRead(kEncoders, AxisKey("Units", axis).text, int32_t(0));
        mAxisErrorOn[axis] = sramRead(kEncoders, AxisKey("AxisErrorOn", axis).text, true);
    }
    mQTeachDistance = sramRead(kEncoders, "Q Teach Distance", 3.141592653589793);
}

double SetupSettings::getEncoderResolution(int32_t axis) const
{
    if (!validAxis(axis))
        return 0.001;
    if (axis < 3)
        return mEncRes[axis];
    // The Q axis keeps the counts over the teach distance.
    return mEncRes[3] > 0.0 ? mQTeachDistance / mEncRes[3] : 0.0174532925199433;
}

void SetupSettings::setEncoderResolution(int32_t axis, double resolution)
{
    if (!validAxis(axis))
        return;
    mEncRes[axis] = resolution;
    const AxisKey key("EncRes", axis);
    save(kEncoders, key.text, resolution, key.text);
}

uint16_t SetupSettings::getEncoderType(int32_t axis) const { return validAxis(axis) ? mEncType[axis] : 0; }

void SetupSettings::setEncoderType(int32_t axis, uint16_t type)
{
    if (!validAxis(axis))
        return;
    mEncType[axis] = type;
    const AxisKey key("EncType", axis);
    save(kEncoders, key.text, type, key.text);
    settingsLinks().setEncoderType(uint16_t(axis), type == 0);
}

int32_t SetupSettings::getRefMarkType(int32_t axis) const { return validAxis(axis) ? mRefMarkType[axis] : 0; }

void SetupSettings::setRefMarkType(int32_t axis, int32_t type)
{
    if (!validAxis(axis))
        return;
    mRefMarkType[axis] = type;
    const AxisKey key("RefMarkType", axis);
    save(kEncoders, key.text, type, key.text);
}

int32_t SetupSettings::getMZCounts(int32_t axis) const { return validAxis(axis) ? mMZCounts[axis] : 0; }

void SetupSettings::setMZCounts(int32_t axis, int32_t counts)
{
    if (!validAxis(axis))
        return;
    mMZCounts[axis] = counts;
    const AxisKey key("MZCounts", axis);
    save(kEncoders, key.text, counts, key.text);
}

int32_t SetupSettings::getSlewLimit(int32_t axis) const { return validAxis(axis) ? mSlewLimit[axis] : 0; }

void SetupSettings::setSlewLimit(int32_t axis, int32_t limit)
{
    if (!validAxis(axis))
        return;
    mSlewLimit[axis] = limit;
    const AxisKey key("SlewLimit", axis);
    save(kEncoders, key.text, limit, key.text);
    if (settingsLinks().supportsSlewLimit())
        settingsLinks().setSlewLimit(axis, limit);
}

bool SetupSettings::isAxisReversed(int32_t axis) const { return validAxis(axis) && mReversed[axis]; }

void SetupSettings::setAxisReversed(int32_t axis, bool reversed)
{
    if (!validAxis(axis))
        return;
    mReversed[axis] = reversed;
    const AxisKey key("Reversed", axis);
    save(kEncoders, key.text, reversed, key.text);
}

uint16_t SetupSettings::getInterpolation(int32_t axis) const { return validAxis(axis) ? mInterpolation[axis] : 0; }

void SetupSettings::setInterpolation(int32_t axis, uint16_t value)
{
    if (!validAxis(axis))
        return;
    mInterpolation[axis] = value;
    const AxisKey key("Interpolation", axis);
    save(kEncoders, key.text, value, key.text);
}

uint16_t SetupSettings::getImpedance(int32_t axis) const { return validAxis(axis) ? mImpedance[axis] : 0; }

void SetupSettings::setImpedance(int32_t axis, uint16_t value)
{
    if (!validAxis(axis))
        return;
    mImpedance[axis] = value;
    const AxisKey key("Impedance", axis);
    save(kEncoders, key.text, value, key.text);
    settingsLinks().setImpedance(uint16_t(axis), value);
}

uint16_t SetupSettings::getGain0Deg(int32_t axis) const { return validAxis(axis) ? mGain0Deg[axis] : 0; }

void SetupSettings::setGain0Deg(int32_t axis, uint16_t value)
{
    if (!validAxis(axis))
        return;
    mGain0Deg[axis] = value;
    const AxisKey key("Gain0Deg", axis);
    save(kEncoders, key.text, value, key.text);
    settingsLinks().setEncoderGain(uint16_t(axis), 0, value);
}

uint16_t SetupSettings::getGain90Deg(int32_t axis) const { return validAxis(axis) ? mGain90Deg[axis] : 0; }

void SetupSettings::setGain90Deg(int32_t axis, uint16_t value)
{
    if (!validAxis(axis))
        return;
    mGain90Deg[axis] = value;
    const AxisKey key("Gain90Deg", axis);
    save(kEncoders, key.text, value, key.text);
    settingsLinks().setEncoderGain(uint16_t(axis), 1, value);
}

uint16_t SetupSettings::getOffset0Deg(int32_t axis) const { return validAxis(axis) ? mOffset0Deg[axis] : 0; }

void SetupSettings::setOffset0Deg(int32_t axis, uint16_t value)
{
    if (!validAxis(axis))
        return;
    mOffset0Deg[axis] = value;
    const AxisKey key("Offset0Deg", axis);
    save(kEncoders, key.text, value, key.text);
    settingsLinks().setEncoderOffset(uint16_t(axis), 0, value);
}

uint16_t SetupSettings::getOffset90Deg(int32_t axis) const { return validAxis(axis) ? mOffset90Deg[axis] : 0; }

void SetupSettings::setOffset90Deg(int32_t axis, uint16_t value)
{
    if (!validAxis(axis))
        return;
    mOffset90Deg[axis] = value;
    const AxisKey key("Offset90Deg", axis);
    save(kEncoders, key.text, value, key.text);
    settingsLinks().setEncoderOffset(uint16_t(axis), 1, value);
}

int32_t SetupSettings::getUnits(int32_t axis) const { return validAxis(axis) ? mUnits[axis] : 0; }

void SetupSettings::setUnits(int32_t axis, const QuickString& text)
{
    if (!validAxis(axis))
        return;
    const AxisKey key("Units", axis);
    setFromText(mUnits[axis], text, kEncoders, key.text, key.text);
}

bool SetupSettings::isAxisErrorOn(int32_t axis) const { return validAxis(axis) && mAxisErrorOn[axis]; }

void SetupSettings::setAxisErrorOn(int32_t axis, bool on)
{
    if (!validAxis(axis))
        return;
    mAxisErrorOn[axis] = on;
    const AxisKey key("AxisErrorOn", axis);
    save(kEncoders, key.text, on, key.text);
}

void SetupSettings::setQTeachDistance(double distance)
{
    mQTeachDistance = distance;
    save(kEncoders, "Q Teach Distance", distance, "Q Teach Distance");
}

void SetupSettings::getEncoderParameters(int32_t axis, uint8_t* record) const
{
    std::memset(record, 0, kEncoderParametersSize);
    if (validAxis(axis))
        sramRead(kEncoders, AxisKey("EncoderParameters", axis).text, static_cast<void*>(record),
                 kEncoderParametersSize);
}

void SetupSettings::setEncoderParameters(int32_t axis, const uint8_t* record)
{
    if (!validAxis(axis) || record == nullptr)
        return;
    if (!sramWrite(kEncoders, AxisKey("EncoderParameters", axis).text, static_cast<const void*>(record),
                   kEncoderParametersSize))
        logSaveFailure(kModule, __LINE__, "EncoderParameters");
}
