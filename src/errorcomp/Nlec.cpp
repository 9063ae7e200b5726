/*
 * Keeps a grid of measured XY stage errors, packs it into a fixed-size byte block and back, and
 * blends it into a position correction. At start-up loadNlecTables fills both global tables from
 * their stored blocks; load parses a block into a copy and assigns it once the checks have passed,
 * and save goes the other way through toBlock. The correction needs a loaded, enabled table and X
 * and Y axes that gDatum reports as referenced; otherwise positions come back unchanged. The block
 * size has to be set before the stations, because the limit on a station's error is derived from
 * it.
 */
#include "errorcomp/Nlec.h"

#include <cmath>
#include <cstring>

#include "errorcomp/StoredBlock.h"
#include "geometry/core/Datum.h"
#include "module/OtLog.h"
#include "storage/SettingKey.h"

T_nlec gNlec;
T_nlec gNlec3d;

namespace {

void copyText(char* to, const char* from)
{
    // strncpy leaves the target without a terminator when the source has 255 or more characters,
    // so the last byte is set by hand.
    std::strncpy(to, from, T_nlec::kTextBytes - 1);
    to[T_nlec::kTextBytes - 1] = '\0';
}

bool isReferenced(int32_t axis) { return gDatum.isValid() && gDatum->isAxisReferenced(axis); }

void putVec(uint8_t* at, double x, double y, double z)
{
    storedBlock::putDouble(at, x);
    storedBlock::putDouble(at + 8, y);
    storedBlock::putDouble(at + 16, z);
}

}  // namespace

T_nlec::T_nlec()
{
    clearGrid();
    clearState();
    debugLog("T_nlec Constructor");
}

T_nlec::~T_nlec() { debugLog("T_nlec Destructor"); }

T_nlec& T_nlec::operator=(const T_nlec& other)
{
    if (this == &other)
        return *this;
    // Two things are left out of the copy: the spare value of a station and mDeferSetup, for which
    // the target keeps its own. The copy constructor runs through here as well, so a new field
    // needs a line here to survive either.
    mOrigin = other.mOrigin;
    mLastCorrection = other.mLastCorrection;
    mSpare1 = other.mSpare1;
    mSpare2 = other.mSpare2;
    mBlockY = other.mBlockY;
    mBlockX = other.mBlockX;
    for (int32_t r = 0; r < kMaxStations; ++r)
        for (int32_t c = 0; c < kMaxStations; ++c) {
            mStations[r][c].dx = other.mStations[r][c].dx;
            mStations[r][c].dy = other.mStations[r][c].dy;
        }
    mRows = other.mRows;
    mColumns = other.mColumns;
    mRowCounter = other.mRowCounter;
    mColumnCounter = other.mColumnCounter;
    mLoaded = other.mLoaded;
    mDebug = other.mDebug;
    mEnabled = other.mEnabled;
    mUnits = other.mUnits;
    mReadState = other.mReadState;
    mSendState = other.mSendState;
    mSendSubState = other.mSendSubState;
    std::memcpy(mSerialNumber, other.mSerialNumber, kTextBytes);
    std::memcpy(mComment, other.mComment, kTextBytes);
    mFromVarda = other.mFromVarda;
    mStartupType = other.mStartupType;
    for (int32_t a = 0; a < 3; ++a)
        mAxisSetup[a] = other.mAxisSetup[a];
    return *this;
}

void T_nlec::debugLog(const char* text) const
{
    if (mDebug != 0)
        gOtLog << text << '\n';
}

void T_nlec::clearGrid()
{
    mOrigin = PosVec();
    mLastCorrection = Vec3();
    mBlockX = mBlockY = 0.0;
    mRows = mColumns = 0;
    mRowCounter = mColumnCounter = 0;
    mLoaded = 0;
    mEnabled = false;
    mUnits = 0;
    for (auto& row : mStations)
        for (Station& s : row) {
            s.dx = 0.0f;
            s.dy = 0.0f;
        }
    mSerialNumber[0] = '\0';
    mComment[0] = '\0';
}

void T_nlec::clearState()
{
    mDebug = 0;
    mReadState = kIdle;
    mSendState = 0;
    mSendSubState = 0;
}

// Readies the table for a new file. Unlike clearState it leaves the reader in kHeader, the state
// from which readFile takes its first line; in kIdle that line would be refused. mDebug, the send
// states and the defer flag are not touched.
void T_nlec::reset()
{
    clearGrid();
    mReadState = kHeader;
    mEnabled = false;
    mLoaded = 0;
    // Every file starts without the transfer flag and without comment settings.
    mFromVarda = 0;
    mStartupType = -1;
    for (AxisSetup& a : mAxisSetup)
        a = AxisSetup();
}

void T_nlec::toBlock(uint8_t* block) const
{
    std::memset(block, 0, kBlockBytes);
    putVec(block, mOrigin.x(), mOrigin.y(), mOrigin.z());
    putVec(block + 24, mLastCorrection.x(), mLastCorrection.y(), mLastCorrection.z());
    putVec(block + 48, mSpare1.x(), mSpare1.y(), mSpare1.z());
    putVec(block + 72, mSpare2.x(), mSpare2.y(), mSpare2.z());
    storedBlock::putDouble(block + 96, mBlockY);
    storedBlock::putDouble(block + 104, mBlockX);
    for (int32_t r = 0; r < kMaxStations; ++r)
        for (int32_t c = 0; c < kMaxStations; ++c) {
            // A station takes 12 bytes and a row 30 of them, 360 bytes: row 2, column 3 lies at
            // 112 + 720 + 36 = 868. The last one starts at 10900 and ends at 10912, where the row
            // count follows.
            uint8_t* at = block + 112 + 360 * r + 12 * c;
            storedBlock::putFloat(at, mStations[r][c].dx);
            storedBlock::putFloat(at + 4, mStations[r][c].dy);
            storedBlock::putFloat(at + 8, mStations[r][c].spare);
        }
    storedBlock::putU32(block + 10912, mRows);
    storedBlock::putU32(block + 10916, mColumns);
    storedBlock::putU32(block + 10920, mRowCounter);
    storedBlock::putU32(block + 10924, mColumnCounter);
    storedBlock::putI32(block + 10928, mLoaded);
    storedBlock::putI32(block + 10932, mDebug);
    block[10936] = mEnabled ? 1 : 0;
    storedBlock::putI32(block + 10940, mUnits);
    storedBlock::putI32(block + 10944, mReadState);
    storedBlock::putI32(block + 10948, mSendState);
    storedBlock::putI32(block + 10952, mSendSubState);
    std::memcpy(block + 10956, mSerialNumber, kTextBytes);
    std::memcpy(block + 11212, mComment, kTextBytes);
}

// Checks the counts, numbers and texts before the first assignment, so a refused block leaves the
// table unchanged. The offsets mirror toBlock and must change together with it.
bool T_nlec::fromBlock(const uint8_t* block)
{
    using storedBlock::getDouble;
    using storedBlock::getFloat;
    using storedBlock::getU32;
    const uint32_t rows = getU32(block + 10912);
    const uint32_t columns = getU32(block + 10916);
    const uint32_t rowCounter = getU32(block + 10920);
    const uint32_t columnCounter = getU32(block + 10924);
    // The counts are unsigned, so a stored negative number shows up as a huge one and fails the
    // same test. A count of 30 passes, as it fills the array exactly.
    if (rows > kMaxStations || columns > kMaxStations || rowCounter > kMaxStations || columnCounter > kMaxStations)
        return false;
    for (uint32_t at = 0; at < 112; at += 8)
        if (!std::isfinite(getDouble(block + at)))
            return false;
    for (uint32_t at = 112; at < 10912; at += 12)
        if (!std::isfinite(getFloat(block + at)) || !std::isfinite(getFloat(block + at + 4)))
            return false;
    // Both texts need a terminator within their 256 bytes, since they are later read as plain C
    // strings.
    if (std::memchr(block + 10956, 0, kTextBytes) == nullptr || std::memchr(block + 11212, 0, kTextBytes) == nullptr)
        return false;
    mOrigin = PosVec(getDouble(block), getDouble(block + 8), getDouble(block + 16));
    mLastCorrection = Vec3(getDouble(block + 24), getDouble(block + 32), getDouble(block + 40));
    mSpare1 = PosVec(getDouble(block + 48), getDouble(block + 56), getDouble(block + 64));
    mSpare2 = PosVec(getDouble(block + 72), getDouble(block + 80), getDouble(block + 88));
    mBlockY = getDouble(block + 96);
    mBlockX = getDouble(block + 104);
    for (int32_t r = 0; r < kMaxStations; ++r)
        for (int32_t c = 0; c < kMaxStations; ++c) {
            const uint8_t* at = block + 112 + 360 * r + 12 * c;
            mStations[r][c].dx = getFloat(at);
            mStations[r][c].dy = getFloat(at + 4);
            mStations[r][c].spare = getFloat(at + 8);
        }
    mRows = rows;
    mColumns = columns;
    mRowCounter = rowCounter;
    mColumnCounter = columnCounter;
    mLoaded = storedBlock::getI32(block + 10928);
    mDebug = storedBlock::getI32(block + 10932);
    mEnabled = block[10936] != 0;
    mUnits = storedBlock::getI32(block + 10940);
    mReadState = storedBlock::getI32(block + 10944);
    mSendState = storedBlock::getI32(block + 10948);
    mSendSubState = storedBlock::getI32(block + 10952);
    std::memcpy(mSerialNumber, block + 10956, kTextBytes);
    std::memcpy(mComment, block + 11212, kTextBytes);
    return true;
}

namespace {
// The main table's block and the second Z level's.
constexpr BlockKey kNlecKey{T_nlec::kSection, "nlec"};
constexpr BlockKey kNlec3dKey{T_nlec::kSection, "nlec3d"};
}  // namespace

bool T_nlec::saveToSram() const { return save(kNlecKey); }
bool T_nlec::saveToSram3d() const { return save(kNlec3dKey); }
bool T_nlec::loadFromSram() { return load(kNlecKey); }
bool T_nlec::loadFromSram3d() { return load(kNlec3dKey); }

bool T_nlec::save(const BlockKey& key) const
{
    uint8_t* block = new uint8_t[kBlockBytes];
    toBlock(block);
    const bool ok = key.write(block, kBlockBytes);
    delete[] block;
    if (!ok)
        gOtLog << "Unable to save " << key.key << " to Sram" << '\n';
    return ok;
}

bool T_nlec::load(const BlockKey& key)
{
    uint8_t* block = new uint8_t[kBlockBytes];
    bool ok = storedBlock::read(key, block, kBlockBytes);
    if (ok) {
        // The copy starts from this table, so that fields the block does not hold, such as
        // mAxisSetup, come through the assignment with their present values.
        T_nlec* read = new T_nlec(*this);
        ok = read->fromBlock(block);
        if (ok)
            *this = *read;
        else
            gOtLog << "Refused the stored " << key.key << " table: its size, a value or a text is out of range" << '\n';
        delete read;
    }
    delete[] block;
    return ok;
}

void T_nlec::setSerialNumber(const char* text)
{
    if (text != nullptr)
        copyText(mSerialNumber, text);
}

void T_nlec::setComment(const char* text)
{
    if (text != nullptr)
        copyText(mComment, text);
}

void T_nlec::setGridSize(uint32_t rows, uint32_t columns)
{
    if (rows < kMaxStations && columns < kMaxStations) {
        mRows = rows;
        mColumns = columns;
    }
}

void T_nlec::getGridSize(uint32_t& rows, uint32_t& columns) const
{
    rows = mRows;
    columns = mColumns;
}

void T_nlec::setBlockSize(double x, double y)
{
    mBlockX = x;
    mBlockY = y;
}

void T_nlec::getBlockSize(double& x, double& y) const
{
    x = mBlockX;
    y = mBlockY;
}

// Judges the two components separately against a tenth of the block size. With mBlockX 25 the
// limit is 2.5: a dx of 2.4 is kept, 2.6 becomes 0. A NaN fails the comparison and becomes 0 too,
// and with a block size of 0 nothing but 0 can be stored.
void T_nlec::setStation(int32_t row, int32_t column, double dx, double dy)
{
    if (row < 0 || column < 0 || row >= kMaxStations || column >= kMaxStations)
        return;
    Station& s = mStations[row][column];
    s.dx = std::fabs(dx) <= mBlockX / 10.0 ? float(dx) : 0.0f;
    s.dy = std::fabs(dy) <= mBlockY / 10.0 ? float(dy) : 0.0f;
}

void T_nlec::getStation(int32_t row, int32_t column, double& dx, double& dy) const
{
    if (row < 0 || column < 0 || row >= kMaxStations || column >= kMaxStations) {
        dx = dy = 0.0;
        return;
    }
    dx = mStations[row][column].dx;
    dy = mStations[row][column].dy;
}

bool T_nlec::canCorrect() const
{
    return mLoaded != 0 && mEnabled && mRows != 0 && mColumns != 0 && mBlockX != 0.0 && mBlockY != 0.0 &&
           isReferenced(0) && isReferenced(1);
}

// Limits the position to the grid, finds the cell around it, blends the four station errors and
// subtracts the result. mLastCorrection is written on that path alone; the early returns leave the
// previous value in it.
PosVec T_nlec::correct(const PosVec& p)
{
    if (mLoaded == 0) {
        debugLog("NLEC object not initialized");
        return p;
    }
    if (!mEnabled) {
        debugLog("NLEC not enabled, cannot perform correction");
        return p;
    }
    // A single row or column has no cell to blend in.
    if (mRows < 2 || mColumns < 2 || mRows > kMaxStations || mColumns > kMaxStations || !(mBlockX > 0.0) ||
        !(mBlockY > 0.0) || !isReferenced(0) || !isReferenced(1))
        return p;
    const double ox = mOrigin.x(), oy = mOrigin.y();
    const double fx = ox + (mColumns - 1) * mBlockX, fy = oy + (mRows - 1) * mBlockY;
    const double x = p.x() < ox ? ox : (p.x() > fx ? fx : p.x());
    const double y = p.y() < oy ? oy : (p.y() > fy ? fy : p.y());
    uint32_t column = uint32_t((x - ox) / mBlockX);
    uint32_t row = uint32_t((y - oy) / mBlockY);
    // On the far edge the division gives the last column, which has no neighbour to its right.
    // With 3 columns of 10 and x at 20, column 2 becomes 1 and ax becomes 1, which puts the full
    // weight on column 2.
    if (column >= mColumns - 1)
        column = mColumns - 2;
    if (row >= mRows - 1)
        row = mRows - 2;
    const double ax = (x - (ox + column * mBlockX)) / mBlockX;
    const double ay = (y - (oy + row * mBlockY)) / mBlockY;
    const Station& s00 = mStations[row][column];
    const Station& s10 = mStations[row + 1][column];
    const Station& s01 = mStations[row][column + 1];
    const Station& s11 = mStations[row + 1][column + 1];
    // The four weights add up to 1. With ax 0.25 and ay 0.5 they are 0.375, 0.375, 0.125 and
    // 0.125, in the order of the terms.
    const double dx = (1 - ay) * (1 - ax) * s00.dx + ay * (1 - ax) * s10.dx + (1 - ay) * ax * s01.dx + ay * ax * s11.dx;
    const double dy = (1 - ay) * (1 - ax) * s00.dy + ay * (1 - ax) * s10.dy + (1 - ay) * ax * s01.dy + ay * ax * s11.dy;
    mLastCorrection = Vec3(dx, dy, 0.0);
    return PosVec(p.x() - dx, p.y() - dy, p.z());
}

// Goes the opposite way to correct: where the blended dx is 0.02, x 50 becomes 49.98 in correct
// and 50.02 here. The error is looked up at the given position, not at the result.
PosVec T_nlec::correctVec(const PosVec& position) { return position + (position - correct(position)); }

void loadNlecTables()
{
    if (!gNlec.loadFromSram()) {
        gNlec.clearGrid();
        gNlec.clearState();
        gNlec.saveToSram();
    }
    if (!gNlec3d.loadFromSram3d()) {
        gNlec3d.clearGrid();
        gNlec3d.clearState();
        gNlec3d.saveToSram3d();
    }
    // A table cleared above was stored with mLoaded 0, and a stored block may carry that value, so
    // the flag is set after both loads. A cleared table still corrects nothing, because clearGrid
    // switched it off.
    gNlec.setLoaded();
    gNlec3d.setLoaded();
}
