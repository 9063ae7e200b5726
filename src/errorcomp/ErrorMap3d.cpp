/*
 * Stores the three axis tables of the error map in the settings and applies them to positions.
 * Loading checks each table and puts defaults in place of one it refuses, so the interpolation
 * works on finite rows and a positive increment. A correction first asks whether the map is
 * active, then interpolates six errors per axis at the raw position and adds up translations,
 * rotations over their distances, lever arm and squareness. The reverse direction reuses that same
 * calculation and subtracts its shift.
 */
#include "errorcomp/ErrorMap3d.h"

#include <cmath>

#include "errorcomp/StoredBlock.h"
#include "geometry/core/Datum.h"
#include "module/OtLog.h"
#include "storage/SettingKey.h"

ErrorMap3d gErrorMap3d;

namespace {

// The map's keys of section 23, the axes' in X, Y, Z order.
constexpr uint16_t kMapSection = ErrorMap3d::kSection;
constexpr SettingKey<bool> kUserEnabledKey{kMapSection, "m_user_enabled", false};
constexpr SettingKey<int32_t> kStackingOrderKey{kMapSection, "m_stacking_order", 0};
constexpr SettingKey<double> kOffsetKeys[3] = {
    {kMapSection, "m_xoffset", 0.0}, {kMapSection, "m_yoffset", 0.0}, {kMapSection, "m_zoffset", 0.0}};
constexpr SettingKey<double> kSquarenessKeys[3] = {{kMapSection, "m_xy_squareness", 0.0},
                                                   {kMapSection, "m_yz_squareness", 0.0},
                                                   {kMapSection, "m_zx_squareness", 0.0}};
constexpr SettingKey<double> kStartKeys[3] = {
    {kMapSection, "m_xstart_pos", 0.0}, {kMapSection, "m_ystart_pos", 0.0}, {kMapSection, "m_zstart_pos", 0.0}};
constexpr SettingKey<double> kEndKeys[3] = {
    {kMapSection, "m_xend_pos", 1000.0}, {kMapSection, "m_yend_pos", 1000.0}, {kMapSection, "m_zend_pos", 1000.0}};
// With the default range of 0 to 1000, an increment of 10 makes 100 steps and so fills all 101
// rows.
constexpr SettingKey<double> kIncrementKeys[3] = {
    {kMapSection, "m_xincrement", 10.0}, {kMapSection, "m_yincrement", 10.0}, {kMapSection, "m_zincrement", 10.0}};
// Each table's errors are one block of 101 * 6 * 8 = 4848 bytes.
constexpr BlockKey kDataKeys[3] = {{kMapSection, "m_xdata"}, {kMapSection, "m_ydata"}, {kMapSection, "m_zdata"}};
const char kLetters[3] = {'X', 'Y', 'Z'};

double finiteOr(const SettingKey<double>& key)
{
    // A NaN or infinity here would spread through the sums into every corrected position, so the
    // key's default takes its place.
    const double value = key.read();
    if (std::isfinite(value))
        return value;
    gOtLog << "Refused the stored " << key.key << ": not a number" << '\n';
    return key.byDefault;
}

void saveDouble(const SettingKey<double>& key, double value)
{
    if (!key.write(value))
        gOtLog << "Unable to save " << key.key << " to Sram" << '\n';
}

// Rows n of a sound table: the whole part of (end - start + 0.001) / increment, at most 100.
int32_t lastRow(const ErrorMap3d::Table& t)
{
    // The negated comparisons also catch NaN; row 0 is then the only row used.
    if (!(t.increment > 0.0) || !(t.end > t.start))
        return 0;
    // The 0.001 keeps rounding from losing the last row: 0 to 1000 by 10 gives floor(100.0001) =
    // 100.
    double n = std::floor((t.end - t.start + 0.001) / t.increment);
    // The limits are applied while n is still a double, so a huge quotient never reaches the
    // integer cast.
    return n >= ErrorMap3d::kRows - 1 ? ErrorMap3d::kRows - 1 : (n < 0.0 ? 0 : int32_t(n));
}

}  // namespace

int32_t ErrorMap3d::tableSteps(char letter, double start, double end, double increment)
{
    if (!std::isfinite(start) || !std::isfinite(end) || !(increment > 0.0) || !std::isfinite(increment) ||
        !(end > start)) {
        gOtLog << letter << " data out of range" << '\n';
        return -1;
    }
    const double span = end - start;
    // Rounding can leave the quotient just under a whole number, so the next step count is tried
    // as well. A span of 1000 by 300 gives 3 steps (900), then 4 (1200); neither fits and the
    // table is refused.
    double steps = std::floor(span / increment);
    if (std::fabs(steps * increment - span) > 1e-6)
        steps += 1.0;
    if (std::fabs(steps * increment - span) > 1e-6) {
        gOtLog << letter << " data ambiguous" << '\n';
        return -1;
    }
    // Steps lie between rows, so 100 steps need all 101 rows.
    if (steps + 1.0 > kRows) {
        gOtLog << letter << " data has more than 101 rows" << '\n';
        return -1;
    }
    return int32_t(steps);
}

void ErrorMap3d::loadFromSram()
{
    mUserEnabled = kUserEnabledKey.read();
    mStackingOrder = kStackingOrderKey.read();
    for (int32_t i = 0; i < 3; ++i)
        mOffset[i] = finiteOr(kOffsetKeys[i]);
    for (int32_t i = 0; i < 3; ++i)
        mSquareness[i] = finiteOr(kSquarenessKeys[i]);
    for (int32_t a = 0; a < 3; ++a) {
        // The values go into a copy, so the table in use is replaced only once all checks are
        // done.
        Table t = mTables[a];
        t.start = kStartKeys[a].read();
        t.end = kEndKeys[a].read();
        t.increment = kIncrementKeys[a].read();
        uint8_t block[kDataBytes];
        bool sound = true;
        // When the block cannot be read, the copy keeps the rows it came with and only its range
        // comes from the settings.
        if (storedBlock::read(kDataKeys[a], block, kDataBytes)) {
            for (int32_t r = 0; r < kRows; ++r)
                for (int32_t c = 0; c < kColumns; ++c) {
                    t.data[r][c] = storedBlock::getDouble(block + 8 * (r * kColumns + c));
                    sound = sound && std::isfinite(t.data[r][c]);
                }
        }
        // The stored range need not be a whole number of increments; the limits must hold.
        sound = sound && std::isfinite(t.start) && std::isfinite(t.end) && std::isfinite(t.increment) &&
                t.increment > 0.0 && t.end > t.start && (t.end - t.start) / t.increment < kRows - 1 + 1e-6;
        if (sound) {
            mTables[a] = t;
        } else {
            gOtLog << "Refused the stored " << kLetters[a] << " table of the error map" << '\n';
            // The default table has zero errors throughout, so a refused axis adds nothing to a
            // correction.
            mTables[a] = Table();
        }
    }
    registerErrorMapCommands();
}

// A failed write is logged and the remaining keys are still written; the caller gets no result.
void ErrorMap3d::saveToSram() const
{
    if (!kUserEnabledKey.write(mUserEnabled))
        gOtLog << "Unable to save m_user_enabled to Sram" << '\n';
    if (!kStackingOrderKey.write(mStackingOrder))
        gOtLog << "Unable to save m_stacking_order to Sram" << '\n';
    for (int32_t i = 0; i < 3; ++i)
        saveDouble(kOffsetKeys[i], mOffset[i]);
    for (int32_t i = 0; i < 3; ++i)
        saveDouble(kSquarenessKeys[i], mSquareness[i]);
    for (int32_t a = 0; a < 3; ++a) {
        saveDouble(kStartKeys[a], mTables[a].start);
        saveDouble(kEndKeys[a], mTables[a].end);
        saveDouble(kIncrementKeys[a], mTables[a].increment);
    }
    for (int32_t a = 0; a < 3; ++a) {
        uint8_t block[kDataBytes];
        // The layout must match loadFromSram: row by row, eight bytes a value, so row 2, column 3
        // starts at byte 8 * (2 * 6 + 3) = 120.
        for (int32_t r = 0; r < kRows; ++r)
            for (int32_t c = 0; c < kColumns; ++c)
                storedBlock::putDouble(block + 8 * (r * kColumns + c), mTables[a].data[r][c]);
        if (!kDataKeys[a].write(block, kDataBytes))
            gOtLog << "Unable to save " << kDataKeys[a].key << " to Sram" << '\n';
    }
}

bool ErrorMap3d::isActive() const
{
    // The validity test must stay ahead of the axis queries, which go through gDatum.
    return mUserEnabled && gDatum.isValid() && gDatum->isAxisReferenced(0) && gDatum->isAxisReferenced(1) &&
           gDatum->isAxisReferenced(2);
}

void ErrorMap3d::getOffsets(double& x, double& y, double& z) const
{
    x = mOffset[0];
    y = mOffset[1];
    z = mOffset[2];
}

void ErrorMap3d::setOffsets(double x, double y, double z)
{
    mOffset[0] = x;
    mOffset[1] = y;
    mOffset[2] = z;
}

void ErrorMap3d::setSquareness(int32_t pair, double value)
{
    // Another index is ignored here, whereas getSquareness answers it with pair 0.
    if (pair >= 0 && pair < 3)
        mSquareness[pair] = value;
}

double ErrorMap3d::interpolate(int32_t axis, int32_t column, double p) const
{
    if (column < 0 || column >= kColumns)
        return 0.0;
    const Table& t = table(axis);
    const int32_t n = lastRow(t);
    // Returning on n == 0 also keeps an unusable increment out of the divisions below.
    if (n == 0 || p <= t.start)
        return t.data[0][column];
    if (p >= t.end)
        return t.data[n][column];
    // The smallest row i >= 1 at or above p.
    double above = std::ceil((p - t.start) / t.increment);
    // At least 1, because row i - 1 is read too, and at most the last row in use.
    int32_t i = above < 1.0 ? 1 : (above > n ? n : int32_t(above));
    // b is the share of row i. With start 0 and increment 10, p = 25 gives i = 3 and b = 0.5, the
    // mean of rows 2 and 3.
    const double b = (p - (t.start + (i - 1) * t.increment)) / t.increment;
    return (1.0 - b) * t.data[i - 1][column] + b * t.data[i][column];
}

bool ErrorMap3d::correct(const PosVec& raw, PosVec& out, const Vec3& leverArm) const
{
    // On false, out is left untouched.
    if (!isActive())
        return false;
    const double x = raw.x(), y = raw.y(), z = raw.z();
    // The map's own offsets lengthen the lever arm; they do not shift the position at which the
    // tables are read.
    const double lx = leverArm.x() + mOffset[0], ly = leverArm.y() + mOffset[1], lz = leverArm.z() + mOffset[2];
    const double at[3] = {x, y, z};
    double e[3][kColumns];
    // Each axis table is read at that axis's own coordinate.
    for (int32_t a = 0; a < 3; ++a)
        for (int32_t c = 0; c < kColumns; ++c)
            e[a][c] = interpolate(a, c, at[a]);
    enum { TX, TY, TZ, RX, RY, RZ };
    double dx = e[0][TX] + e[1][TX] + e[2][TX];
    double dy = e[0][TY] + e[1][TY] + e[2][TY];
    double dz = e[0][TZ] + e[1][TZ] + e[2][TZ];
    // The order decides which rotations act over which distance. With 1, X's rotations act over y
    // and z and Y's over z; with any other value, Y's act over x and z and X's over z. Z's
    // rotations count only through the lever arm below.
    if (mStackingOrder == 1) {
        dx += e[0][RY] * z + e[1][RY] * z - e[0][RZ] * y;
        dy -= e[0][RX] * z + e[1][RX] * z;
        dz += e[0][RX] * y;
    } else {
        dx += e[0][RY] * z + e[1][RY] * z;
        dy -= e[0][RX] * z + e[1][RX] * z;
        dy += e[1][RZ] * x;
        dz -= e[1][RY] * x;
    }
    if (std::fabs(lx) > 0.1 || std::fabs(ly) > 0.1 || std::fabs(lz) > 0.1) {
        const double rx = e[0][RX] + e[1][RX] + e[2][RX];
        const double ry = e[0][RY] + e[1][RY] + e[2][RY];
        const double rz = e[0][RZ] + e[1][RZ] + e[2][RZ];
        // The cross product of the summed rotations and the lever arm: rz = 0.00001 with lx = 100
        // adds 0.001 to dy.
        dx += ry * lz - rz * ly;
        dy += rz * lx - rx * lz;
        dz += rx * ly - ry * lx;
    }
    // Squareness is an angle times a distance: an XY value of 0.00001 at y = 500 takes 0.005 off
    // x.
    dx -= y * mSquareness[0] + z * mSquareness[2];
    dy -= z * mSquareness[1];
    // raw was copied to locals at the start, so out may be the same object.
    out.set(x + dx, y + dy, z + dz);
    return true;
}

bool ErrorMap3d::correctVec(const PosVec& position, PosVec& target, const Vec3& leverArm) const
{
    PosVec corrected;
    if (!correct(position, corrected, leverArm))
        return false;
    // The shift is worked out at position, not solved for at target: if 100 is corrected to
    // 100.02, a target of 50 becomes 49.98.
    target = target - (corrected - position);
    return true;
}
