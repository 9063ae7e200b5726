/*
 * Keeps the error tables of four axes, corrects axis positions with them and stores them as one
 * block. A position enters through correctAxes or correct4, which pick scaling or interpolation
 * per axis by the pair count and by the state of gDatum. The interpolation relies on pairs
 * ascending by standard: insertPair keeps that order, an in-place setPair can break it, and
 * saveToSram cuts the tables back to their ordered part before writing. loadOrInit takes the
 * stored tables, or starts with empty ones and stores those.
 */
#include "errorcomp/Slec.h"

#include <cmath>

#include "errorcomp/StoredBlock.h"
#include "geometry/core/Datum.h"
#include "module/OtLog.h"
#include "storage/SettingKey.h"

SlecSet gSlecSet;

namespace {

// Index order matches mTables and the axis numbers passed to gDatum.
constexpr const char kSlecAxisLetters[4] = {'X', 'Y', 'Z', 'Q'};

// The four tables, one block.
constexpr BlockKey kSlecKey{SlecSet::kSection, "slec"};

bool isSlecReferenced(int32_t axis) { return gDatum.isValid() && gDatum->isAxisReferenced(axis); }

}  // namespace

void Slec::reset(char letter)
{
    mLetter = letter;
    mCount = 0;
    mEnabled = 0;
    mOffset = 0.0;
    for (Pair& p : mPairs)
        p = Pair();
}

// Returns the index where the pair landed, or -1 when the table is full. A standard equal to a
// stored one goes after it.
int32_t Slec::insertPair(double standard, double observed)
{
    if (mCount >= kMaxPairs)
        return -1;
    int32_t at = 0;
    while (at < mCount && !(mPairs[at].standard > standard))
        ++at;
    // Runs from the end down so that each pair is copied before its slot is overwritten.
    for (int32_t i = mCount; i > at; --i)
        mPairs[i] = mPairs[i - 1];
    mPairs[at].standard = standard;
    mPairs[at].observed = observed;
    ++mCount;
    return at;
}

// An n below the count overwrites in place without an order check; n equal to the count adds a
// pair, but only if neither value is below that of a stored pair.
int32_t Slec::setPair(int32_t n, double standard, double observed)
{
    if (n >= 0 && n < mCount) {
        mPairs[n].standard = standard;
        mPairs[n].observed = observed;
        return n;
    }
    if (n != mCount)
        return -1;
    for (int32_t i = 0; i < mCount; ++i)
        if (standard < mPairs[i].standard || observed < mPairs[i].observed)
            return n;
    insertPair(standard, observed);
    return n;
}

int32_t Slec::getPair(int32_t n, double& standard, double& observed) const
{
    if (n < 0 || n >= mCount)
        return -1;
    standard = mPairs[n].standard;
    observed = mPairs[n].observed;
    return n;
}

void Slec::removePair(int32_t n)
{
    if (n < 0 || n >= mCount)
        return;
    for (int32_t i = n; i + 1 < mCount; ++i)
        mPairs[i] = mPairs[i + 1];
    --mCount;
    mPairs[mCount] = Pair();
}

// Keeps the leading pairs whose standards strictly rise: 0, 10, 10, 20 becomes 0, 10. The dropped
// slots are zeroed, since toBlock writes them too.
void Slec::truncateUnsorted()
{
    if (mCount < 2)
        return;
    for (int32_t i = 1; i < mCount; ++i)
        if (!(mPairs[i].standard > mPairs[i - 1].standard)) {
            for (int32_t j = i; j < mCount; ++j)
                mPairs[j] = Pair();
            mCount = i;
            return;
        }
}

// With pairs (0, 0) and (100, 100.2) and no offset, position 50 stops at i = 1 and gives 0 + 50 /
// 100 * 0.2 = 0.1, so correct returns 49.9.
double Slec::errorAt(double position) const
{
    if (!isEnabled() || mCount <= 0)
        return 0.0;
    const double d = position - mOffset;
    int32_t i = 0;
    while (i < mCount && !(d < mPairs[i].standard))
        ++i;
    auto error = [this](int32_t k) { return mPairs[k].observed - mPairs[k].standard; };
    if (i == 0)
        return error(0);
    if (i == mCount)
        return error(mCount - 1);
    const double s = mPairs[i].standard - mPairs[i - 1].standard;
    // Nearly equal standards would make the division below blow up, so the lower pair's error is
    // used.
    if (s < 0.001)
        return error(i - 1);
    return error(i - 1) + (d - mPairs[i - 1].standard) / s * (error(i) - error(i - 1));
}

double Slec::correct(double position) const
{
    return mCount == 1 ? correctScaled(position) : position - errorAt(position);
}

double Slec::correctInverse(double position) const
{
    return mCount == 1 ? correctScaledInverse(position) : position + errorAt(position);
}

// Multiplies by standard / observed and ignores the offset. A pair (500, 505) gives about 0.990; a
// ratio outside 0.9 to 1.1 leaves the position unchanged, as does an observed value near zero.
double Slec::correctScaled(double position) const
{
    if (!isEnabled() || mCount <= 0 || std::fabs(mPairs[0].observed) < 0.0001)
        return position;
    const double f = mPairs[0].standard / mPairs[0].observed;
    return f >= 0.9 && f <= 1.1 ? f * position : position;
}

double Slec::correctScaledInverse(double position) const
{
    if (!isEnabled() || mCount <= 0 || std::fabs(mPairs[0].standard) < 0.0001)
        return position;
    const double f = mPairs[0].observed / mPairs[0].standard;
    return f >= 0.9 && f <= 1.1 ? f * position : position;
}

// The header takes 20 bytes and each pair 16, so 1000 pairs fill the 16020 of kBlockBytes. Unused
// slots are written as well, which keeps the size fixed.
void Slec::toBlock(uint8_t* block) const
{
    storedBlock::putI32(block, mLetter);
    storedBlock::putI32(block + 4, mCount);
    storedBlock::putI32(block + 8, mEnabled);
    storedBlock::putDouble(block + 12, mOffset);
    for (int32_t i = 0; i < kMaxPairs; ++i) {
        storedBlock::putDouble(block + 20 + 16 * i, mPairs[i].standard);
        storedBlock::putDouble(block + 28 + 16 * i, mPairs[i].observed);
    }
}

bool Slec::fromBlock(const uint8_t* block)
{
    const int32_t letter = storedBlock::getI32(block);
    const int32_t count = storedBlock::getI32(block + 4);
    const double offset = storedBlock::getDouble(block + 12);
    if (count < 0 || count > kMaxPairs || !std::isfinite(offset) ||
        (letter != 'X' && letter != 'Y' && letter != 'Z' && letter != 'Q'))
        return false;
    // Slots beyond the count are checked too, and nothing is assigned until all checks pass.
    for (int32_t i = 0; i < kMaxPairs; ++i)
        if (!std::isfinite(storedBlock::getDouble(block + 20 + 16 * i)) ||
            !std::isfinite(storedBlock::getDouble(block + 28 + 16 * i)))
            return false;
    mLetter = letter;
    mCount = count;
    mEnabled = storedBlock::getI32(block + 8);
    mOffset = offset;
    for (int32_t i = 0; i < kMaxPairs; ++i) {
        mPairs[i].standard = storedBlock::getDouble(block + 20 + 16 * i);
        mPairs[i].observed = storedBlock::getDouble(block + 28 + 16 * i);
    }
    return true;
}

void SlecSet::reset()
{
    for (int32_t i = 0; i < 4; ++i)
        mTables[i].reset(kSlecAxisLetters[i]);
}

// Truncates the live tables, not a copy, so memory and the stored block hold the same pairs.
bool SlecSet::saveToSram()
{
    for (Slec& table : mTables)
        table.truncateUnsorted();
    // Heap, not stack: the block is 64 KB.
    uint8_t* block = new uint8_t[kBlockBytes];
    for (int32_t i = 0; i < 4; ++i)
        mTables[i].toBlock(block + i * Slec::kBlockBytes);
    const bool ok = kSlecKey.write(block, kBlockBytes);
    delete[] block;
    if (!ok)
        gOtLog << "Unable to save slec to Sram" << '\n';
    return ok;
}

bool SlecSet::loadFromSram()
{
    uint8_t* block = new uint8_t[kBlockBytes];
    bool ok = storedBlock::read(kSlecKey, block, kBlockBytes);
    if (ok) {
        // Every table is checked before any is taken.
        Slec* read = new Slec[4];
        for (int32_t i = 0; ok && i < 4; ++i)
            ok = read[i].fromBlock(block + i * Slec::kBlockBytes);
        if (ok) {
            for (int32_t i = 0; i < 4; ++i)
                mTables[i] = read[i];
        } else {
            gOtLog << "Refused the stored slec tables: a count, letter or value out of range" << '\n';
        }
        delete[] read;
    }
    delete[] block;
    return ok;
}

// After a failed load the empty, disabled tables are written over whatever was stored.
void SlecSet::loadOrInit()
{
    if (loadFromSram())
        return;
    reset();
    saveToSram();
}

void SlecSet::correctAxes(double& x, double& y, double& z, double& q) const
{
    if (!gDatum.isValid())
        return;
    double* values[4] = {&x, &y, &z, &q};
    for (int32_t i = 0; i < 4; ++i) {
        const Slec& table = mTables[i];
        // A scale factor applies even on an unreferenced axis; interpolation looks up a place in
        // the table and so waits for the reference.
        if (table.getCount() == 1)
            *values[i] = table.correctScaled(*values[i]);
        else if (isSlecReferenced(i))
            *values[i] = table.correct(*values[i]);
    }
}

// Moves each value by the opposite of its correction: if correctAxes turns 100 into 99.9, the
// result here is 100.1.
void SlecSet::correct4(double& x, double& y, double& z, double& q) const
{
    double cx = x, cy = y, cz = z, cq = q;
    correctAxes(cx, cy, cz, cq);
    x -= cx - x;
    y -= cy - y;
    z -= cz - z;
    q -= cq - q;
}

// Tables with a single pair do not count as active here.
bool SlecSet::anyActive() const
{
    for (const Slec& table : mTables)
        if (table.isEnabled() && table.getCount() > 1)
            return true;
    return false;
}

// An enabled table blocks readiness until its axis is referenced, whatever its pair count;
// disabled ones are skipped.
bool SlecSet::axesReady() const
{
    for (int32_t i = 0; i < 4; ++i)
        if (mTables[i].isEnabled() && !isSlecReferenced(i))
            return false;
    return true;
}
