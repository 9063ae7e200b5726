#pragma once
// The exception of the vector classes. It is a plain record thrown by value; its texts are
// constant strings of the program and are not owned.

#include <cstdint>

class Error {
public:
    enum Code : int32_t {
        kTooShort = 1,  // normalising a vector shorter than 1e-8
        kBadIndex = 3,  // a component index outside 0..2, or a plane above 3 to setComponents
        kBadPlane = 4,  // a plane above 3 to getComponents
    };

    Error(const char* file, int32_t line, const char* date, int32_t code, const char* function)
        : mFile(file), mLine(line), mDate(date), mCode(code), mFunction(function)
    {}

    const char* mFile;
    int32_t mLine;
    const char* mDate;
    int32_t mCode;
    const char* mFunction;
};

// Out of line so that the inline vector operations stay small.
[[noreturn]] void throwError(const char* file, int32_t line, const char* date, int32_t code, const char* function);

#define TARVO_THROW_ERROR(code, function) throwError(__FILE__, __LINE__, __DATE__, (code), (function))
