// Touch screen and display (section 1), encoders and axes (section 2).
#include "misc/SetupSettings.h"
#include "services/UnitState.h"

#include "misc/AxisKey.h"
#include "misc/SaveLog.h"
#include "misc/SystemConfig.h"
#include "module/OtLog.h"
#include "storage/SettingKey.h"

#include "SetupSettingsKeys.inc"

#include <cstdio>
#include <cstring>
#include <new>

namespace {
constexpr const char* kScreenKeysModule = "misc/screen";
constexpr uint16_t kScreen = 1;
constexpr uint16_t kEncoders = 2;
// The touch screen's offset grid; per axis, the encoder's parameter record ("EncoderParameters0").
constexpr BlockKey kTsOffsetsKey{kScreen, "TsOffsets"};
constexpr BlockKey kEncoderParametersKey{kEncoders, "EncoderParameters"};

// Axes 0 to kAxisCount - 1 are valid. Checked before an axis is used as an array index or as part
// of a stored key.
bool validAxis(int32_t axis) { return axis >= 0 && axis < SetupSettings::kAxisCount; }
}  // namespace

// Allocates and reads the offset grid, then writes it back with its size. The row and column
// members must already be loaded, because saveTouchGrid stores whatever they hold.
void SetupSettings::loadTouchOffsets()
{
    // Frees the grid of an earlier load; deleting null is harmless on the first one.
    delete[] mTsOffsets;
    // The trailing parentheses zero the block, so bytes that the read does not fill are 0 when the
    // grid is saved.
    mTsOffsets = new (std::nothrow) uint8_t[kTsOffsetsSize]();
    if (mTsOffsets == nullptr)
        logLine("Unable to allocate memory for Touch Screen Offset Grid");
    else
        kTsOffsetsKey.read(mTsOffsets, kTsOffsetsSize);
    saveTouchGrid();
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
    // Stored here as well because saveTouchGrid returns early when there is no grid, and the new
    // size would then not be kept.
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
    // memmove allows block to overlap the grid, for instance when a caller passes the object's own
    // buffer. The block must hold kTsOffsetsSize bytes.
    std::memmove(mTsOffsets, block, kTsOffsetsSize);
    if (!kTsOffsetsKey.write(mTsOffsets, kTsOffsetsSize))
        logSaveFailure(kScreenKeysModule, __LINE__, "Touch Screen Offsets");
    saveTouchGrid();
}

void SetupSettings::saveTouchGrid()
{
    // Without a grid nothing is written, so the stored offsets and sizes are not replaced.
    if (mTsOffsets == nullptr)
        return;
    if (!kTsOffsetsKey.write(mTsOffsets, kTsOffsetsSize))
        logSaveFailure(kScreenKeysModule, __LINE__, "Touch Screen Offsets");
    if (!SetupSettingsKeys::kTsGridCols.write(mTsGridCols))
        logSettingsLine(kScreenKeysModule, __LINE__, ": Unable to save X Touch Screen Offset Grid Size");
    if (!SetupSettingsKeys::kTsGridRows.write(mTsGridRows))
        logSettingsLine(kScreenKeysModule, __LINE__, ": Unable to save Y Touch Screen Offset Grid Size");
}

void SetupSettings::saveTsPressure() { save(kScreen, "TsPressure", mTsPressure, "Touch Screen Pressure"); }

void SetupSettings::saveAlphaBlendValue() { save(kScreen, "AlphaBlendValue", mAlphaBlendValue, "Alpha Blend Value"); }

// A running program forces single display mode without changing the stored choice, which applies
// again once the program ends.
bool SetupSettings::isSingleDisplayMode() const { return mSingleDisplayMode || gUnitState.programRunning(); }

// Axes 0 to 2 return their stored resolution. For Q it is computed: a teach distance of 90 over
// 36000 counts gives 0.0025.
double SetupSettings::getEncoderResolution(int32_t axis) const
{
    if (!validAxis(axis))
        return 0.001;
    if (axis < 3)
        return mEncRes[axis];
    // The Q axis keeps the counts over the teach distance.
    return mEncRes[3] > 0.0 ? mQTeachDistance / mEncRes[3] : 0.0174532925199433;
}

void SetupSettings::getEncoderParameters(int32_t axis, uint8_t* record) const
{
    // Cleared first, so an invalid axis yields a record of zeros. The caller must supply
    // kEncoderParametersSize bytes; record is not tested for null.
    std::memset(record, 0, kEncoderParametersSize);
    if (validAxis(axis))
        kEncoderParametersKey.readAt(axis, record, kEncoderParametersSize);
}

void SetupSettings::setEncoderParameters(int32_t axis, const uint8_t* record)
{
    if (!validAxis(axis) || record == nullptr)
        return;
    if (!kEncoderParametersKey.writeAt(axis, record, kEncoderParametersSize))
        logSaveFailure(kScreenKeysModule, __LINE__, "EncoderParameters");
}
