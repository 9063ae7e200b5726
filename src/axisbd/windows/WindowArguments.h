#pragma once
// Reading the one whole-number argument of a command or event that may come from anywhere: a
// char, short, long or int cell is taken; a missing cell or another type answers false.

#include <cstdint>

class ParamList;

bool readWholeArgument(const ParamList& list, uint32_t index, int32_t& out);
