#pragma once
// Edges in the camera picture: a coarse search over four gradient profiles around a pixel, the
// edge normal from a ring of grey levels, the sub-pixel position on a contrast profile sampled
// every 1/8 pixel along the normal, and the re-finding of a taught edge by its five-value
// gradient signature. Positions are picture pixels: x the column, y the row; pixel (x, y) covers
// [x - 0.5, x + 0.5) x [y - 0.5, y + 0.5). The picture is the current EdgeFrame.
//
// Everything runs on the main thread; the gradient profiles are module state, so the coarse
// search is not re-entrant. No call allocates.

#include "video/core/VideoEdgePoint.h"

#include <cstdint>

// Directional gradients, 0..1020: the sum over k = 2..5 of |I(p - k u) - I(p + k u)|.
int32_t gradientX(int32_t x, int32_t y);
int32_t gradientY(int32_t x, int32_t y);
int32_t gradientDiagonal(int32_t x, int32_t y);      // u = (1, 1)
int32_t gradientAntiDiagonal(int32_t x, int32_t y);  // u = (1, -1)

// The five-value signature of an edge along its normal: g_k = I(P + k u) - I(P - k u).
struct EdgeGradient {
    int32_t g[5] = {0, 0, 0, 0, 0};
    bool operator==(const EdgeGradient&) const = default;
};

// One sample of a contrast profile or of a search line.
struct ContrastSample {
    uint8_t grey = 0;
    double x = 0.0;
    double y = 0.0;
    int32_t contrast = -1;
};

constexpr int32_t kProfileSamples = 97;
constexpr int32_t kProfileCentre = 48;
// The active crosshair radius is kept within this range: the profiles are sized by it.
constexpr int32_t kMaxCrosshairRadius = 200;
constexpr int32_t kDefaultCrosshairRadius = 20;
// Video edge quality: 1000 (full-scale gradient) to 2000 (none).
constexpr int32_t kFullScaleGradient = 1020;

// The search line of FindEdge: half range n, 2n + 1 offsets searched, 2n + 11 samples.
class EdgeSearchBuffer {
public:
    static constexpr int32_t kMaxHalfRange = 1000;
    // n outside 0..kMaxHalfRange is clamped; capacity() is 0 when the samples cannot be had.
    explicit EdgeSearchBuffer(int32_t halfRange);
    ~EdgeSearchBuffer();
    EdgeSearchBuffer(const EdgeSearchBuffer&) = delete;
    EdgeSearchBuffer& operator=(const EdgeSearchBuffer&) = delete;

    int32_t halfRange() const { return mHalfRange; }
    int32_t searchCount() const { return 2 * mHalfRange + 1; }
    int32_t capacity() const { return mSamples != nullptr ? 2 * mHalfRange + 11 : 0; }
    ContrastSample* samples() { return mSamples; }

private:
    int32_t mHalfRange;
    ContrastSample* mSamples;
};

// Stores r (0..kMaxCrosshairRadius; another value is logged and clamped) and the diagonal
// radius trunc(0.707 r) that size the four gradient profiles.
void setActiveCrosshairRadius(int32_t radius);
int32_t activeCrosshairRadius();
int32_t diagonalCrosshairRadius();
// Profile lengths: 2d + 1 for the diagonals (codes 0, 1), 2r + 1 for H and V (codes 2, 3).
int32_t gradientProfileLength(int32_t code);
// Profile code's elements (gradientProfileLength of them), filled by the last coarse search.
int32_t* gradientProfile(int32_t code);
// The peak nearest the centre over the profiles: distance, index and profile code; diagonal ties
// go to the later peak, axis ties to the earlier one. False when no profile has a peak.
bool findNearestGradientPeak(int32_t threshold, double& distance, int32_t& index, int32_t& code);

// The coarse edge near pixel (x, y): true when the largest gradient is strong against the mean
// and a gradient peak lies on a profile; the edge pixel moves to the nearest peak even when the
// strength test fails. quality = (1020 - largest) * 1000 / 1020 + 1000.
bool searchCoarseEdge(int32_t x, int32_t y, int32_t& edgeX, int32_t& edgeY, int32_t& quality);
// searchCoarseEdge, and quality <= qualityLimit. The stored radius applies, not this one.
bool findCoarseEdge(int32_t x, int32_t y, int32_t radius, int32_t& edgeX, int32_t& edgeY, int32_t& quality,
                    int32_t qualityLimit);

// The unit edge normal at a point, from dark to light; false (and (0, 0)) for a balanced ring.
bool edgeDirection(double x, double y, double (&direction)[2]);
void normalizeDirection2D(double (&v)[2]);
uint8_t bilinearIntensity(double x, double y);

void sampleContrastProfile(double x, double y, const double (&u)[2], ContrastSample (&profile)[kProfileSamples],
                           int32_t& maxContrast, int32_t& maxIndex);
bool findEdgeSubPixel(int32_t maxContrast, int32_t maxIndex, const ContrastSample (&profile)[kProfileSamples],
                      double (&position)[2], double& area);
// The sub-pixel dark-to-light crossing along u near (x, y).
bool locateEdge(double x, double y, const double (&u)[2], double (&position)[2], double& area);
// locateEdge into the record (position, area in extra), then an area above 0 and the signature.
bool refineEdge(double x, double y, const double (&u)[2], VideoEdgePoint& record);
void edgeSignature(double x, double y, const double (&u)[2], EdgeGradient& out);
// Re-finds a taught edge on the line through (x, y) along u within the buffer's half range.
bool FindEdge(double x, double y, const double (&u)[2], const EdgeGradient& taught, VideoEdgePoint& record,
              EdgeSearchBuffer& buffer);

// The largest signature delta FindEdge accepts.
constexpr int32_t kFindEdgeMaxDelta = 350;
