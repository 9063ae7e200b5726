#pragma once
// One node of a token stream read into memory: a named value (raw bytes), text (UTF-16 with a
// terminating zero) or list. Any token may carry children; the reader does not check the type.
//
// A loaded stream keeps its bytes, and its tokens are records in one array in stream order: a
// token's name and data are places in those bytes, and the tokens of a list not read yet are
// linked through the records by their numbers. Loading a stream thus costs two allocations,
// however many tokens it holds, and reading a value copies nothing but the value.

#include <cstdint>

constexpr uint32_t kNoToken = 0xFFFFFFFFu;

// The unread tokens of one list, in stream order.
struct TokenList {
    uint32_t mFirst = kNoToken;
    uint32_t mLast = kNoToken;
    uint32_t mCount = 0;
};

struct Token {
    enum Type : uint8_t { kValue = 1, kText = 10, kList = 11 };

    uint32_t mNameAt = 0;           // Offset of the name's first UTF-16 unit in the stream.
    uint32_t mNameUnits = 0;        // Units stored for the name, its terminating 0 included.
    uint32_t mSize = 0;             // Bytes of data, which follow the name's units and the size.
    uint32_t mPrevious = kNoToken;  // Neighbours in the list holding the token, while unread.
    uint32_t mNext = kNoToken;
    TokenList mChildren;
    uint8_t mType = 0;

    uint32_t dataAt() const { return mNameAt + 2 * mNameUnits + 4; }
};
