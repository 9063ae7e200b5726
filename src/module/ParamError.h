#pragma once
// The exception of the argument lists. A handler that reads an argument its caller did not supply,
// or reads it with the wrong type, throws one of these out of the list; the code says which misuse.

#include <cstdint>

class ParamError {
public:
    enum Code : uint8_t {
        kBadIndex = 1,    // a getter's index is not below the count, or the list has no storage
        kWrongType = 2,   // a getter's tag differs from the cell's
        kOutOfRange = 3,  // a setter's index is neither below the capacity nor equal to it
        kUnsetCell = 4,   // a cell copy met a tag outside 1 to 6 (a cell that was never set)
    };

    explicit ParamError(uint8_t code) : mCode(code) {}

    uint8_t code() const { return mCode; }

    uint8_t mCode;
};
