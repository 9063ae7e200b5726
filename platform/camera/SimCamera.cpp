/*
 * Draws the simulated camera's grey frames in stages: the scene is sampled through the stage
 * placement into a sharp picture with a margin, blurred according to Z, then given noise and
 * rounded to bytes. Renderer keeps the result of each stage and reuses it while its inputs stand,
 * so the validity flags must be cleared before the shared work memory is rewritten. A table of
 * named rows gives checked access to the Settings that drive all this, and FrameClock separately
 * tells when a frame is due.
 */
#include "platform/camera/SimCamera.h"

#include "platform/camera/DemoScene.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace simcamera {

namespace {

constexpr double kDegrees = M_PI / 180.0;
// Sub-samples a side where an edge crosses a pixel.
constexpr int32_t kSubSamples = 8;
// Where a pixel's corners are tested: just inside, so that an edge on the pixel's border leaves
// it flat.
constexpr double kCornerInset = 0.4995;
// The noise's normal values, by the inverse of the normal distribution at the middle of each of
// kNoiseTable equal steps of probability: one table look-up a pixel.
constexpr int32_t kNoiseTableBits = 12;
// Must stay a power of two: render picks an entry by masking random bits with kNoiseTable - 1.
constexpr int32_t kNoiseTable = 1 << kNoiseTableBits;

// How a member is stored. Seed is apart from Int because its upper half, above 2147483647, does
// not fit an int32_t.
enum class Field : int32_t { Int, Double, Bool, Seed };

// One named setting. setValue and getValue reach the member through its byte offset and the type
// that kind stands for, so kind must match the member's declared type; the compiler does not check
// it.
struct ValueRow {
    const char* name;
    Field kind;
    // Both bounds are themselves accepted.
    double low, high;
    std::size_t offset;
};

#define TARVO_SIM_ROW(name, kind, low, high, member)                                                                   \
    {                                                                                                                  \
        name, Field::kind, low, high, offsetof(Settings, member)                                                       \
    }
// The order here is the order in which valueName hands out the names.
const ValueRow kRows[] = {
    TARVO_SIM_ROW("Scene", Int, 0, 5, scene),
    TARVO_SIM_ROW("EdgeX", Double, -1e5, 1e5, edgeX),
    TARVO_SIM_ROW("EdgeY", Double, -1e5, 1e5, edgeY),
    TARVO_SIM_ROW("EdgeAngle", Double, -360, 360, edgeAngle),
    TARVO_SIM_ROW("Dark", Int, 0, 255, dark),
    TARVO_SIM_ROW("Light", Int, 0, 255, light),
    TARVO_SIM_ROW("DiscX", Double, -1e5, 1e5, discX),
    TARVO_SIM_ROW("DiscY", Double, -1e5, 1e5, discY),
    TARVO_SIM_ROW("DiscRadius", Double, 0, 1e4, discRadius),
    TARVO_SIM_ROW("DiscLight", Bool, 0, 1, discLight),
    TARVO_SIM_ROW("SquareX", Double, -1e5, 1e5, squareX),
    TARVO_SIM_ROW("SquareY", Double, -1e5, 1e5, squareY),
    TARVO_SIM_ROW("SquareSide", Double, 0, 1e4, squareSide),
    TARVO_SIM_ROW("EdgeBias", Double, -50, 50, edgeBias),
    TARVO_SIM_ROW("PartX", Double, -1e6, 1e6, partX),
    TARVO_SIM_ROW("PartY", Double, -1e6, 1e6, partY),
    TARVO_SIM_ROW("PartAngle", Double, -360, 360, partAngle),
    TARVO_SIM_ROW("PixelScaleX", Double, 1, 1000, pixelScaleX),
    TARVO_SIM_ROW("PixelScaleY", Double, 1, 1000, pixelScaleY),
    TARVO_SIM_ROW("Rotation", Double, -180, 180, rotation),
    TARVO_SIM_ROW("FocusZ", Double, -1e7, 1e7, focusZ),
    TARVO_SIM_ROW("Noise", Double, 0, 64, noise),
    TARVO_SIM_ROW("Seed", Seed, 0, 4294967295.0, seed),
    TARVO_SIM_ROW("CameraType", Int, 1, 3, cameraType),
    TARVO_SIM_ROW("ZoomGain", Double, 0, 0.1, zoomGain),
};
#undef TARVO_SIM_ROW

const ValueRow* findRow(const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (const ValueRow& row : kRows)
        if (std::strcmp(row.name, name) == 0)
            return &row;
    return nullptr;
}

// A 64-bit mix (splitmix64): the same noise on every host for one seed and frame.
uint64_t mix(uint64_t& state)
{
    // The state moves on with each call, so successive calls give successive words of one
    // sequence.
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The inverse normal distribution (Acklam's rational approximation, relative error 1e-9).
double inverseNormal(double p)
{
    // a and b are the numerator and denominator for the middle of the distribution, c and d those
    // for its tails. p must lie strictly between 0 and 1, since the tail takes its logarithm.
    static const double a[] = {-3.969683028665376e+01, 2.209460984245205e+02,  -2.759285104469687e+02,
                               1.383577518672690e+02,  -3.066479806614716e+01, 2.506628277459239e+00};
    static const double b[] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                               6.680131188771972e+01, -1.328068155288572e+01};
    static const double c[] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                               -2.549732539343734e+00, 4.374664141464968e+00,  2.938163982698783e+00};
    static const double d[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                               3.754408661907416e+00};
    const double low = 0.02425;
    if (p < low) {
        double q = std::sqrt(-2 * std::log(p));
        return (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
               ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
    }
    // The upper tail mirrors the lower one; 1 - p is then below low, so the call goes no deeper
    // than once.
    if (p > 1 - low)
        return -inverseNormal(1 - p);
    double q = p - 0.5, r = q * q;
    return (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
           (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
}

// Filled on the first call and only read afterwards. The half step keeps p off 0 and 1, where the
// inverse is infinite: the first entry is taken at 0.5 / 4096, about -3.67, so noise stays within
// some 3.7 times its setting.
const float* noiseTable()
{
    static float table[kNoiseTable];
    static bool made = false;
    if (!made) {
        for (int32_t k = 0; k < kNoiseTable; ++k)
            table[k] = static_cast<float>(inverseNormal((k + 0.5) / kNoiseTable));
        made = true;
    }
    return table;
}

// Half-open on both axes, so boxes side by side share no point: centre 500 and half 50 take in 450
// but not 550. A negative half gives an empty box.
bool insideBox(double x, double y, double cx, double cy, double half)
{
    return x >= cx - half && x < cx + half && y >= cy - half && y < cy + half;
}

// Rounds down, not towards zero: -1 falls in square -1 and 1 in square 0. Truncation would put
// both in square 0 and make the squares at the origin twice as wide.
double floorDiv(double v) { return std::floor(v / kCheckerSquare); }

}  // namespace

bool setValue(Settings& settings, const char* name, double value)
{
    // The finite test is needed besides the bounds, because a NaN compares false with both and
    // would slip through.
    const ValueRow* row = findRow(name);
    if (row == nullptr || !std::isfinite(value) || value < row->low || value > row->high)
        return false;
    char* field = reinterpret_cast<char*>(&settings) + row->offset;
    switch (row->kind) {
    case Field::Int:
        // A fraction such as 1.5 is refused, not rounded, and before the member is written.
        if (value != std::floor(value))
            return false;
        *reinterpret_cast<int32_t*>(field) = static_cast<int32_t>(value);
        break;
    case Field::Double:
        *reinterpret_cast<double*>(field) = value;
        break;
    case Field::Bool:
        if (value != 0 && value != 1)
            return false;
        *reinterpret_cast<bool*>(field) = value != 0;
        break;
    case Field::Seed:
        // The row's upper bound is the largest uint32_t, which a double holds exactly, so the cast
        // cannot overflow.
        if (value != std::floor(value))
            return false;
        *reinterpret_cast<uint32_t*>(field) = static_cast<uint32_t>(value);
        break;
    }
    return true;
}

bool getValue(const Settings& settings, const char* name, double& value)
{
    // On an unknown name value is left as it was.
    const ValueRow* row = findRow(name);
    if (row == nullptr)
        return false;
    const char* field = reinterpret_cast<const char*>(&settings) + row->offset;
    switch (row->kind) {
    case Field::Int:
        value = *reinterpret_cast<const int32_t*>(field);
        break;
    case Field::Double:
        value = *reinterpret_cast<const double*>(field);
        break;
    case Field::Bool:
        value = *reinterpret_cast<const bool*>(field) ? 1 : 0;
        break;
    case Field::Seed:
        value = *reinterpret_cast<const uint32_t*>(field);
        break;
    }
    return true;
}

const char* valueName(int32_t index)
{
    return index >= 0 && index < static_cast<int32_t>(sizeof kRows / sizeof kRows[0]) ? kRows[index].name : nullptr;
}

double zoomMagnification(double zoomGain, int32_t zoomCount)
{
    // Must come before the product: kNoZoom is INT32_MIN, and taken as a count it would push the
    // result down to kLeastZoom for a positive gain.
    if (zoomCount == kNoZoom || !std::isfinite(zoomGain))
        return 1.0;
    // With gain 0.01, count 50 gives 1.5; count -95 gives 0.05, which is raised to 0.1. The floor
    // also keeps throughZoom from dividing by zero or turning the picture over.
    const double m = 1.0 + zoomGain * zoomCount;
    return m > kLeastZoom ? m : kLeastZoom;
}

Settings throughZoom(const Settings& settings, int32_t zoomCount)
{
    // Works on a copy, so zoom does not build up from call to call. At magnification 1.5 a scale
    // of 10 units a pixel becomes 6.67.
    Settings zoomed = settings;
    const double m = zoomMagnification(settings.zoomGain, zoomCount);
    zoomed.pixelScaleX /= m;
    zoomed.pixelScaleY /= m;
    return zoomed;
}

double blurSigma(double distance)
{
    // hypot ignores the sign, so above and below focus blur alike: 1000 units either way give
    // hypot(0.58, 2), about 2.08 pixels.
    const double sigma = std::hypot(kFocusBlur, distance / kBlurUnits);
    return sigma < kMaxBlurSigma ? sigma : kMaxBlurSigma;
}

int32_t frameWidth(const Settings& settings) { return settings.cameraType >= 2 ? 720 : 640; }
int32_t frameHeight(const Settings& settings) { return settings.cameraType >= 2 ? 576 : 480; }

uint32_t framePeriodMs(int32_t cameraType, uint64_t frameIndex)
{
    if (cameraType >= 2)
        return 40;
    // Three periods add up to exactly 100 ms, so whole milliseconds do not drift from 30 frames a
    // second.
    return frameIndex % 3 == 2 ? 34 : 33;
}

double sceneGrey(const Settings& s, double x, double y)
{
    switch (s.scene) {
    case kDemoFlat:
    case kDemo3d:
        // The demonstration scenes are grey: any channel is the grey.
        return demoscene::sceneColor(s.scene == kDemo3d ? demoscene::kFull3d : demoscene::kFlat, x, y) & 0xFF;
    case kStraightEdge: {
        double a = s.edgeAngle * kDegrees;
        // The signed distance from the edge along its normal. At angle 0 with edgeX 500, x = 500
        // and beyond is light and anything less is dark.
        return (x - s.edgeX) * std::cos(a) + (y - s.edgeY) * std::sin(a) >= 0 ? s.light : s.dark;
    }
    case kDisc: {
        bool in = std::hypot(x - s.discX, y - s.discY) < s.discRadius;
        // The comparison swaps the two greys: inside is dark when discLight is false, and outside
        // is dark when it is true.
        return in != s.discLight ? s.dark : s.light;
    }
    case kSquare:
        // The bias is added to the half side, so it counts on each side: side 100 with bias 2 is
        // dark from 448 up to 552.
        return insideBox(x, y, s.squareX, s.squareY, s.squareSide / 2 + s.edgeBias) ? s.dark : s.light;
    case kChecker: {
        // Squares with a corner half a pixel from the stage's zero, scene point (500, 400), so that
        // at whole-pixel stage positions their sides lie on the pixels' borders.
        int64_t k = static_cast<int64_t>(floorDiv(x - 500.5) + floorDiv(y - 400.5));
        // The lowest bit tells odd from even for negative sums too, where k % 2 could be -1. Point
        // (501, 401) gives 0, dark; (505, 401) gives 1, light.
        return (k & 1) != 0 ? s.light : s.dark;
    }
    default:
        return s.light;
    }
}

void imageToScene(const Settings& s, int32_t stageX, int32_t stageY, double i, double j, double& sx, double& sy)
{
    // Whole-number halves, exact because both frame sizes are even.
    const double cx = frameWidth(s) / 2, cy = frameHeight(s) / 2;
    const double q = s.rotation * kDegrees;
    double a = (cx - i) * s.pixelScaleX, b = (j - cy) * s.pixelScaleY;
    double X = a * std::cos(q) + b * std::sin(q);
    double Y = -a * std::sin(q) + b * std::cos(q);
    // The stage point, then the part's own point there: the part's placement undone.
    const double p = s.partAngle * kDegrees;
    // Taking off the part's position and then turning by -partAngle gives the point in the part's
    // own axes.
    const double u = stageX + X - s.partX, v = stageY + Y - s.partY;
    const double partU = u * std::cos(p) + v * std::sin(p), partV = -u * std::sin(p) + v * std::cos(p);
    // Ten stage units make a scene pixel, and the minus turns stage Y upwards into scene y
    // downwards. With default settings at stage 0, 0, image point (320, 240) shows (500, 400),
    // while (319, 240) shows (501, 400).
    sx = demoscene::kPictureWidth / 2 + partU / 10.0;
    sy = demoscene::kPictureHeight / 2 - partV / 10.0;
}

Renderer::~Renderer()
{
    delete[] mWork;
    delete[] mFrame;
}

bool Renderer::reserve(std::size_t count)
{
    // The memory only grows. When it does, the old contents are dropped, not copied, so render
    // marks the sharp picture and the blur invalid beforehand.
    if (count <= mCapacity)
        return true;
    delete[] mWork;
    mWork = new (std::nothrow) float[count];
    // After a failed allocation the capacity is 0, so the next call tries again.
    mCapacity = mWork != nullptr ? count : 0;
    return mWork != nullptr;
}

namespace {

// The margin of the largest blur: the sharp picture is kept with it, so every blur finds its margin.
constexpr int32_t kSharpMargin = static_cast<int32_t>(3 * kMaxBlurSigma + 0.999);

}  // namespace

bool Renderer::makeSharp(const Settings& s, int32_t stageX, int32_t stageY, int32_t width, int32_t height)
{
    // Width and height need no test of their own: render accepts only the size that follows from
    // cameraType, which is part of the settings.
    if (mSharpValid && mSharpSettings == s && mSharpX == stageX && mSharpY == stageY)
        return true;
    mSharpValid = false;
    const int32_t margin = kSharpMargin, w = width + 2 * margin, h = height + 2 * margin;
    float* sharp = mWork;
    // Each pixel's area: its corners and centre decide whether an edge crosses it.
    double ox, oy, exX, exY, eyX, eyY;
    // The mapping is linear in i and j, so the origin and one step along each axis describe it,
    // and the trigonometry is done three times instead of once a sample.
    imageToScene(s, stageX, stageY, 0, 0, ox, oy);
    imageToScene(s, stageX, stageY, 1, 0, exX, exY);
    imageToScene(s, stageX, stageY, 0, 1, eyX, eyY);
    const double dxI = exX - ox, dyI = exY - oy, dxJ = eyX - ox, dyJ = eyY - oy;
    for (int32_t j = 0; j < h; ++j)
        for (int32_t i = 0; i < w; ++i) {
            // Frame coordinates: the margin's pixels have negative numbers or lie past the far
            // side.
            const double pi = i - margin, pj = j - margin;
            const double px = ox + pi * dxI + pj * dxJ, py = oy + pi * dyI + pj * dyJ;
            auto at = [&](double di, double dj) {
                return sceneGrey(s, px + di * dxI + dj * dxJ, py + di * dyI + dj * dyJ);
            };
            double c = at(0, 0);
            const double e = kCornerInset;
            // Exact comparison works because the scenes return fixed greys, not shades. Most
            // pixels are settled by these five samples instead of going on to 64 more.
            bool flat = at(-e, -e) == c && at(e, -e) == c && at(-e, e) == c && at(e, e) == c;
            if (!flat) {
                double sum = 0;
                for (int32_t b = 0; b < kSubSamples; ++b)
                    for (int32_t a = 0; a < kSubSamples; ++a)
                        sum += at((a + 0.5) / kSubSamples - 0.5, (b + 0.5) / kSubSamples - 0.5);
                // With greys 39 and 247, a pixel cut in half by an upright edge has 32 samples of
                // each and becomes 143.
                c = sum / (kSubSamples * kSubSamples);
            }
            sharp[static_cast<std::size_t>(j) * w + i] = static_cast<float>(c);
        }
    mSharpValid = true;
    mSharpSettings = s;
    mSharpX = stageX;
    mSharpY = stageY;
    return true;
}

bool Renderer::render(const Settings& s, int32_t stageX, int32_t stageY, int32_t stageZ, uint64_t frameIndex,
                      uint8_t* out, int32_t width, int32_t height)
{
    if (out == nullptr || width != frameWidth(s) || height != frameHeight(s))
        return false;
    const std::size_t outSize = static_cast<std::size_t>(width) * height;
    // frameIndex is not compared, since it affects nothing but the noise.
    if (s.noise <= 0 && mFrameValid && mFrameSettings == s && mFrameStage[0] == stageX && mFrameStage[1] == stageY &&
        mFrameStage[2] == stageZ) {
        std::memcpy(out, mFrame, outSize);
        return true;
    }
    mFrameValid = false;
    const double sigma = blurSigma(static_cast<double>(stageZ) - s.focusZ);
    // Three sigmas each side: from 2 pixels at focus to 48 at the largest blur, which is just
    // kSharpMargin, so the taps stay inside the sharp picture.
    const int32_t margin = static_cast<int32_t>(std::ceil(3 * sigma));
    const int32_t W = width + 2 * kSharpMargin, H = height + 2 * kSharpMargin;
    const int32_t h = height + 2 * margin;
    // The sharp picture with the largest margin, a pass of the blur, the blurred frame, the kernel.
    const std::size_t sharpSize = static_cast<std::size_t>(W) * H;
    // Sized for the largest margin though a smaller blur fills fewer rows, so the layout stays put
    // when Z changes.
    const std::size_t passSize = static_cast<std::size_t>(width) * H;
    const std::size_t frameSize = static_cast<std::size_t>(width) * height;
    const std::size_t total = sharpSize + passSize + frameSize + 2 * kSharpMargin + 1;
    // reserve is about to replace the memory that holds the sharp picture.
    if (total > mCapacity)
        mSharpValid = false;
    // Has to be asked before makeSharp, which marks its picture valid again and would hide that
    // the blur belongs to an older one.
    const bool sharpKept = mSharpValid && mSharpSettings == s && mSharpX == stageX && mSharpY == stageY;
    if (!sharpKept)
        mBlurValid = false;
    if (!reserve(total) || !makeSharp(s, stageX, stageY, width, height))
        return false;
    float* pass = mWork + sharpSize;
    float* blurred = pass + passSize;
    float* kernel = blurred + frameSize;
    // The sharp picture's pixel (i, j) of the frame with this blur's margin.
    const float* sharp = mWork + static_cast<std::size_t>(kSharpMargin - margin) * W + (kSharpMargin - margin);

    const float* picture = sharp;
    std::size_t stride = static_cast<std::size_t>(W);
    // Comparing Z is enough: the kept sharp picture has the same settings, focusZ among them, so
    // equal Z means equal sigma.
    if (margin > 0 && !(mBlurValid && mBlurZ == stageZ)) {
        mBlurValid = false;
        double sum = 0;
        for (int32_t k = -margin; k <= margin; ++k)
            sum += kernel[k + margin] = static_cast<float>(std::exp(-0.5 * k * k / (sigma * sigma)));
        // The weights then add up to 1, so an evenly grey area keeps its grey.
        for (int32_t k = 0; k <= 2 * margin; ++k)
            kernel[k] = static_cast<float>(kernel[k] / sum);
        // Along the rows into pass (width columns of every row), then along the columns into the
        // frame; each pixel sums its taps in kernel order, whole rows at a time.
        for (int32_t j = 0; j < h; ++j) {
            float* to = pass + static_cast<std::size_t>(j) * width;
            const float* row = sharp + static_cast<std::size_t>(j) * W;
            for (int32_t i = 0; i < width; ++i)
                to[i] = 0;
            for (int32_t k = 0; k <= 2 * margin; ++k) {
                const float c = kernel[k];
                // The row begins margin pixels left of the frame, so tap k of pixel i reads pixel
                // i + k - margin and the middle tap reads the pixel itself.
                const float* from = row + k;
                for (int32_t i = 0; i < width; ++i)
                    to[i] += c * from[i];
            }
        }
        for (int32_t j = 0; j < height; ++j) {
            float* to = blurred + static_cast<std::size_t>(j) * width;
            for (int32_t i = 0; i < width; ++i)
                to[i] = 0;
            for (int32_t k = 0; k <= 2 * margin; ++k) {
                const float c = kernel[k];
                // Row j of pass lies margin rows above frame row j, which centres the taps
                // vertically in the same way.
                const float* from = pass + static_cast<std::size_t>(j + k) * width;
                for (int32_t i = 0; i < width; ++i)
                    to[i] += c * from[i];
            }
        }
        mBlurValid = true;
        mBlurZ = stageZ;
    }
    if (margin > 0) {
        picture = blurred;
        stride = static_cast<std::size_t>(width);
    }

    // The state comes from seed and frame number alone, so a frame's noise is the same whichever
    // frames were drawn before it.
    uint64_t state = (static_cast<uint64_t>(s.seed) << 32) ^ (frameIndex * 0xD1B54A32D192ED03ull);
    const float* normal = s.noise > 0 ? noiseTable() : nullptr;
    const float noise = static_cast<float>(s.noise);
    uint64_t bits = 0;
    int32_t left = 0;
    for (int32_t j = 0; j < height; ++j)
        for (int32_t i = 0; i < width; ++i) {
            float v = picture[static_cast<std::size_t>(j) * stride + i];
            if (normal != nullptr) {
                // Five values from each 64 random bits.
                if (left == 0) {
                    // Each value takes 12 bits, so five use 60 and the last 4 are thrown away.
                    bits = mix(state);
                    left = 64 / kNoiseTableBits;
                }
                // Added after the blur, so the noise of neighbouring pixels is not smeared
                // together.
                v += noise * normal[bits & (kNoiseTable - 1)];
                bits >>= kNoiseTableBits;
                --left;
            }
            // Rounds to the nearest level, then clamps before narrowing: 255.7 becomes 256 and is
            // held at 255, where the bare cast would wrap to 0.
            int32_t g = static_cast<int32_t>(std::floor(v + 0.5f));
            out[static_cast<std::size_t>(j) * width + i] = static_cast<uint8_t>(g < 0 ? 0 : (g > 255 ? 255 : g));
        }
    // A noisy frame differs with frameIndex, so keeping it would be no use.
    if (s.noise <= 0)
        keepFrame(s, stageX, stageY, stageZ, out, outSize);
    return true;
}

void Renderer::keepFrame(const Settings& s, int32_t stageX, int32_t stageY, int32_t stageZ, const uint8_t* frame,
                         std::size_t size)
{
    if (size > mFrameCapacity) {
        delete[] mFrame;
        mFrame = new (std::nothrow) uint8_t[size];
        mFrameCapacity = mFrame != nullptr ? size : 0;
        // Not an error: render has already filled out and had cleared mFrameValid, so the next
        // frame is simply drawn again.
        if (mFrame == nullptr)
            return;
    }
    std::memcpy(mFrame, frame, size);
    mFrameValid = true;
    mFrameSettings = s;
    mFrameStage[0] = stageX;
    mFrameStage[1] = stageY;
    mFrameStage[2] = stageZ;
}

bool FrameClock::due(int32_t cameraType, uint32_t now)
{
    // Wrap-safe: due once now has reached the deadline.
    if (!mRunning || static_cast<int32_t>(now - mNext) < 0)
        return false;
    // Counted from the deadline, not from now, so late polling does not slow the clock; a caller
    // that fell behind gets the overdue frames on successive calls. Started at 1000, the frames
    // fall due at 1000, 1033, 1066 and 1100. The period is taken with the index before it moves
    // on.
    mNext += framePeriodMs(cameraType, mIndex);
    ++mIndex;
    return true;
}

}  // namespace simcamera
