/*
 * Finds edges in the camera picture at two levels. The coarse search fills four gradient profiles
 * through a point, two diagonal and two along the axes, and takes the strong peak nearest to it;
 * the profiles and their radius are shared state, so setActiveCrosshairRadius has to come before a
 * search of another size. The fine search samples grey values along a given direction and places
 * the edge where half of the contrast is reached, to a fraction of a pixel. FindEdge first picks
 * the place on a line that best matches a taught signature and then runs the fine search there.
 */
#include "video/core/EdgeFinder.h"

#include "module/OtLog.h"
#include "video/core/EdgeFrame.h"

#include <cmath>
#include <new>

namespace {

constexpr int32_t kProfileCapacity = 2 * kMaxCrosshairRadius + 1;
enum ProfileCode : int32_t { kDiagonal = 0, kAntiDiagonal = 1, kAxisX = 2, kAxisY = 3 };

// Sized for the largest radius once, so a radius change never allocates or fails.
int32_t gCrosshairRadius = kDefaultCrosshairRadius;
// A diagonal step covers 1.414 pixels, so 0.707 of the radius reaches about as far as the axis
// profiles: radius 100 gives 70 steps, or 99 pixels.
int32_t gDiagonalRadius = static_cast<int32_t>(0.707 * kDefaultCrosshairRadius);
int32_t gGradientProfiles[4][kProfileCapacity] = {};

int32_t directionalGradient(int32_t x, int32_t y, int32_t ux, int32_t uy)
{
    int32_t sum = 0;
    for (int32_t k = 2; k <= 5; ++k) {
        // Absolute differences of mirrored pixels, so a rise and a fall count alike. A sharp step
        // from 50 to 90 at the point gives 4 * 40 = 160.
        int32_t d = pixelIntensity(x - k * ux, y - k * uy) - pixelIntensity(x + k * ux, y + k * uy);
        sum += d < 0 ? -d : d;
    }
    return sum;
}

// Fills the profiles through (x, y); the largest gradient and the scaled mean.
void fillGradientProfiles(int32_t x, int32_t y, int32_t& largest, int32_t& mean)
{
    const int32_t r = gCrosshairRadius;
    const int32_t d = gDiagonalRadius;
    int32_t* D = gGradientProfiles[kDiagonal];
    int32_t* A = gGradientProfiles[kAntiDiagonal];
    int32_t* H = gGradientProfiles[kAxisX];
    int32_t* V = gGradientProfiles[kAxisY];
    int32_t sum = 0;
    D[d] = gradientDiagonal(x, y);
    largest = D[d];
    auto take = [&](int32_t v) {
        sum += v;
        if (v > largest)
            largest = v;
        return v;
    };
    A[d] = take(gradientAntiDiagonal(x, y));
    H[r] = take(gradientX(x, y));
    V[r] = take(gradientY(x, y));
    for (int32_t i = 1; i <= d; ++i) {
        D[d - i] = take(gradientDiagonal(x - i, y - i));
        D[d + i] = take(gradientDiagonal(x + i, y + i));
        A[d - i] = take(gradientAntiDiagonal(x - i, y + i));
        A[d + i] = take(gradientAntiDiagonal(x + i, y - i));
        H[r - i] = take(gradientX(x - i, y));
        H[r + i] = take(gradientX(x + i, y));
        V[r - i] = take(gradientY(x, y - i));
        V[r + i] = take(gradientY(x, y + i));
    }
    for (int32_t i = d + 1; i <= r; ++i) {
        H[r - i] = take(gradientX(x - i, y));
        H[r + i] = take(gradientX(x + i, y));
        V[r - i] = take(gradientY(x, y - i));
        V[r + i] = take(gradientY(x, y + i));
    }
    // The divisor is about half the number of samples, so the result is near twice the plain
    // average: radius 100 has 684 samples and a divisor of 344. searchCoarseEdge works with this
    // scaled value.
    mean = sum / (2 * r + 2 * d + 4);
}

bool isPeak(const int32_t* p, int32_t length, int32_t i, int32_t threshold)
{
    // Strict on the left only, so a plateau counts once, at its first sample: in 3, 7, 7, 2 the
    // first 7 is the peak. The two ends lack a neighbour and are never peaks.
    return i >= 1 && i <= length - 2 && p[i] >= threshold && p[i - 1] < p[i] && p[i] >= p[i + 1];
}

// A position far outside any frame is read as the frame's corner, and the cast stays defined.
double boundedCoordinate(double v) { return v > -1e6 && v < 1e6 ? v : 0.0; }

void logSignature(const char* label, const int32_t (&g)[5])
{
    gOtLog << label << g[0] << ", " << g[1] << ", " << g[2] << ", " << g[3] << ", " << g[4] << '\n';
}

}  // namespace

bool findNearestGradientPeak(int32_t threshold, double& distance, int32_t& index, int32_t& code)
{
    const int32_t r = gCrosshairRadius;
    const int32_t d = gDiagonalRadius;
    const int32_t diagonalLength = 2 * d + 1;
    const int32_t axisLength = 2 * r + 1;
    // Both the limit on the distance and the mark for nothing found; index and code are then left
    // unwritten.
    double best = 255.0;
    auto diagonal = [&](int32_t c, int32_t i) {
        if (!isPeak(gGradientProfiles[c], diagonalLength, i, threshold))
            return;
        // In pixels, not steps: offset 3 on a diagonal is 4.24 away and loses to offset 4 on an
        // axis. Between equal distances the later diagonal sample wins, but the earlier axis one.
        double dist = std::sqrt(2.0 * (i - d) * (i - d));
        if (best >= dist) {
            best = dist;
            index = i;
            code = c;
        }
    };
    auto axis = [&](int32_t c, int32_t i) {
        if (!isPeak(gGradientProfiles[c], axisLength, i, threshold))
            return;
        double dist = std::abs(i - r);
        if (dist < best) {
            best = dist;
            index = i;
            code = c;
        }
    };
    for (int32_t i = 1; i <= 2 * d - 1; ++i) {
        diagonal(kDiagonal, i);
        diagonal(kAntiDiagonal, i);
        axis(kAxisX, i);
        axis(kAxisY, i);
    }
    for (int32_t i = 2 * d; i <= 2 * r - 1; ++i) {
        axis(kAxisX, i);
        axis(kAxisY, i);
    }
    distance = best;
    return best != 255.0;
}

int32_t gradientX(int32_t x, int32_t y) { return directionalGradient(x, y, 1, 0); }
int32_t gradientY(int32_t x, int32_t y) { return directionalGradient(x, y, 0, 1); }
int32_t gradientDiagonal(int32_t x, int32_t y) { return directionalGradient(x, y, 1, 1); }
int32_t gradientAntiDiagonal(int32_t x, int32_t y) { return directionalGradient(x, y, 1, -1); }

// Room for 2 * halfRange + 1 places and the 5 samples a signature needs on each side: 10 gives 31.
// The size is read from mHalfRange, which has to be declared before mSamples in the class.
EdgeSearchBuffer::EdgeSearchBuffer(int32_t halfRange)
    : mHalfRange(halfRange < 0 ? 0 : (halfRange > kMaxHalfRange ? kMaxHalfRange : halfRange)),
      mSamples(new (std::nothrow) ContrastSample[2 * mHalfRange + 11])
{}

EdgeSearchBuffer::~EdgeSearchBuffer() { delete[] mSamples; }

void setActiveCrosshairRadius(int32_t radius)
{
    if (radius < 0 || radius > kMaxCrosshairRadius) {
        int32_t kept = radius < 0 ? 0 : kMaxCrosshairRadius;
        gOtLog << "setActiveCrosshairRadius: radius " << static_cast<int>(radius) << " outside 0.."
               << static_cast<int>(kMaxCrosshairRadius) << ", " << static_cast<int>(kept) << " used" << '\n';
        radius = kept;
    }
    gCrosshairRadius = radius;
    gDiagonalRadius = static_cast<int32_t>(0.707 * radius);
    // The centre index moves with the radius, so old entries would no longer match their places.
    for (auto& profile : gGradientProfiles)
        for (int32_t& v : profile)
            v = 0;
}

int32_t activeCrosshairRadius() { return gCrosshairRadius; }
int32_t diagonalCrosshairRadius() { return gDiagonalRadius; }

int32_t gradientProfileLength(int32_t code)
{
    if (code == kDiagonal || code == kAntiDiagonal)
        return 2 * gDiagonalRadius + 1;
    return code == kAxisX || code == kAxisY ? 2 * gCrosshairRadius + 1 : 0;
}

// Points into the shared table, which the next coarse search or radius change overwrites. An
// unknown code gives null here and length 0 above.
int32_t* gradientProfile(int32_t code) { return code >= 0 && code < 4 ? gGradientProfiles[code] : nullptr; }

bool searchCoarseEdge(int32_t x, int32_t y, int32_t& edgeX, int32_t& edgeY, int32_t& quality)
{
    int32_t largest = 0, mean = 0;
    fillGradientProfiles(x, y, largest, mean);
    // The largest gradient has to exceed the mean by about 3 percent of the room left to full
    // scale. With a full scale of 1000 and a mean of 200, the limit would be 1000 - 776 = 224.
    bool strong = largest > kFullScaleGradient - static_cast<int32_t>(0.97 * (kFullScaleGradient - mean));
    double distance = 0.0;
    int32_t index = 0, code = 0;
    bool found = findNearestGradientPeak(static_cast<int32_t>(0.5 * largest), distance, index, code);
    if (found) {
        // Turns the index into signed steps from the centre; on the anti-diagonal y falls as x
        // grows, as fillGradientProfiles laid it out.
        int32_t k = index - (code == kDiagonal || code == kAntiDiagonal ? gDiagonalRadius : gCrosshairRadius);
        switch (code) {
        case kDiagonal:
            edgeX = x + k;
            edgeY = y + k;
            break;
        case kAntiDiagonal:
            edgeX = x + k;
            edgeY = y - k;
            break;
        case kAxisX:
            edgeX = x + k;
            edgeY = y;
            break;
        default:
            edgeX = x;
            edgeY = y + k;
            break;
        }
    }
    // Lower is better: 1000 at full scale, 2000 for no gradient. It is written even when the
    // search fails.
    quality = (kFullScaleGradient - largest) * 1000 / kFullScaleGradient + 1000;
    return strong && found;
}

bool findCoarseEdge(int32_t x, int32_t y, int32_t /*radius*/, int32_t& edgeX, int32_t& edgeY, int32_t& quality,
                    int32_t qualityLimit)
{
    return searchCoarseEdge(x, y, edgeX, edgeY, quality) && quality <= qualityLimit;
}

// Sums 28 points on a circle of radius 5, each weighted by its grey value. The quarter turns
// cancel on an even grey, so what remains points to the brighter side.
bool edgeDirection(double x, double y, double (&direction)[2])
{
    double sx = 0.0, sy = 0.0;
    for (int i = 0; i < 7; ++i) {
        double theta = i * (M_PI / 2) / 7;
        double c = 5.0 * std::cos(theta), s = 5.0 * std::sin(theta);
        const double turns[4][2] = {{c, s}, {-s, c}, {-c, -s}, {s, -c}};
        for (const auto& t : turns) {
            double v = bilinearIntensity(x + t[0], y + t[1]);
            sx += v * t[0];
            sy += v * t[1];
        }
    }
    if (sx == 0.0 && sy == 0.0) {
        direction[0] = direction[1] = 0.0;
        return false;
    }
    direction[0] = sx;
    direction[1] = sy;
    normalizeDirection2D(direction);
    return true;
}

void normalizeDirection2D(double (&v)[2])
{
    double length = std::sqrt(v[0] * v[0] + v[1] * v[1]);
    // A shorter vector is not divided: its larger component becomes 1 or -1 and the other 0, so
    // even a zero vector leaves as 1, 0.
    if (length > 1e-12) {
        v[0] /= length;
        v[1] /= length;
    } else if (std::fabs(v[0]) < std::fabs(v[1])) {
        v[1] = v[1] < 0 ? -1.0 : 1.0;
        v[0] = 0.0;
    } else {
        v[0] = v[0] < 0 ? -1.0 : 1.0;
        v[1] = 0.0;
    }
}

// Weights the four pixels around the point and cuts the result to a whole grey value: a quarter of
// the way from 100 to 200 gives 125. A NaN coordinate fails the bounds and is read as 0.
uint8_t bilinearIntensity(double x, double y)
{
    x = boundedCoordinate(x);
    y = boundedCoordinate(y);
    int32_t ix = static_cast<int32_t>(x), iy = static_cast<int32_t>(y);
    double fx = x - ix, fy = y - iy;
    double i00 = pixelIntensity(ix, iy), i10 = pixelIntensity(ix + 1, iy);
    double i01 = pixelIntensity(ix, iy + 1), i11 = pixelIntensity(ix + 1, iy + 1);
    double v = (i00 * (1 - fx) + i10 * fx) * (1 - fy) + (i01 * (1 - fx) + i11 * fx) * fy;
    return static_cast<uint8_t>(static_cast<int32_t>(v));
}

void sampleContrastProfile(double x, double y, const double (&u)[2], ContrastSample (&profile)[kProfileSamples],
                           int32_t& maxContrast, int32_t& maxIndex)
{
    // An eighth of u per sample, so with a unit vector the contrast below compares the grey one
    // pixel ahead with that one pixel behind.
    const double stepX = u[0] / 8, stepY = u[1] / 8;
    for (int32_t j = 0; j < kProfileSamples; ++j) {
        ContrastSample& s = profile[j];
        s.x = x + (j - kProfileCentre) * stepX;
        s.y = y + (j - kProfileCentre) * stepY;
        s.grey = bilinearIntensity(s.x, s.y);
        s.contrast = -1;
    }
    maxContrast = 0;
    maxIndex = kProfileCentre;
    for (int32_t j = 8; j <= 88; ++j) {
        int32_t c = profile[j + 8].grey - profile[j - 8].grey;
        // Falling grey counts as 0, so only an edge from dark to bright along u is found, and the
        // caller has to point u that way.
        profile[j].contrast = c < 0 ? 0 : c;
        if (profile[j].contrast > maxContrast) {
            maxContrast = profile[j].contrast;
            maxIndex = j;
        }
    }
}

bool findEdgeSubPixel(int32_t maxContrast, int32_t maxIndex, const ContrastSample (&profile)[kProfileSamples],
                      double (&position)[2], double& area)
{
    if (maxIndex < 8 || maxIndex > 88)
        return false;
    int32_t minC = static_cast<int32_t>(0.25 * maxContrast);
    // With a maximum below 4 not even the peak sample passes, the run is empty and no edge is
    // reported.
    if (minC < 4)
        minC = 4;
    int32_t lo = maxIndex;
    while (lo >= 8 && profile[lo].contrast >= minC)
        --lo;
    int32_t hi = maxIndex;
    while (hi <= 88 && profile[hi].contrast >= minC)
        ++hi;
    const int32_t start = lo + 1, end = hi - 1;
    if (start >= end)
        return false;
    int32_t total = 0;
    for (int32_t k = start; k <= end; ++k)
        total += profile[k].contrast;
    // The edge lies where half of the run's contrast is reached. Contrasts 10, 30, 20 give a half
    // of 30: the walk stops at the second sample with before = 10, and the fraction is 20 / 30.
    const double half = total / 2.0;
    double before = 0.0;
    int32_t k = start;
    while (k <= end && before + profile[k].contrast < half) {
        before += profile[k].contrast;
        ++k;
    }
    const double fraction = (half - before) / profile[k].contrast;
    const ContrastSample& a = profile[k - 1];
    const ContrastSample& b = profile[k];
    // A sample's contrast is spread from half a step before it to half a step after, so a fraction
    // of 0.5 lies on the sample itself.
    position[0] = (a.x + b.x) / 2 + (b.x - a.x) * fraction;
    position[1] = (a.y + b.y) / 2 + (b.y - a.y) * fraction;
    // 0 when the first sample of the run already holds half, which refineEdge takes for no edge.
    area = before;
    return true;
}

bool locateEdge(double x, double y, const double (&u)[2], double (&position)[2], double& area)
{
    ContrastSample profile[kProfileSamples];
    int32_t maxContrast = 0, maxIndex = kProfileCentre;
    sampleContrastProfile(x, y, u, profile, maxContrast, maxIndex);
    return findEdgeSubPixel(maxContrast, maxIndex, profile, position, area);
}

bool refineEdge(double x, double y, const double (&u)[2], VideoEdgePoint& record)
{
    double position[2] = {record.position[0], record.position[1]};
    if (!locateEdge(x, y, u, position, record.extra))
        return false;
    record.position[0] = position[0];
    record.position[1] = position[1];
    if (!(record.extra > 0.0))
        return false;
    EdgeGradient g;
    edgeSignature(position[0], position[1], u, g);
    for (int k = 0; k < 5; ++k)
        record.gradient[k] = g.g[k];
    return true;
}

void edgeSignature(double x, double y, const double (&u)[2], EdgeGradient& out)
{
    for (int32_t k = 1; k <= 5; ++k)
        out.g[k - 1] = bilinearIntensity(x + k * u[0], y + k * u[1]) - bilinearIntensity(x - k * u[0], y - k * u[1]);
}

bool FindEdge(double x, double y, const double (&u)[2], const EdgeGradient& taught, VideoEdgePoint& record,
              EdgeSearchBuffer& buffer)
{
    ContrastSample* s = buffer.samples();
    if (buffer.capacity() == 0)
        return false;
    const int32_t n = buffer.halfRange();
    const int32_t m = n + 5;
    for (int32_t j = 0; j < buffer.capacity(); ++j) {
        // Whole steps of u, as in edgeSignature, so the differences can be compared with the
        // taught ones.
        s[j].x = x + (j - m) * u[0];
        s[j].y = y + (j - m) * u[1];
        s[j].grey = bilinearIntensity(s[j].x, s[j].y);
        s[j].contrast = -1;
    }
    int32_t best = -1, bestDelta = 0;
    for (int32_t i = 5; i <= buffer.searchCount() + 4; ++i) {
        int32_t delta = 0;
        for (int32_t k = 1; k <= 5; ++k) {
            // Adds up the five deviations from the taught signature: 12, 20, 27, 40, 50 against a
            // taught 10, 20, 30, 40, 50 gives 5. Of equal places the first stays.
            int32_t e = (s[i + k].grey - s[i - k].grey) - taught.g[k - 1];
            delta += e < 0 ? -e : e;
        }
        if (best < 0 || delta < bestDelta) {
            best = i;
            bestDelta = delta;
        }
    }
    if (bestDelta <= kFindEdgeMaxDelta) {
        refineEdge(s[best].x, s[best].y, u, record);
        record.direction[0] = u[0];
        record.direction[1] = u[1];
        record.direction[2] = 0.0;
        return record.extra != 0.0;
    }
    gOtLog << "FindEdge bad delta mini=" << static_cast<int>(best) << "  pos=" << s[best].x << ", " << s[best].y
           << "  dir=" << u[0] << ", " << u[1] << '\n';
    logSignature("FindGrad: ", record.gradient);
    logSignature("OrigGrad: ", taught.g);
    return false;
}
