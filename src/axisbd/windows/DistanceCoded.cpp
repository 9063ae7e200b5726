/*
 * Finds an axis's absolute zero from the counts at which distance-coded reference marks were
 * crossed. Teaching takes four marks, recognises the scale by their spacing and stores its
 * parameters in the setup settings. Homing loads these, turns pitch and resolution into whole
 * counts, checks that the distance between the first two marks is near a whole number of signal
 * periods, and computes the zero from it. absoluteRefMarkZero makes a first estimate for the log
 * and hands over to distanceCodedZero, whose own result becomes the datum's reference offset.
 * Homing returns false while the stored resolution is 0.
 */
#include "axisbd/windows/DistanceCoded.h"

#include "geometry/core/Datum.h"
#include "misc/SetupSettings.h"
#include "module/OtLog.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int64_t kMaxCount = INT32_MAX;

// Writes the low byte first whatever the host's byte order, so a stored record means the same on
// each machine.
void putLe(uint8_t* out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint64_t getLe(const uint8_t* in, int bytes)
{
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<uint64_t>(in[i]) << (8 * i);
    return value;
}

void putDouble(uint8_t* out, double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    putLe(out, bits, 8);
}

double getDouble(const uint8_t* in)
{
    const uint64_t bits = getLe(in, 8);
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool positiveFinite(double v) { return std::isfinite(v) && v > 0.0; }

int64_t absolute(int64_t v) { return v < 0 ? -v : v; }

// The integer part of a value that may be far out of range; the older formulas are only logged,
// so a bound is enough.
int64_t integerPart(double v)
{
    // The negated test also catches NaN, which gives the lower bound. Casting NaN or an
    // out-of-range double to an integer is undefined behaviour.
    if (!(v > -1e15 && v < 1e15))
        return v > 0 ? static_cast<int64_t>(1e15) : static_cast<int64_t>(-1e15);
    return static_cast<int64_t>(v);
}

// A whole count as an integer in the log.
long countText(double v) { return static_cast<long>(integerPart(v)); }

// k is the fixed increment in thousands of counts, d the difference between the outer segments in
// counts. In the row 20, 20 a count is 0.02 / 5 / 4 = 0.001 mm, so 20 mm are 20000 counts and one
// period is 20.
struct ScaleRow {
    int32_t k;
    int32_t d;  // 0 for any
    double spMm;
    int32_t interp;
    double fintMm;
};

const ScaleRow kScales[] = {
    {2, 0, 0.04, 1, 20},      {4, 0, 0.02, 1, 20},       {8, 0, 0.04, 1, 80},      {10, 0, 0.04, 5, 20},
    {20, 4, 0.004, 1, 20},    {20, 20, 0.02, 5, 20},     {40, 20, 0.04, 5, 80},    {40, 40, 0.02, 10, 20},
    {80, 20, 0.04, 10, 80},   {80, 40, 0.02, 20, 20},    {80, 80, 0.04, 20, 40},   {100, 20, 0.004, 5, 20},
    {100, 100, 0.02, 25, 20}, {160, 0, 0.04, 20, 80},    {200, 40, 0.004, 10, 20}, {200, 100, 0.04, 25, 80},
    {400, 80, 0.004, 20, 20}, {400, 200, 0.04, 50, 80},  {500, 0, 0.004, 25, 20},  {800, 0, 0.04, 100, 80},
    {1000, 0, 0.004, 50, 20}, {2000, 0, 0.004, 100, 20},
};

// The two layouts chosen by the axis's resolution: (K = D) 200 and 400.
struct ResolutionRow {
    int32_t k;
    double resolution;
    double spMm;
    int32_t interp;
    double fintMm;
};

// The marks alone cannot choose between rows of equal k: 20 mm at 0.0001 and 40 mm at 0.0002 are
// both 200000 counts, with 200 counts to a period.
const ResolutionRow kByResolution[] = {
    {200, 0.0001, 0.02, 50, 20},
    {200, 0.0002, 0.04, 50, 40},
    {400, 0.00005, 0.02, 100, 20},
    {400, 0.0001, 0.04, 100, 40},
};

double encoderResolution(int32_t axis)
{
    return gSetupSettings.isValid() ? gSetupSettings->getEncoderResolution(axis) : 0.0;
}

// Fills p on a match; otherwise logs the reason and leaves p unchanged. knownK only selects the
// message.
bool lookUpScale(int32_t axis, int64_t k, int64_t d, EncoderParameters& p)
{
    bool knownK = false;
    for (const ScaleRow& row : kScales) {
        if (row.k != k)
            continue;
        knownK = true;
        if (row.d == 0 || row.d == d) {
            p.sp_mm = row.spMm;
            p.interp = row.interp;
            p.fint_mm = row.fintMm;
            return true;
        }
    }
    if ((k == 200 && d == 200) || (k == 400 && d == 400)) {
        const double resolution = encoderResolution(axis);
        for (const ResolutionRow& row : kByResolution) {
            // An exact comparison of doubles: a setting that differs from the table's value by a
            // rounding step matches no row, nor does the 0 returned without valid settings.
            if (row.k == k && row.resolution == resolution) {
                p.sp_mm = row.spMm;
                p.interp = row.interp;
                p.fint_mm = row.fintMm;
                return true;
            }
        }
        gOtLog << "wrong ecoder resolution for this configuration" << '\n';
        return false;
    }
    if (!knownK)
        gOtLog << "illegal fixed inc cnts: " << static_cast<long>(k) << '\n';
    else
        gOtLog << "illegal sp cnts: " << static_cast<long>(d) << " for fixed inc cnts: " << static_cast<long>(k)
               << '\n';
    return false;
}

// A remainder of 1 rounds down, 3 up; 2 cannot be told apart.
bool roundSegment(int64_t& segment, const char* name)
{
    switch (segment % 4) {
    case 1:
        segment -= 1;
        return true;
    case 2:
        gOtLog << "bad count in " << name << " segment" << '\n';
        return false;
    case 3:
        segment += 1;
        return true;
    default:
        return true;
    }
}

// Mirrors the counts of a type 1 scale so that one formula serves both types. The callers set the
// sign of the result by type afterwards.
void crossings(const EncoderParameters& p, const int32_t marks[4], int64_t& o1, int64_t& o2)
{
    o1 = marks[0];
    o2 = marks[1];
    if (p.scaleType == 1) {
        o1 = -o1;
        o2 = -o2;
    }
}

double olderPqValue(const EncoderParameters& p, const ScaleCounts& sc, const int32_t marks[4])
{
    const int64_t a1 = marks[0];
    int64_t a2 = marks[1];
    const double per = p.sp_mm / static_cast<double>(sc.spCounts);
    int64_t v = absolute(a2 - a1);
    // Snaps the distance to a multiple of 20 counts by moving the second mark: 10017 becomes
    // 10020, 10003 becomes 10000.
    if (v % 20 != 0) {
        const int64_t rest = v % 20;
        v = (v / 20) * 20 + (rest > 10 ? 20 : 0);
        a2 = a2 >= a1 ? a1 + v : a1 - v;
    }
    double x = static_cast<double>(a2 - a1);
    double sx = 1.0;
    if (x < 0) {
        sx = -1.0;
        x = -x;
    }
    const double u = x * per * 1000 / 20;
    const double e = 2 * u - 1000;
    const double se = e >= 0 ? 1.0 : -1.0;
    const double g = (1000.0 / 2 * (std::fabs(e) - se - 1) + u / 2 * (se - sx)) / (per * 1000) + 250;
    return -20.0 * double(integerPart(g)) + double(a1);
}

// False when the older formula has nothing to divide by (coarse scales).
bool olderZtValue(const EncoderParameters& p, const ScaleCounts& sc, const int32_t marks[4], double& older)
{
    const int64_t b1 = marks[0];
    const int64_t b2 = marks[1];
    const double per = p.sp_mm / static_cast<double>(sc.spCounts);
    int64_t v = b2 - b1;
    int64_t s = 1;
    if (v < 0) {
        s = -1;
        v = -v;
    }
    // w and a are 20 mm and 10 mm in counts. At 0.001 mm a count they are 20000 and 10000, c is 10
    // and f is 20.
    const int64_t w = integerPart(20 / per + 0.499999);
    const int64_t a = integerPart(10 / per + 0.499999);
    const int64_t c = integerPart(per * 10000 + 0.499999);
    const int64_t f =
        (c == 5 || c == 10 || c == 50) ? integerPart(0.02 / per + 0.499999) : integerPart(0.04 / per + 0.499999);
    if (f == 0)
        return false;
    int64_t base = b1;
    if (s == 1 && v > a) {
        base = b2 - w;
        v = w - v;
    } else if (s == -1) {
        if (v < a) {
            base = b2;
        } else {
            base = b1 - w;
            v = w - v;
        }
    }
    // With those values, marks at 0 and 10020 give base -9980 and v 9980. Then t is 20, plus 5 is
    // 25, divided by 20 is 1, and the result is -9981.
    int64_t t = a - v;
    t = t > 0 ? t + 5 : t - 5;
    t = t / f;
    older = double(t - 1) * double(w) + double(base - s);
    return true;
}

}  // namespace

// The layout is fixed by the stored records: three doubles at 0, 8 and 16, the interpolation at
// 24, the scale type at 28. decode must mirror each change made here.
void EncoderParameters::encode(uint8_t out[kSize]) const
{
    std::memset(out, 0, kSize);
    putDouble(out, sp_mm);
    putDouble(out + 8, fint_mm);
    putDouble(out + 16, res);
    putLe(out + 24, static_cast<uint32_t>(interp), 4);
    out[28] = scaleType;
}

EncoderParameters EncoderParameters::decode(const uint8_t in[kSize])
{
    EncoderParameters p;
    p.sp_mm = getDouble(in);
    p.fint_mm = getDouble(in + 8);
    p.res = getDouble(in + 16);
    p.interp = static_cast<int32_t>(static_cast<uint32_t>(getLe(in + 24, 4)));
    p.scaleType = in[28];
    return p;
}

EncoderParameters EncoderParameters::load(int32_t axis)
{
    // Without valid settings the record stays zero, so the resolution decodes as 0 and scaleCounts
    // refuses it.
    uint8_t record[kSize] = {};
    if (gSetupSettings.isValid())
        gSetupSettings->getEncoderParameters(axis, record);
    return decode(record);
}

void EncoderParameters::store(int32_t axis) const
{
    uint8_t record[kSize];
    encode(record);
    if (gSetupSettings.isValid())
        gSetupSettings->setEncoderParameters(axis, record);
}

bool scaleCounts(const EncoderParameters& p, ScaleCounts& out)
{
    if (p.res == 0.0)
        return false;
    if (!positiveFinite(p.sp_mm) || !positiveFinite(p.fint_mm) || !positiveFinite(p.res) || p.interp < 1) {
        gOtLog << "EncoderParameters refused: pitch " << p.sp_mm << " fixed inc " << p.fint_mm << " res " << p.res
               << " interp " << p.interp << '\n';
        return false;
    }
    // Adding 0.49 before truncating absorbs division error: 0.02 / 0.005 may land just under 4 and
    // still gives 4.
    const double spCounts = std::trunc(p.sp_mm / p.res + 0.49);
    const double periods = std::trunc(p.fint_mm / p.sp_mm);
    // Checked before the casts, because a tiny resolution can make the quotient huge or infinite.
    // The negated form would refuse NaN too.
    if (!(spCounts <= static_cast<double>(kMaxCount)) || !(periods <= static_cast<double>(kMaxCount))) {
        gOtLog << "EncoderParameters refused: counts per period " << spCounts << " periods per increment " << periods
               << '\n';
        return false;
    }
    out.spCounts = static_cast<int64_t>(spCounts);
    out.periods = static_cast<int64_t>(periods);
    return out.spCounts != 0;
}

// spCounts must not be 0, which scaleCounts ensures. With 20 counts a period, a distance of 10003
// gives 500 periods and 3 too many, 10017 gives 501 and 3 too few, and 10010 is refused as too far
// from either.
bool checkTraverse(int64_t o1, int64_t o2, int64_t spCounts, Traverse& out)
{
    const int64_t d = o2 - o1;
    out = Traverse();
    out.spCounts = spCounts;
    out.sign = d >= 0 ? 1 : -1;
    out.periods = d / spCounts;
    out.remainder = absolute(d % spCounts);
    if (out.remainder == 0)
        return true;
    const int64_t lo = spCounts / 4;
    const int64_t hi = spCounts - lo;
    if (out.remainder > lo && out.remainder < hi) {
        gOtLog << "unacceptable count error in the traverse - homing failed" << '\n';
        return false;
    }
    if (out.remainder > hi) {
        out.periods += out.sign;
        out.shortBy = true;
    } else if (out.remainder < lo) {
        out.longBy = true;
    }
    return true;
}

bool teachDistanceCodedScale(int32_t axis, const int32_t marks[4])
{
    // Widened before subtracting, since two 32-bit marks can lie further apart than 32 bits hold.
    int64_t s1 = absolute(int64_t(marks[1]) - marks[0]);
    int64_t s2 = absolute(int64_t(marks[2]) - marks[1]);
    int64_t s3 = absolute(int64_t(marks[3]) - marks[2]);
    if (!roundSegment(s1, "first") || !roundSegment(s2, "second") || !roundSegment(s3, "third"))
        return false;
    const int64_t direction = marks[3] >= marks[0] ? 1 : -1;
    const bool middleLongest = s2 > s1 && s2 > s3;
    // Takes the smaller sum of two neighbouring segments. Marks 0, 9980, 20000, 30000 give
    // segments 9980, 10020, 10000, so the span is 20000, k is 20 and d is 20. Four equal marks
    // give k 0, which the lookup refuses.
    const int64_t span = s1 < s3 ? s1 + s2 : s2 + s3;
    if (span % 1000 != 0) {
        gOtLog << "first_full span must be increment of 1000: " << static_cast<long>(span) << '\n';
        gOtLog << "s1: " << static_cast<long>(s1) << " s2: " << static_cast<long>(s2)
               << " s3: " << static_cast<long>(s3) << '\n';
        return false;
    }
    const int64_t k = span / 1000;
    const int64_t delta = s3 - s1;
    const int64_t d = absolute(delta);

    EncoderParameters p;
    p.sp_mm = 0.02;
    p.interp = 1;
    p.fint_mm = 20.0;
    // delta is compared with the direction of travel so that the type does not depend on it. The
    // marks above give type 1 in either order, because delta and direction change sign together.
    const bool against = (delta < 0 && direction > 0) || (delta > 0 && direction < 0);
    const bool along = (delta < 0 && direction < 0) || (delta > 0 && direction > 0);
    p.scaleType = (middleLongest && along) || (!middleLongest && against) ? 1 : 0;
    if (!lookUpScale(axis, k, d, p))
        return false;
    p.res = p.sp_mm / p.interp / 4;
    p.store(axis);
    gOtLog << "pitch: " << p.sp_mm << " interp: X" << p.interp << " res: " << p.res << " fixed inc: " << p.fint_mm
           << '\n';
    return true;
}

bool absoluteRefMarkZero(int32_t axis, const int32_t marks[4])
{
    const EncoderParameters p = EncoderParameters::load(axis);
    ScaleCounts sc;
    if (!scaleCounts(p, sc))
        return false;
    gOtLog << "absoluteRefMarkZero parameters:" << '\n';
    gOtLog << "sp_mm " << p.sp_mm << ", sp_cnts " << static_cast<long>(sc.spCounts) << ", fint_mm " << p.fint_mm
           << '\n';
    gOtLog << "off1 " << marks[0] << ", off2 " << marks[1] << ", scale type " << (p.scaleType == 1 ? "ZT" : "PQ")
           << '\n';
    // Products in doubles: hostile counts must not overflow; real ones stay exact.
    const double b = static_cast<double>(sc.periods) * static_cast<double>(sc.spCounts);
    int64_t o1 = 0;
    int64_t o2 = 0;
    crossings(p, marks, o1, o2);
    Traverse t;
    if (!checkTraverse(o1, o2, sc.spCounts, t))
        return false;
    if (t.longBy)
        gOtLog << "Too many counts in the traverse: " << static_cast<long>(t.remainder) << '\n';
    if (t.shortBy)
        gOtLog << "Too few counts in the traverse: " << static_cast<long>(sc.spCounts - t.remainder) << '\n';
    // Picks the mark to measure from by direction and by whether the distance exceeds half an
    // increment. For type 0, 1000 periods of 20 counts and marks 100 and 10140, q is 502, k is 2
    // and z is 20000 - 100 = 19900.
    const int64_t h = sc.periods / 2;
    const int64_t q = t.periods;
    const int64_t k = absolute(absolute(q) - h);
    double z = 0.0;
    if (t.sign > 0)
        z = q > h ? double(k - 1) * b - double(o1) : double(k) * b - double(o2);
    else
        z = absolute(q) > h ? double(k - 1) * b - double(o2) : double(k) * b - double(o1);
    if (p.scaleType == 1)
        z = -z;
    return distanceCodedZero(axis, marks, z);
}

// Loads and checks the parameters itself, so it does not depend on absoluteRefMarkZero having run.
// firstEstimate and the older formulas feed the log and do not affect the stored offset.
bool distanceCodedZero(int32_t axis, const int32_t marks[4], double firstEstimate)
{
    const EncoderParameters p = EncoderParameters::load(axis);
    ScaleCounts sc;
    if (!scaleCounts(p, sc))
        return false;
    int64_t o1 = 0;
    int64_t o2 = 0;
    crossings(p, marks, o1, o2);
    Traverse t;
    if (!checkTraverse(o1, o2, sc.spCounts, t))
        return false;
    if (t.longBy)
        gOtLog << "Too many counts in the traverse" << '\n';
    if (t.shortBy)
        gOtLog << "Too few counts in the traverse" << '\n';
    const int64_t n = sc.periods;
    const int64_t m = absolute(t.periods);
    // For the same marks m is 502, b is 4 and the position is 1000 periods, so zero is 20000 - 100
    // = 19900, negated for type 0. Crossed in reverse, 10140 then 100, the sign term adds 502
    // periods, and 30040 - 10140 is again 19900.
    const int64_t b = 2 * m - n;
    const int64_t sb = b >= 0 ? 1 : -1;
    const double position =
        std::trunc(double(absolute(b) - sb - 1) * double(n) / 2) + std::trunc(double(m) * double(sb - t.sign) / 2);
    double zero = position * double(sc.spCounts) - double(o1);
    if (p.scaleType == 0)
        zero = -zero;

    gOtLog << "fto pos from new algorithm:    " << countText(zero) << '\n';
    double older = 0.0;
    if (p.scaleType == 0) {
        older = olderPqValue(p, sc, marks);
        gOtLog << "fto pos from old PQ algorithm: " << countText(older) << '\n';
        gOtLog << "Difference: " << countText(older - zero) << '\n';
    } else if (olderZtValue(p, sc, marks, older)) {
        gOtLog << "fto pos from old ZT algorithm: " << countText(older) << '\n';
        gOtLog << "Difference: " << countText(older - zero) << '\n';
    }
    gOtLog << "my alg: " << countText(firstEstimate) << " pq alg: " << countText(zero)
           << " difference: " << countText(firstEstimate - zero) << '\n';
    // The offset is in counts. With no valid datum the zero is logged but not stored.
    if (gDatum.isValid())
        gDatum->setReferenceOffset(axis, zero);
    return true;
}
