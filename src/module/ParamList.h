#pragma once
// The argument list of every command and event on the bus: typed cells addressed by index. A
// caller fills cells 0, 1, 2, ... and the handler reads them back with the getter of the type it
// expects; an index or type that does not match throws ParamError. A list is a plain value, which
// is how queued events and posted commands keep their arguments.
//
// Cells grow with the array rule (1, 2, 3, 5, 9, 17, ...); a setter may also skip ahead inside the
// capacity, leaving never-set cells behind, which throw ParamError 4 when anything copies them.

#include "containers/Array.h"
#include "module/Param.h"
#include "module/ParamError.h"

#include <cstdint>

class ParamList {
public:
    ParamList() = default;
    ParamList(const ParamList& other);
    ParamList& operator=(const ParamList& other);
    ~ParamList() = default;

    uint32_t count() const { return mCells.count(); }
    uint32_t capacity() const { return mCells.capacity(); }

    // False when the index is not below the count; throws ParamError 4 for a never-set cell.
    bool getParam(uint32_t index, Param& cell) const;

    // Getters answer true or throw ParamError 1 (index) or 2 (type, logged as "ParamError").
    bool getShort(uint32_t index, int16_t& out);
    bool getShort(uint32_t index, uint16_t& out);
    bool getLong(uint32_t index, int32_t& out);
    bool getInt(uint32_t index, int32_t& out);
    bool getDouble(uint32_t index, double& out);
    bool getPointer(uint32_t index, void*& out);
    template <class T>
    bool getPointer(uint32_t index, T*& out)
    {
        void* p = nullptr;
        getPointer(index, p);
        out = static_cast<T*>(p);
        return true;
    }

    // Setters throw ParamError 3 for an index beyond the capacity; false only when the heap
    // could not grow the storage, and the list is then unchanged.
    bool setShort(uint32_t index, uint16_t value) { return setCell(index, Param::kShort, &value); }
    bool setLong(uint32_t index, int32_t value) { return setCell(index, Param::kLong, &value); }
    bool setInt(uint32_t index, int32_t value) { return setCell(index, Param::kInt, &value); }
    bool setDouble(uint32_t index, double value) { return setCell(index, Param::kDouble, &value); }
    bool setPointer(uint32_t index, const void* value) { return setCell(index, Param::kPointer, &value); }

private:
    void getTyped(uint32_t index, uint8_t tag, void* out);
    bool setCell(uint32_t index, uint8_t tag, const void* value);

    Array<Param> mCells;
    Param mScratch;
};

// The short at the index, or the fallback when the cell is missing or of another type.
int16_t readShortOr(ParamList& list, uint32_t index, int16_t fallback);
