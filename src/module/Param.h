#pragma once
// One cell of an argument list: a type tag and eight bytes of value. Only the bytes the tag names
// are meaningful, so a copy moves exactly those. A pointer cell never owns what it points to.

#include "module/ParamError.h"

#include <cstdint>
#include <cstring>

class Param {
public:
    enum Tag : uint8_t {
        kNone = 0,  // never set
        kChar = 1,
        kShort = 2,
        kLong = 3,  // 32-bit; distinct from kInt although as wide
        kInt = 4,
        kDouble = 5,
        kPointer = 6,
    };

    Param() = default;
    Param(const Param& other) { *this = other; }

    // Throws ParamError 4 when the source holds no valid tag, so an unset cell never travels.
    Param& operator=(const Param& other)
    {
        if (&other == this) {
            return *this;
        }
        if (other.mTag < kChar || other.mTag > kPointer) {
            mTag = other.mTag;
            throw ParamError(ParamError::kUnsetCell);
        }
        mTag = other.mTag;
        std::memcpy(mValue, other.mValue, width(other.mTag));
        return *this;
    }

    uint8_t tag() const { return mTag; }

    // Stores the value's bytes under the tag; the caller guarantees the width fits.
    void store(uint8_t tag, const void* value)
    {
        mTag = tag;
        std::memcpy(mValue, value, width(tag));
    }
    void load(void* out) const { std::memcpy(out, mValue, width(mTag)); }

    void clear()
    {
        mTag = kNone;
        std::memset(mValue, 0, sizeof mValue);
    }

    static uint32_t width(uint8_t tag)
    {
        switch (tag) {
        case kChar:
            return 1;
        case kShort:
            return 2;
        case kLong:
        case kInt:
            return 4;
        case kDouble:
            return 8;
        case kPointer:
            return sizeof(void*);
        default:
            return 0;
        }
    }

private:
    uint8_t mTag = kNone;
    unsigned char mValue[8] = {};
};
