#pragma once
// Pixel-level algorithms that turn lines, arcs, circles, rounded outlines, ellipses and arrows
// into setPixel calls of a drawing context. They know nothing of layers: the screen and the
// printed page share them. Coordinates are signed here; a point off the target reaches setPixel
// as a huge unsigned value and is refused there.

#include <cstdint>

class DeviceContext;

// 16.16 fixed point (65536 = 1.0) of an angle index; 1024 steps per turn, the low 10 bits count.
void lookupSinCos(uint32_t angleIndex, int32_t& cosOut, int32_t& sinOut);

void plotSwapped(int32_t main, int32_t minor, bool swapped, uint16_t color, DeviceContext& context);

// The one-pixel line of the printed page: max(|dx|, |dy|) + 1 pixels, 8-connected, the same
// from either end.
void drawDoubleStepLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t color, DeviceContext& context);
// The same pixels, each handed to the function instead of a context.
using LinePixelFunction = void (*)(int64_t x, int64_t y, void* user);
void rasterDoubleStepLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, LinePixelFunction plotPixel, void* user);

// Sloped, thick and dashed lines; the far end itself is not plotted. A line of width W is W
// parallel lines at offsets 0, -1, +1, -2, +2, ...; callers pass fullWidth = width. Dashes are
// five pixels on, six off.
void drawThickLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t color, DeviceContext& context,
                   int32_t width, int32_t fullWidth, bool dashed);

// A thick line with a head at (x1, y1) of a tenth of its length, strokes at 22.5 degrees.
void drawArrowLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t color, DeviceContext& context,
                   int32_t width, bool dashed);

// Index k turns the ellipse counter-clockwise on the screen by 2 pi k / 1024.
void drawRotatedEllipse(int32_t a, int32_t b, int32_t cx, int32_t cy, uint32_t angleIndex, uint16_t color,
                        DeviceContext& context);
// A positive angle in radians turns the ellipse clockwise on the screen.
void drawEllipseByAngle(double a, double b, int32_t cx, int32_t cy, double angle, uint16_t color,
                        DeviceContext& context);

// Four quarter circles pulled apart by halfWidth and halfHeight; both 0 give a circle. The
// straight edges between them are not drawn.
void rasterRoundedOutline(int32_t radius, int32_t cx, int32_t cy, uint16_t color, DeviceContext& context,
                          int32_t halfWidth, int32_t halfHeight, bool dashed);

// Quarter 0 upper left, 1 upper right, 2 lower left, 3 lower right. The arc runs from (0, R) to
// (R - 1, 0) around its centre in 4-connected steps, so rounded shapes put left-hand centres at
// left + r - 1 and right-hand ones at right - r + 1.
void drawQuarterArc(int32_t quarter, int32_t radius, int32_t cx, int32_t cy, uint16_t color, DeviceContext& context);
