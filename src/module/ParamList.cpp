#include "module/ParamList.h"

#include "module/OtLog.h"

static_assert(sizeof(void*) <= 8, "a pointer must fit a cell's value");

// Copied in the body, not by Array's copy constructor: a cell copy that throws there would leave
// the half-built array's storage unowned.
ParamList::ParamList(const ParamList& other) { *this = other; }

ParamList& ParamList::operator=(const ParamList& other)
{
    if (&other != this) {
        try {
            mCells = other.mCells;
        } catch (...) {
            // A list that could not be copied whole is left empty rather than cut short.
            mCells.removeAll();
            throw;
        }
    }
    return *this;
}

bool ParamList::getParam(uint32_t index, Param& cell) const { return mCells.get(index, cell); }

void ParamList::getTyped(uint32_t index, uint8_t tag, void* out)
{
    if (!getParam(index, mScratch)) {
        throw ParamError(ParamError::kBadIndex);
    }
    if (mScratch.tag() != tag) {
        logLine("ParamError");
        throw ParamError(ParamError::kWrongType);
    }
    mScratch.load(out);
}

bool ParamList::getShort(uint32_t index, int16_t& out)
{
    getTyped(index, Param::kShort, &out);
    return true;
}

bool ParamList::getShort(uint32_t index, uint16_t& out)
{
    getTyped(index, Param::kShort, &out);
    return true;
}

bool ParamList::getLong(uint32_t index, int32_t& out)
{
    getTyped(index, Param::kLong, &out);
    return true;
}

bool ParamList::getInt(uint32_t index, int32_t& out)
{
    getTyped(index, Param::kInt, &out);
    return true;
}

bool ParamList::getDouble(uint32_t index, double& out)
{
    getTyped(index, Param::kDouble, &out);
    return true;
}

bool ParamList::getPointer(uint32_t index, void*& out)
{
    getTyped(index, Param::kPointer, &out);
    return true;
}

bool ParamList::setCell(uint32_t index, uint8_t tag, const void* value)
{
    Param cell;
    cell.store(tag, value);
    const uint32_t capacity = mCells.capacity();
    if (index < capacity) {
        return mCells.setAt(index, cell);
    }
    if (index != capacity) {
        throw ParamError(ParamError::kOutOfRange);
    }
    if (mCells.count() == capacity) {
        return mCells.append(cell);
    }
    // Skipped cells below the capacity: grow by the same rule, then the value goes to the index
    // that was asked for rather than to the first unused cell.
    mCells.reserve(capacity < 3 ? capacity + 1 : 2 * capacity - 1);
    if (mCells.capacity() == capacity) {
        return false;
    }
    return mCells.setAt(index, cell);
}

int16_t readShortOr(ParamList& list, uint32_t index, int16_t fallback)
{
    int16_t value = fallback;
    try {
        if (list.count() > index)
            list.getShort(index, value);
    } catch (const ParamError&) {
        return fallback;
    }
    return value;
}
