#pragma once
// Two doubles handled as one by the passes of the fits. Two points go through each step of a
// pass side by side, one in each lane, so that the square roots and divisions that bound a pass
// are issued in pairs; each lane keeps its own sums, added once at the end of the pass.

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

typedef double Lanes2 __attribute__((vector_size(16)));

inline Lanes2 lanes(double x) { return Lanes2{x, x}; }

// The first coordinate of the points k and k + 1 of x, y, z triples, offset by i.
inline Lanes2 lanesAt(const double* xyz, int i) { return Lanes2{xyz[i], xyz[3 + i]}; }

inline Lanes2 lanesSqrt(Lanes2 v)
{
#if defined(__SSE2__)
    return _mm_sqrt_pd(v);
#else
    return Lanes2{std::sqrt(v[0]), std::sqrt(v[1])};
#endif
}

// The smaller of each lane; a NaN in a leaves b's lane.
inline Lanes2 lanesMin(Lanes2 a, Lanes2 b)
{
#if defined(__SSE2__)
    return _mm_min_pd(a, b);
#else
    return Lanes2{a[0] < b[0] ? a[0] : b[0], a[1] < b[1] ? a[1] : b[1]};
#endif
}

inline double laneSum(Lanes2 v) { return v[0] + v[1]; }
