#pragma once
// A per-axis key of the settings image: the stem with the axis digit ("EncRes" 2 is "EncRes2").

#include <cstdint>
#include <cstdio>

struct AxisKey {
    char text[32];
    AxisKey(const char* stem, int32_t axis) { std::snprintf(text, sizeof text, "%s%d", stem, int(axis)); }
};
