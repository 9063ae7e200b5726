#pragma once
// The drawing interface the rest of the program calls: free functions on a drawing context. The
// thin ones forward to a context operation; the others build the look of the panel (flat,
// shaded, rounded, sunken and tab-shaped panels, the gradient button) and put text into boxes
// with justification, margins and shrink-to-fit. Everything goes through the context's virtual
// operations, so a printed page draws the same shapes as the screen.
//
// Words used here: a border of width w with corner radius r is drawn as n concentric rings
// (ring 0 outermost), n = w except that a thin border (w <= 3) with a radius of 8 or more takes
// four rings so that its corners look round. Rectangles are left, right, top, bottom, inclusive.

#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/TextLayout.h"

#include <cstdint>

class String;

// Forwarders to the context.
void getScreenSize(DeviceContext& context, uint32_t& width, uint32_t& height, uint32_t& bytesPerPixel);
uint16_t getPixel(DeviceContext& context, uint32_t x, uint32_t y);
bool setPixel(DeviceContext& context, uint32_t x, uint32_t y, uint16_t color);
bool drawLine(DeviceContext& context, uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1, uint16_t color);
bool fillTriangle(DeviceContext& context, TrianglePoint p0, TrianglePoint p1, TrianglePoint p2, uint16_t color);
bool clearScreen(DeviceContext& context, uint16_t color);
bool fillRect(DeviceContext& context, uint32_t left, uint32_t right, uint32_t top, uint32_t bottom, uint16_t color);
bool fillRectKeyed(DeviceContext& context, uint32_t left, uint32_t right, uint32_t top, uint32_t bottom, uint16_t color,
                   uint16_t key, int32_t keyMode);
bool drawBitmap(DeviceContext& context, ScrBitmap* bitmap, uint32_t x, uint32_t y, bool centred, bool transparent,
                uint16_t padColor, bool noCache);
bool readRect(DeviceContext& context, uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1, uint16_t* buffer,
              uint32_t length);
bool writeRect(DeviceContext& context, uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1, const uint16_t* buffer,
               uint32_t length);
void drawEllipse(DeviceContext& context, double a, double b, int32_t cx, int32_t cy, double angle, uint16_t color);
void drawRoundedOutline(DeviceContext& context, int32_t radius, int32_t cx, int32_t cy, uint16_t color,
                        int32_t halfWidth, int32_t halfHeight, int32_t style);

// Text through gFontManager with the context's font and size. Without a font manager nothing is
// measured or drawn.
void dumpFontStatistics();
void getTextExtent(DeviceContext& context, const String& text, TextExtent& extent);
void getFontMetrics(DeviceContext& context, FontMetrics& metrics);
void drawChar(DeviceContext& context, uint32_t character, int32_t& x, int32_t& y, bool underline);
int32_t drawString(DeviceContext& context, const String& text, int32_t& x, int32_t& y);
int32_t drawTextLine(DeviceContext& context, const String& text, int32_t left, int32_t right, int32_t top,
                     int32_t bottom, bool centreVertically, bool measureOnly);
int32_t drawTextUpdate(DeviceContext& context, const String& newText, const String& oldText, int32_t x, int32_t y,
                       int32_t digitWidth);

// Shapes.
void drawFrame(DeviceContext& context, int32_t left, int32_t right, int32_t top, int32_t bottom, uint16_t color,
               bool tabbed, int32_t cut, uint16_t fillColor, int32_t count, int32_t style);
void drawShadedBox(DeviceContext& context, int32_t left, int32_t right, int32_t top, int32_t bottom, uint16_t edgeColor,
                   uint16_t fillColor, int32_t count, int32_t style);
void drawNestedOutline(DeviceContext& context, int32_t left, int32_t right, int32_t top, int32_t bottom, uint16_t color,
                       int32_t count, int32_t style);
void drawRoundedPanel(DeviceContext& context, int32_t left, int32_t right, int32_t top, int32_t bottom, int32_t scheme,
                      int32_t width, int32_t radius);
void drawRoundedBox(DeviceContext& context, int32_t left, int32_t right, int32_t top, int32_t bottom,
                    uint16_t borderColor, uint16_t fillColor, bool roundRight, bool roundLeft, int32_t width,
                    int32_t radius);
// Sunken: shaded on the top and left edges, dark on the right and bottom.
void drawDeepPanel(DeviceContext& context, int32_t left, int32_t right, int32_t top, int32_t bottom, int32_t scheme,
                   int32_t width, int32_t radius);
// The sunken panel open on its right side.
void drawThreeSidedDeepPanel(DeviceContext& context, int32_t left, int32_t right, int32_t top, int32_t bottom,
                             int32_t scheme, int32_t width, int32_t radius);
// Borders on the left and bottom only, with a rounded lower-left corner.
void drawCornerPanel(DeviceContext& context, int32_t left, int32_t right, int32_t top, int32_t bottom, int32_t scheme,
                     int32_t width, int32_t radius);
void drawCornerBox(DeviceContext& context, int32_t left, int32_t right, int32_t top, int32_t bottom, uint16_t fillColor,
                   uint16_t borderColor, int32_t width, int32_t radius);
// A rounded frame with a small triangle pointing down under its right part.
void drawDimpleFrame(DeviceContext& context, int32_t left, int32_t right, int32_t top, int32_t bottom, uint16_t color);
void drawTabShape(DeviceContext& context, int32_t left, int32_t right, int32_t top, int32_t bottom, uint16_t fillColor,
                  bool selected, uint16_t edgeColor);
// A rounded button whose white inside becomes a vertical gradient of the scheme, with the text
// centred in it in textScheme (the next scheme when both are equal).
void drawGradientButton(DeviceContext& context, const String& text, int32_t left, int32_t right, int32_t top,
                        int32_t bottom, int32_t scheme, bool roundRight, bool roundLeft, int32_t textScheme,
                        int32_t radius);
bool isInsideInset(int32_t x, int32_t y, int32_t left, int32_t right, int32_t top, int32_t bottom, int32_t margin);

// Text in a box.
// The first line that fits; with fit, the font size is lowered (down to 1) until the whole text
// fits the box less the margins. Answers the characters drawn.
int32_t drawText(DeviceContext& context, const String& text, int32_t left, int32_t right, int32_t top, int32_t bottom,
                 bool centreVertically, bool fit, int32_t underlineCount);
// One line drawn at the context's size, or smaller down to smallest where the text needs it; a
// text that does not fit even then is drawn at smallest and cut (and reported so).
int32_t drawShrinkingText(DeviceContext& context, const String& text, int32_t left, int32_t right, int32_t top,
                          int32_t bottom, int32_t smallest);
// Lines one under the other at the font's line spacing; answers the characters placed or a
// negative answer of the font layer.
int32_t drawMultilineText(DeviceContext& context, const String& text, int32_t left, int32_t right, int32_t top,
                          int32_t bottom, bool measureOnly, int32_t underlineCount);
// The largest size from the context's down to 1 at which the whole text fits; size tells it.
// Answers the characters drawn, or -1.
int32_t drawScaledMultilineText(DeviceContext& context, const String& text, int32_t left, int32_t right, int32_t top,
                                int32_t bottom, int32_t& size);
