/*
 * Turns lines, arrows, rounded corners and ellipses into single pixels. The drawing routines end
 * in plot, which hands each pixel to the context's setPixel; only rasterDoubleStepLine gives its
 * pixels to a caller's function instead, and drawDoubleStepLine connects that function back to
 * plot. Thick lines and arrows are built from shifted thin lines, and curves from integer error
 * terms that choose the next neighbouring pixel. Positions are computed in 64 bits and narrowed
 * only at the end. The only state kept between calls is a sine and cosine table.
 */
#include "graphicsapi/core/RasterPrimitives.h"

#include "graphicsapi/core/DeviceContext.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kTableSize = 1024;

// One full turn in 1024 steps, as fixed point with 65536 for 1.0. Rounding instead of truncating
// makes the quarter turns exact: entry 256 has sine 65536 and cosine 0.
struct SinCosTable {
    int32_t sinValues[kTableSize];
    int32_t cosValues[kTableSize];

    SinCosTable()
    {
        for (int k = 0; k < kTableSize; ++k) {
            double a = 2.0 * kPi * k / kTableSize;
            sinValues[k] = static_cast<int32_t>(std::lround(65536.0 * std::sin(a)));
            cosValues[k] = static_cast<int32_t>(std::lround(65536.0 * std::cos(a)));
        }
    }
};

const SinCosTable& sinCosTable()
{
    // Built on the first call and constant afterwards.
    static const SinCosTable table;
    return table;
}

// Every coordinate outside 32 bits would wrap onto the screen; send it far off instead.
uint32_t toCoordinate(int64_t v) { return v < 0 || v > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<uint32_t>(v); }

void plot(DeviceContext& context, int64_t x, int64_t y, uint16_t color)
{
    context.setPixel(toCoordinate(x), toCoordinate(y), color);
}

int64_t truncToInt(double v)
{
    // The negated test also catches NaN, which ends up on the negative side. The limits are halved
    // so that a caller can still add a 32-bit position without overflowing.
    if (!(v > -9.0e18 && v < 9.0e18))
        return v > 0 ? INT64_MAX / 2 : INT64_MIN / 2;
    return static_cast<int64_t>(v);
}

// The 4-connected circle steps shared by the quarter arc and the rounded outline.
class ArcStepper {
public:
    // Starts at the top of the circle, x = 0 and y = radius. Radius 2 gives mU = -4 and mT = -20,
    // and the steps then lead through (1, 2) and (2, 1) to (2, 0).
    explicit ArcStepper(int64_t radius)
        : mY(radius), mQ(radius * radius), mU((3 - 2 * radius) * mQ), mT((3 - 4 * radius) * mQ)
    {}

    void step()
    {
        // A negative mU moves sideways, otherwise a negative mT moves diagonally, otherwise the
        // step goes straight down. The error terms are updated from the old position, so mX and mY
        // must change last.
        if (mU < 0) {
            mU += 2 * mQ * (2 * mX + 3);
            mT += 4 * mQ * (mX + 1);
            ++mX;
        } else if (mT < 0) {
            mU += 2 * mQ * (2 * mX - 2 * mY + 5);
            mT += 2 * mQ * (2 * mX + 2 * mY + 5);
            ++mX;
            --mY;
        } else {
            mU -= 4 * mQ * (mY - 1);
            mT -= 2 * mQ * (2 * mY - 3);
            --mY;
        }
    }

    int64_t x() const { return mX; }
    int64_t y() const { return mY; }
    // Below 1 rather than equal to 0, because radius 0 steps straight to y = -1 and must stop too.
    bool done() const { return mY < 1; }

private:
    int64_t mX = 0;
    int64_t mY;
    int64_t mQ;
    int64_t mU;
    int64_t mT;
};

// Walks the longer axis from its smaller coordinate and derives the other coordinate from the
// slope. The pixel at the larger end is left out, so a line of length 0 draws nothing.
void drawOneThickLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint16_t color, DeviceContext& context,
                      bool dashed)
{
    int64_t xmin = x0 < x1 ? x0 : x1;
    int64_t ymin = y0 < y1 ? y0 : y1;
    int64_t dx = (x0 < x1 ? x1 : x0) - xmin;
    int64_t dy = (y0 < y1 ? y1 : y0) - ymin;
    bool alongX = dy < dx;
    int64_t length = alongX ? dx : dy;
    int64_t start;
    double slope;
    if (alongX) {
        // The minor coordinate of the end where the walk begins; if it is not the smaller one, the
        // line falls back and the slope is negative. From (10, 0) to (0, 4) the walk starts at y =
        // 4 with slope -0.4, so k = 3 gives y = 3.
        start = x0 == xmin ? y0 : y1;
        slope = static_cast<double>(dy) / static_cast<double>(dx);
        if (start != ymin)
            slope = -slope;
    } else {
        start = y0 == ymin ? x0 : x1;
        // dy is 0 here only when dx is 0 as well; the test avoids dividing 0 by 0.
        slope = dy != 0 ? static_cast<double>(dx) / static_cast<double>(dy) : 0.0;
        if (start != xmin)
            slope = -slope;
    }
    int run = 0;
    for (int64_t k = 0; k < length;) {
        // Five pixels on, six off: k = 0 to 4 are drawn, then k jumps from 5 to 11.
        if (dashed && run >= 5) {
            run = 0;
            k += 6;
            continue;
        }
        ++run;
        int64_t across = start + truncToInt(static_cast<double>(k) * slope);
        if (alongX)
            plot(context, xmin + k, across, color);
        else
            plot(context, across, ymin + k, color);
        ++k;
    }
}

}  // namespace

void lookupSinCos(uint32_t angleIndex, int32_t& cosOut, int32_t& sinOut)
{
    // The mask wraps any index into one turn, so 1024 reads entry 0.
    const SinCosTable& table = sinCosTable();
    cosOut = table.cosValues[angleIndex & 1023];
    sinOut = table.sinValues[angleIndex & 1023];
}

void plotSwapped(int32_t main, int32_t minor, bool swapped, uint16_t color, DeviceContext& context)
{
    if (swapped)
        plot(context, minor, main, color);
    else
        plot(context, main, minor, color);
}

void drawThickLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t color, DeviceContext& context,
                   int32_t width, int32_t fullWidth, bool dashed)
{
    // Must choose the axis as drawOneThickLine does, so that the copies are shifted across the
    // line and not along it.
    bool alongX = std::llabs(static_cast<int64_t>(y1) - y0) < std::llabs(static_cast<int64_t>(x1) - x0);
    int64_t offset = 0;
    for (int64_t w = width;; --w) {
        if (alongX)
            drawOneThickLine(x0, y0 + offset, x1, y1 + offset, color, context, dashed);
        else
            drawOneThickLine(x0 + offset, y0, x1 + offset, y1, color, context, dashed);
        if (w - 1 <= 0)
            break;
        // With width equal to fullWidth the growing, alternating shifts place the copies on both
        // sides in turn: width 4 gives the offsets 0, -1, 1, -2. A width of 0 or less still draws
        // one line.
        int64_t r = fullWidth - (w - 1);
        if (r % 2 != 0)
            r = -r;
        offset += r;
    }
}

void drawArrowLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t color, DeviceContext& context,
                   int32_t width, bool dashed)
{
    drawThickLine(x0, y0, x1, y1, color, context, width, width, dashed);
    double dx = std::fabs(static_cast<double>(x1) - x0);
    double dy = std::fabs(static_cast<double>(y1) - y0);
    // The head strokes are a tenth of the line's length. Below 10 pixels both offsets truncate to
    // 0 and the strokes draw nothing.
    double head = std::sqrt(dx * dx + dy * dy) / 10.0;
    bool rightwards = x0 < x1;
    // A line that does not run rightwards is measured from its end to its start, which keeps theta
    // within a quarter turn of 0; the signs of d and f below make up for it. From (0, 0) to (100,
    // 0) the strokes end at (91, 3) and (91, -3).
    double theta = rightwards ? std::atan2(static_cast<double>(y1) - y0, static_cast<double>(x1) - x0)
                              : std::atan2(static_cast<double>(y0) - y1, static_cast<double>(x0) - x1);
    const double strokes[2] = {theta - kPi / 8, theta + kPi / 8};
    for (double phi : strokes) {
        int64_t d = truncToInt(std::cos(phi) * head);
        int64_t f = truncToInt(std::sin(phi) * head);
        int64_t ex = rightwards ? x1 - d : x1 + d;
        int64_t ey = rightwards ? y1 - f : y1 + f;
        drawThickLine(x1, y1, static_cast<int32_t>(ex), static_cast<int32_t>(ey), color, context, width, width, dashed);
    }
}

void drawQuarterArc(int32_t quarter, int32_t radius, int32_t cx, int32_t cy, uint16_t color, DeviceContext& context)
{
    // Quarters 0 to 3 are upper left, upper right, lower left and lower right.
    int64_t sx = quarter == 0 || quarter == 2 ? -1 : 1;
    int64_t sy = quarter == 0 || quarter == 1 ? -1 : 1;
    // The loop steps before it plots, so the arc's first pixel has to be set here.
    plot(context, cx, cy + sy * radius, color);
    ArcStepper arc(radius);
    do {
        arc.step();
        plot(context, cx + sx * arc.x(), cy + sy * arc.y(), color);
    } while (!arc.done());
}

// Draws the four corner arcs only, not the straight sides. halfWidth and halfHeight reach from the
// middle to the arc centres, so the outline extends a further radius beyond them.
void rasterRoundedOutline(int32_t radius, int32_t cx, int32_t cy, uint16_t color, DeviceContext& context,
                          int32_t halfWidth, int32_t halfHeight, bool dashed)
{
    int64_t left = static_cast<int64_t>(cx) - halfWidth;
    int64_t right = static_cast<int64_t>(cx) + halfWidth;
    int64_t upper = static_cast<int64_t>(cy) - halfHeight;
    int64_t lower = static_cast<int64_t>(cy) + halfHeight;
    plot(context, left, upper - radius, color);
    plot(context, right, upper - radius, color);
    plot(context, left, lower + radius, color);
    plot(context, right, lower + radius, color);

    // Dashes: four steps on, then seven off and five on in turn.
    int on = 1;
    int off = 0;
    ArcStepper arc(radius);
    do {
        arc.step();
        bool show = true;
        if (dashed) {
            // The count starts at 1 because the pixels set before the loop belong to the first
            // dash. Clearing off here gives the next gap its full seven steps.
            if (on < 5) {
                ++on;
                off = 0;
            } else {
                show = false;
                if (off > 5)
                    on = 0;
                ++off;
            }
        }
        if (show) {
            plot(context, left - arc.x(), upper - arc.y(), color);
            plot(context, right + arc.x(), upper - arc.y(), color);
            plot(context, left - arc.x(), lower + arc.y(), color);
            plot(context, right + arc.x(), lower + arc.y(), color);
        }
    } while (!arc.done());
}

// Steps through one quarter of the unrotated ellipse, mirrors each point into the other three and
// rotates all four about the centre.
void drawRotatedEllipse(int32_t a, int32_t b, int32_t cx, int32_t cy, uint32_t angleIndex, uint16_t color,
                        DeviceContext& context)
{
    int32_t cosT;
    int32_t sinT;
    lookupSinCos(angleIndex, cosT, sinT);
    int64_t a2 = static_cast<int64_t>(a) * a;
    int64_t b2 = static_cast<int64_t>(b) * b;
    int64_t x = 0;
    int64_t y = b;
    // d1 is the sum of b2*x*x + a2*y*y - a2*b2 at the sideways and the diagonal neighbour, d2 the
    // same sum at the diagonal and the lower neighbour. A negative sum means that the curve lies
    // nearer the outer of the two.
    int64_t d1 = (1 - 2 * static_cast<int64_t>(b)) * a2 + 2 * b2;
    int64_t d2 = b2 - 2 * a2 * (2 * static_cast<int64_t>(b) - 1);

    auto plotFour = [&](int64_t px, int64_t py) {
        const int64_t mirrors[4][2] = {{-px, -py}, {px, -py}, {-px, py}, {px, py}};
        for (const auto& m : mirrors) {
            int64_t u = m[0];
            int64_t v = m[1];
            // The table's factor of 65536 is divided out after the sum, so each coordinate is
            // truncated towards zero once.
            plot(context, cx + (u * cosT + v * sinT) / 65536, cy + (-u * sinT + v * cosT) / 65536, color);
        }
    };

    plotFour(x, y);
    while (y > 0) {
        if (d1 < 0) {
            d1 += 2 * b2 * (2 * x + 3);
            d2 += 4 * b2 * (x + 1);
            ++x;
        } else if (d2 < 0) {
            d1 += 2 * b2 * (2 * x + 3) - 4 * a2 * (y - 1);
            d2 += 4 * b2 * (x + 1) - 2 * a2 * (2 * y - 3);
            ++x;
            --y;
        } else {
            d1 -= 4 * a2 * (y - 1);
            d2 -= 2 * a2 * (2 * y - 3);
            --y;
        }
        plotFour(x, y);
    }
}

void drawEllipseByAngle(double a, double b, int32_t cx, int32_t cy, double angle, uint16_t color,
                        DeviceContext& context)
{
    // Lifts a small negative angle into the positive turn so that truncation rounds it down like
    // the others; the mask below wraps whatever is still outside.
    if (angle < 0)
        angle += 2 * kPi;
    int64_t steps = std::isfinite(angle) ? truncToInt(angle / (2 * kPi) * 1024) : 0;
    // The rotation's sense is reversed: a quarter turn gives 256 steps and index 768, which
    // carries the point (a, 0) to (0, a). An angle that is not finite leaves the ellipse
    // unrotated.
    uint32_t index = static_cast<uint32_t>((1024 - steps) & 1023);
    auto axis = [](double v) {
        int64_t t = truncToInt(v);
        return static_cast<int32_t>(t > INT32_MAX ? INT32_MAX : t < INT32_MIN ? INT32_MIN : t);
    };
    drawRotatedEllipse(axis(a), axis(b), cx, cy, index, color, context);
}

void drawDoubleStepLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t color, DeviceContext& context)
{
    struct Target {
        DeviceContext& context;
        uint16_t color;
    } target{context, color};
    // The callback has no captures, so context and colour travel through the user pointer; target
    // need only live until this call returns.
    rasterDoubleStepLine(
        x0, y0, x1, y1,
        [](int64_t x, int64_t y, void* user) {
            Target& t = *static_cast<Target*>(user);
            plot(t.context, x, y, t.color);
        },
        &target);
}

// Draws from both ends towards the middle, two pixels per side in each round, since the line's
// pattern is symmetric. Both end points are included.
void rasterDoubleStepLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, LinePixelFunction plotPixel, void* user)
{
    int64_t ddx = static_cast<int64_t>(x1) - x0;
    int64_t ddy = static_cast<int64_t>(y1) - y0;
    int64_t f = std::llabs(ddx);
    int64_t g = std::llabs(ddy);
    bool swapped = f < g;
    int64_t h = x0, l = y0, m = x1, o = y1;
    if (swapped) {
        int64_t s = f;
        f = g;
        g = s;
        h = y0;
        l = x0;
        m = y1;
        o = x1;
    }
    // Makes the main axis ascend from (h, l) to (m, o).
    if (m < h) {
        int64_t s = h;
        h = m;
        m = s;
        s = l;
        l = o;
        o = s;
    }
    auto put = [&](int64_t main, int64_t minor) {
        if (swapped)
            plotPixel(minor, main, user);
        else
            plotPixel(main, minor, user);
    };

    // r counts the pixels between the ends: n rounds of four, then t left over. When both ends
    // coincide r is -1, and the single pixel already set is enough.
    int64_t r = f - 1;
    int64_t t = r % 4;
    int64_t n = r / 4;
    put(h, l);
    if (t < 0)
        return;
    put(m, o);

    int64_t u = 4 * g - 2 * f;
    int64_t v = 2 * (g - f);
    // The minor direction as the main axis ascends, which holds whichever end came first.
    int64_t c = (ddx < 0 && ddy > 0) || (ddx > 0 && ddy < 0) ? -1 : 1;
    bool shortEnd = t < 2;
    int64_t last = o - c;  // minor position of the point before the end, when t = 3

    // Slopes below one half: two main steps raise the minor coordinate by 0 or 1. f4 says that it
    // rises at all, f3 that it does so at the first step already. From (0, 0) to (10, 4) b starts
    // at 6, so the first round sets (1, 0), (2, 1), (9, 4) and (8, 3).
    if (u < 0) {
        int64_t b = 4 * g - f;
        for (int64_t i = 0; i < n; ++i) {
            bool f4 = b >= 0;
            bool f3 = b >= 2 * g;
            put(h + 1, f4 && f3 ? l + c : l);
            if (f4)
                l += c;
            put(h + 2, l);
            put(m - 1, f4 && f3 ? o - c : o);
            m -= 2;
            if (f4)
                o -= c;
            put(m, o);
            h += 2;
            b += f4 ? u : 4 * g;
        }
        if (t > 0) {
            bool f4 = b >= 0;
            bool f3 = f4 && b >= 2 * g;
            if (f3) {
                put(h + 1, l + c);
                if (!shortEnd)
                    put(h + 2, l + c);
                last = o - c;
            } else {
                put(h + 1, l);
                if (!shortEnd)
                    put(h + 2, f4 ? l + c : l);
                last = o;
            }
        }
    } else {
        // Slopes of one half and above: two steps gain 1 when e <= 0, otherwise 2. With a gain of
        // 1, e < v means that the first step stays level. From (0, 0) to (5, 4) e is 1, giving (1,
        // 1), (2, 2), (4, 3) and (3, 2).
        int64_t e = f + 4 * (g - f);
        for (int64_t i = 0; i < n; ++i) {
            bool s = e <= 0;
            put(h + 1, s && e < v ? l : l + c);
            l = s ? l + c : l + 2 * c;
            put(h + 2, l);
            put(m - 1, s && e < v ? o : o - c);
            m -= 2;
            o = s ? o - c : o - 2 * c;
            put(m, o);
            h += 2;
            e += s ? u : 2 * v;
        }
        if (t > 0) {
            bool s = e <= 0;
            if (!s) {
                put(h + 1, l + c);
                if (!shortEnd)
                    put(h + 2, l + 2 * c);
                last = o - c;
            } else if (e < v) {
                put(h + 1, l);
                if (!shortEnd)
                    put(h + 2, l + c);
                last = o;
            } else {
                put(h + 1, l + c);
                if (!shortEnd)
                    put(h + 2, l + c);
                // e is at least v here, so the test holds only when they are equal, the tie where
                // the exact line passes halfway between two pixels.
                last = v >= e ? o : o - c;
            }
        }
    }
    if (t == 3)
        put(m - 1, last);
}
