#pragma once
// The edge tools' edge point: found in picture pixels, then turned into part coordinates with
// its normal before the measurement takes it; the gradient is the taught edge's signature.

#include <cstdint>

struct VideoEdgePoint {
    int32_t id = 0;
    double position[3] = {0.0, 0.0, 0.0};
    double direction[3] = {1.0, 0.0, 0.0};
    double extra = 0.0;
    int32_t gradient[5] = {0, 0, 0, 0, 0};
};
