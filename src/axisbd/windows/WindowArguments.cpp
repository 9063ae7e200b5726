/*
 * Reads a whole number from a parameter cell by its type tag, widening it to 32 bits and leaving
 * out untouched on failure.
 */
#include "axisbd/windows/WindowArguments.h"

#include "module/ParamList.h"

bool readWholeArgument(const ParamList& list, uint32_t index, int32_t& out)
{
    Param cell;
    try {
        if (!list.getParam(index, cell))
            return false;
    } catch (...) {
        return false;
    }
    switch (cell.tag()) {
    case Param::kChar: {
        char c = 0;
        cell.load(&c);
        // Taken as unsigned, so a char holding 0xC8 gives 200 and not -56.
        out = static_cast<unsigned char>(c);
        return true;
    }
    case Param::kShort: {
        int16_t s = 0;
        cell.load(&s);
        out = s;
        return true;
    }
    case Param::kLong:
    case Param::kInt: {
        int32_t v = 0;
        cell.load(&v);
        out = v;
        return true;
    }
    default:
        return false;
    }
}
