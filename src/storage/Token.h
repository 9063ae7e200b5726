#pragma once
// One node of a token stream read into memory: a named value (raw bytes), text (UTF-16 with a
// terminating zero) or list. Any token may carry children; the reader does not check the type.

#include <cstdint>

#include "containers/CountPtr.h"
#include "containers/DeQueue.h"
#include "string/String.h"

struct Token;
using TokenList = DeQueue<CountPtr<Token>>;

struct Token {
    enum Type : uint8_t { kValue = 1, kText = 10, kList = 11 };

    Token() = default;
    Token(const Token&) = delete;
    Token& operator=(const Token&) = delete;
    ~Token() { delete[] mData; }
    // Identity: a list holds each token once.
    bool operator==(const Token& other) const { return this == &other; }

    String mName;
    uint8_t mType = 0;
    uint32_t mSize = 0;
    uint8_t* mData = nullptr;       // mSize bytes, null when mSize is 0.
    CountPtr<TokenList> mChildren;  // Empty handle when the token has none.
};
