/*
 * Throws the Error record by value for the inline vector operations.
 */
#include "posvec/Error.h"

void throwError(const char* file, int32_t line, const char* date, int32_t code, const char* function)
{
    throw Error(file, line, date, code, function);
}
