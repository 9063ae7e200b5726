// The feature list's type icons: a blue variant for a feature of the current coordinate system,
// a black one otherwise. The key colour 0xFFFF lets the list's row show through.
#include <cmath>

#include "IconArt.h"

namespace icongen {
namespace {

// The stored values work out as 0xC418 here and 0x191A for the blue. Neither equals a key colour
// used below, 0xFFFF or 0x7DEF; a drawing colour equal to the key could not be told from the
// background.
const uint16_t kBlack = stored({24, 24, 32});
const uint16_t kBlue = stored({30, 70, 200});

// A line from the lower left to the upper right, two pixels thick.
void drawDiagonal(Canvas& canvas, uint16_t color)
{
    for (int i = 0; i < canvas.w; ++i) {
        // Multiplying before dividing spreads the rounding over the whole width and lands exactly
        // on the corners: on 17 x 16, i = 0 gives row 15, i = 8 gives row 8 and i = 16 gives row
        // 0. The canvas must be at least two pixels wide.
        const int y = canvas.h - 1 - i * (canvas.h - 1) / (canvas.w - 1);
        canvas.set(i, y, color);
        // In the last column this is row -1, which Canvas::set drops.
        canvas.set(i, y - 1, color);
    }
}

// Icon::draw is a plain function pointer taking just the canvas, so the colour is bound by small
// wrappers like these.
void drawLineBlue(Canvas& canvas) { drawDiagonal(canvas, kBlue); }
void drawLineBlack(Canvas& canvas) { drawDiagonal(canvas, kBlack); }

// A horizontal line with the two offset arrows standing on it.
void drawOffsetLine(Canvas& canvas)
{
    const int base = canvas.h - 4;
    for (int x = 0; x < canvas.w; ++x) {
        canvas.set(x, base, kBlack);
        canvas.set(x, base + 1, kBlack);
    }
    // The shafts stand five pixels in from either side, at columns 5 and 17 on the 23-pixel
    // canvas, and end just above the base line.
    for (int x : {5, canvas.w - 6}) {
        for (int y = 4; y < base; ++y)
            canvas.set(x, y, kBlack);
        for (int d = 1; d <= 3; ++d) {
            canvas.set(x - d, 4 + d, kBlack);
            canvas.set(x + d, 4 + d, kBlack);
        }
    }
}

// Fills everything but a one-pixel border of the key colour, so a 6 x 5 canvas holds a 4 x 3
// block.
void drawDot(Canvas& canvas, uint16_t color)
{
    for (int y = 1; y < canvas.h - 1; ++y)
        for (int x = 1; x < canvas.w - 1; ++x)
            canvas.set(x, y, color);
}

// The parameter list sets this apart from the shared drawRing in IconArt.h, which takes a centre
// and a radius.
void drawRing(Canvas& canvas, uint16_t color)
{
    // The radius follows the height alone, so a canvas one pixel wider still shows a true circle.
    // On 22 x 22 the centre is 10.5 and r is 9.5.
    const double cx = (canvas.w - 1) / 2.0, cy = (canvas.h - 1) / 2.0, r = (canvas.h - 3) / 2.0;
    for (int y = 0; y < canvas.h; ++y) {
        for (int x = 0; x < canvas.w; ++x) {
            const double d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            // Comparing squares avoids a root per pixel. With r = 9.5 the band runs from 8.3 to
            // 10.3, which on the middle rows takes columns 1 and 2 and leaves column 0 in the key
            // colour.
            if (d2 <= (r + 0.8) * (r + 0.8) && d2 >= (r - 1.2) * (r - 1.2))
                canvas.set(x, y, color);
        }
    }
}

void drawCircleBlue(Canvas& canvas) { drawRing(canvas, kBlue); }
void drawCircleBlack(Canvas& canvas) { drawRing(canvas, kBlack); }

void drawPointBlue(Canvas& canvas) { drawDot(canvas, kBlue); }
void drawPointBlack(Canvas& canvas) { drawDot(canvas, kBlack); }

// A quarter circle about the lower left corner, two pixels thick.
void drawQuarterArc(Canvas& canvas, uint16_t color)
{
    const double r = canvas.w - 2.0;
    for (int y = 0; y < canvas.h; ++y) {
        for (int x = 0; x < canvas.w; ++x) {
            // The centre lies half a pixel inside the corner, so column 0 and the bottom row give
            // negative offsets and stay in the key colour. On 13 x 14, r is 11 and the arc meets
            // row 12 at columns 11 and 12.
            const double dx = x - 0.5, dy = canvas.h - 1.5 - y;
            const double d2 = dx * dx + dy * dy;
            if (dx >= 0 && dy >= 0 && d2 <= (r + 0.8) * (r + 0.8) && d2 >= (r - 1.2) * (r - 1.2))
                canvas.set(x, y, color);
        }
    }
}

void drawArcBlue(Canvas& canvas) { drawQuarterArc(canvas, kBlue); }
void drawArcBlack(Canvas& canvas) { drawQuarterArc(canvas, kBlack); }

// The outline of an oblong of the canvas's size with half circles at its ends, two pixels thick.
void drawOblong(Canvas& canvas, uint16_t color)
{
    const double top = 0.5, bottom = canvas.h - 1.5, r = (bottom - top) / 2.0, cy = (top + bottom) / 2.0;
    // These are the centres of the two end circles, 9 and 21 on a 31 x 19 canvas with r = 8.5.
    // They keep their order only while the canvas is at least as wide as it is high.
    const double left = r + 0.5, right = canvas.w - 1.5 - r;
    for (int y = 0; y < canvas.h; ++y) {
        for (int x = 0; x < canvas.w; ++x) {
            // Clamping x gives the nearest point on the line between the centres, so one distance
            // formula covers both the straight sides and the round ends. The result d is negative
            // inside the outline.
            const double cx = x < left ? left : x > right ? right : x;
            const double d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - r;
            if (d <= 0.8 && d >= -1.2)
                canvas.set(x, y, color);
        }
    }
}

// A rectangle's outline along the canvas's edges, two pixels thick.
void drawBox(Canvas& canvas, uint16_t color)
{
    for (int y = 0; y < canvas.h; ++y)
        for (int x = 0; x < canvas.w; ++x)
            if (x < 2 || y < 2 || x >= canvas.w - 2 || y >= canvas.h - 2)
                canvas.set(x, y, color);
}

void drawSlotBlue(Canvas& canvas) { drawOblong(canvas, kBlue); }
void drawSlotBlack(Canvas& canvas) { drawOblong(canvas, kBlack); }
void drawRectangleDatum(Canvas& canvas) { drawBox(canvas, kBlue); }
void drawRectanglePlain(Canvas& canvas) { drawBox(canvas, kBlack); }

// Two legs from an apex at the lower left, with the arc between them.
void drawAngle(Canvas& canvas)
{
    const int ax = 1, ay = canvas.h - 2;
    for (int x = ax; x < canvas.w; ++x) {
        canvas.set(x, ay, kBlack);
        canvas.set(x, ay + 1, kBlack);
    }
    for (int i = 0; i < canvas.h - 1; ++i) {
        // The integer divisions run from left to right, so regrouping them would shift pixels. On
        // 25 x 20 the top row has i = 18: 18 * 21 / 19 is 19, two thirds of that is 12, and x is
        // 13.
        const int x = ax + i * (canvas.w - 4) / (canvas.h - 1) * 2 / 3;
        canvas.set(x, ay - i, kBlack);
        canvas.set(x + 1, ay - i, kBlack);
    }
    const double r = canvas.w * 0.5;
    for (int y = 0; y < canvas.h; ++y) {
        for (int x = 0; x < canvas.w; ++x) {
            const double dx = x - ax, dy = ay - y, d = dx * dx + dy * dy;
            // Requiring positive dx and dy keeps the arc off the base line and right of the apex.
            // It is drawn last, so its blue replaces the leg's black where they cross.
            if (dx > 0 && dy > 0 && dy < dx * 2.2 && d <= (r + 0.7) * (r + 0.7) && d >= (r - 0.7) * (r - 0.7))
                canvas.set(x, y, kBlue);
        }
    }
}

// A double-headed dimension arrow between two ticks.
void drawDistance(Canvas& canvas)
{
    const int mid = canvas.h / 2;
    for (int y = 1; y < canvas.h - 1; ++y) {
        canvas.set(0, y, kBlack);
        canvas.set(canvas.w - 1, y, kBlack);
    }
    for (int x = 1; x < canvas.w - 1; ++x)
        canvas.set(x, mid, kBlue);
    // The heads open from the shaft's ends at columns 1 and w - 2. They stay four pixels long at
    // either icon size, while the shaft stretches.
    for (int i = 1; i <= 4; ++i) {
        canvas.set(1 + i, mid - i, kBlue);
        canvas.set(1 + i, mid + i, kBlue);
        canvas.set(canvas.w - 2 - i, mid - i, kBlue);
        canvas.set(canvas.w - 2 - i, mid + i, kBlue);
    }
}

// The selection windows' type icons: plain outlines of each shape, in black.
void drawBox(Canvas& canvas, int left, int top, int right, int bottom, uint16_t color)
{
    // Both corners are inclusive and the outline is one pixel thick, unlike the two-pixel drawBox
    // above that follows the canvas's edges.
    for (int x = left; x <= right; ++x) {
        canvas.set(x, top, color);
        canvas.set(x, bottom, color);
    }
    for (int y = top; y <= bottom; ++y) {
        canvas.set(left, y, color);
        canvas.set(right, y, color);
    }
}

void drawEllipse(Canvas& canvas, double cx, double cy, double rx, double ry, bool upperOnly, uint16_t color)
{
    for (int y = 0; y < canvas.h; ++y) {
        for (int x = 0; x < canvas.w; ++x) {
            const double dx = (x - cx) / rx, dy = (y - cy) / ry, d = dx * dx + dy * dy;
            // In this scaled form d is 1 on the outline and changes by about 2 / radius per pixel,
            // so the band is roughly 0.8 pixels either way across the shorter radius. A flat
            // ellipse therefore gets thicker towards the ends of its long axis. Both radii must be
            // above zero.
            const double band = 1.6 / (rx < ry ? rx : ry);
            if (d <= 1.0 + band && d >= 1.0 - band && (!upperOnly || y <= cy))
                canvas.set(x, y, color);
        }
    }
}

void drawCircleType(Canvas& c)
{
    drawEllipse(c, (c.w - 1) / 2.0, (c.h - 1) / 2.0, c.w / 2.0 - 1, c.h / 2.0 - 1, false, kBlack);
}
// This is the upper half of an ellipse, its top at row 1 and its ends at row h - 4. On 32 x 31 the
// radii are 15 and 26.
void drawArcType(Canvas& c) { drawEllipse(c, (c.w - 1) / 2.0, c.h - 4.0, c.w / 2.0 - 1, c.h - 5.0, true, kBlack); }
void drawSphereType(Canvas& c)
{
    drawCircleType(c);
    // The equator comes second so that its blue lies over the black circle where they meet.
    drawEllipse(c, (c.w - 1) / 2.0, (c.h - 1) / 2.0, c.w / 2.0 - 1, c.h / 8.0, false, kBlue);
}
void drawLineType(Canvas& c) { drawDiagonal(c, kBlack); }
void drawPointType(Canvas& c) { drawDot(c, kBlack); }
void drawRectangleType(Canvas& c) { drawBox(c, 1, 1, c.w - 2, c.h - 2, kBlack); }
void drawSlotType(Canvas& c)
{
    const double r = c.h / 2.0 - 1;
    drawEllipse(c, r + 1, (c.h - 1) / 2.0, r, r, false, kBlack);
    drawEllipse(c, c.w - r - 2, (c.h - 1) / 2.0, r, r, false, kBlack);
}
void drawPlaneType(Canvas& c)
{
    for (int x = 0; x < c.w * 2 / 3; ++x) {
        c.set(x + c.w / 3, 2, kBlack);
        c.set(x, c.h - 3, kBlack);
    }
    for (int i = 0; i < c.h - 4; ++i) {
        // Dividing by h - 5, the last value of i, makes the slant reach the full w / 3 on the
        // bottom row. On 37 x 32 the left side goes from column 12 to 0 and the right from 36 to
        // 24, meeting the two horizontal edges.
        const int dx = (c.w / 3) * i / (c.h - 5);
        c.set(c.w / 3 - dx, 2 + i, kBlack);
        c.set(c.w - 1 - dx, 2 + i, kBlack);
    }
}
void drawCylinderType(Canvas& c)
{
    const double ry = c.h / 8.0;
    drawEllipse(c, (c.w - 1) / 2.0, ry + 1, c.w / 2.0 - 2, ry, false, kBlack);
    drawEllipse(c, (c.w - 1) / 2.0, c.h - ry - 2, c.w / 2.0 - 2, ry, false, kBlack);
    // The sides run between the centre rows of the two ellipses, rows 5 to 26 on 32 x 33, where
    // the ellipses are widest.
    for (int y = int(ry + 1); y < c.h - ry - 2; ++y) {
        c.set(1, y, kBlack);
        c.set(c.w - 2, y, kBlack);
    }
}
void drawConeType(Canvas& c)
{
    const double ry = c.h / 8.0;
    drawEllipse(c, (c.w - 1) / 2.0, c.h - ry - 2, c.w / 2.0 - 2, ry, false, kBlack);
    for (int y = 1; y < c.h - ry - 2; ++y) {
        // On 30 x 32 the offset grows from 0 at row 1 to 13 * 25 / 29 = 11 at row 25, where the
        // sides run into the thick ends of the base ellipse.
        const int dx = (c.w / 2 - 2) * y / (c.h - 3);
        c.set(c.w / 2 - dx, y, kBlack);
        c.set(c.w / 2 + dx, y, kBlack);
    }
}
// A camera picture: a frame and a hill, on the key 0x7DEF of the image icons.
void drawImageType(Canvas& c)
{
    drawBox(c, 1, 1, c.w - 2, c.h - 2, kBlack);
    for (int x = 3; x < c.w - 3; ++x) {
        const int dx = x - c.w / 2;
        // The height falls off linearly from the middle column. On 53 x 36 the peak is row 16 and
        // the feet, at columns 3 and 49, are on row 31, above the frame's bottom edge.
        const int y = c.h - 4 - (c.h / 2 - 2) * (c.w / 2 - (dx < 0 ? -dx : dx)) / (c.w / 2);
        c.set(x, y, kBlue);
    }
}

// The delete step: a cross over a small sheet.
void drawDeleteStep(Canvas& canvas)
{
    for (int y = 2; y < canvas.h - 2; ++y) {
        canvas.set(3, y, kBlack);
        canvas.set(canvas.w - 4, y, kBlack);
    }
    for (int x = 3; x < canvas.w - 3; ++x) {
        canvas.set(x, 2, kBlack);
        canvas.set(x, canvas.h - 3, kBlack);
    }
    // The cross spans the whole canvas and is drawn after the sheet, so it covers the outline
    // where they cross.
    for (int i = 0; i < canvas.w; ++i) {
        const int y = i * (canvas.h - 1) / (canvas.w - 1);
        canvas.set(i, y, kBlue);
        canvas.set(i, canvas.h - 1 - y, kBlue);
    }
}

}  // namespace

void addFeatureIcons(IconTable& icons)
{
    // The art member stays empty because each row has a draw function. Some functions serve two
    // sizes, such as drawAngle at 25 x 20 and 35 x 28, so their shapes must follow the canvas.
    const IconTable own = {
        {"gPointBlueBitmap", 6, 5, 0xFFFF, drawPointBlue, {}},
        {"gPointBlackBitmap", 6, 6, 0xFFFF, drawPointBlack, {}},
        {"gLineBlueBitmap", 16, 16, 0xFFFF, drawLineBlue, {}},
        {"gLineBlackBitmap", 17, 16, 0xFFFF, drawLineBlack, {}},
        {"gOffsetLineBitmap", 23, 31, 0xFFFF, drawOffsetLine, {}},
        {"gCircleBlueBitmap", 22, 22, 0xFFFF, drawCircleBlue, {}},
        {"gCircleBlackBitmap", 23, 22, 0xFFFF, drawCircleBlack, {}},
        {"gArcBlueBitmap", 13, 14, 0xFFFF, drawArcBlue, {}},
        {"gArcBlackBitmap", 13, 14, 0xFFFF, drawArcBlack, {}},
        {"gSlotBlueBitmap", 31, 19, 0xFFFF, drawSlotBlue, {}},
        {"gSlotBlackBitmap", 31, 20, 0xFFFF, drawSlotBlack, {}},
        {"gRectangleDatumBitmap", 32, 20, 0xFFFF, drawRectangleDatum, {}},
        {"gRectangleBitmap", 31, 20, 0xFFFF, drawRectanglePlain, {}},
        {"gAngleBitmap", 25, 20, 0xFFFF, drawAngle, {}},
        {"gDistanceBitmap", 28, 14, 0xFFFF, drawDistance, {}},
        {"gDeleteStepBitmap", 19, 20, 0xFFFF, drawDeleteStep, {}},
        {"gAngleTypeBitmap", 35, 28, 0xFFFF, drawAngle, {}},
        {"gCircleTypeBitmap", 32, 31, 0xFFFF, drawCircleType, {}},
        {"gConeTypeBitmap", 30, 32, 0xFFFF, drawConeType, {}},
        {"gCylinderTypeBitmap", 32, 33, 0xFFFF, drawCylinderType, {}},
        {"gDistanceTypeBitmap", 39, 19, 0xFFFF, drawDistance, {}},
        {"gLineTypeBitmap", 22, 22, 0xFFFF, drawLineType, {}},
        {"gPlaneTypeBitmap", 37, 32, 0xFFFF, drawPlaneType, {}},
        {"gPointTypeBitmap", 9, 8, 0xFFFF, drawPointType, {}},
        {"gSlotTypeBitmap", 44, 27, 0xFFFF, drawSlotType, {}},
        {"gSphereTypeBitmap", 34, 34, 0xFFFF, drawSphereType, {}},
        {"gArcTypeBitmap", 32, 31, 0xFFFF, drawArcType, {}},
        {"gRectangleTypeBitmap", 45, 26, 0xFFFF, drawRectangleType, {}},
        {"gImageTypeBitmap", 53, 36, 0x7DEF, drawImageType, {}},
    };
    icons.insert(icons.end(), own.begin(), own.end());
    addSolidFeatureIcons(icons);
}

}  // namespace icongen
