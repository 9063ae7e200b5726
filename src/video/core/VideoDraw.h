#pragma once
// The overlay over the live camera picture, drawn pixel by pixel into the screen. Drawing is
// incremental: a graphic is removed by drawing it again, with the same geometry, in the erase
// colour, the video key that lets the camera pixel show through. So every rasteriser here must
// plot exactly the same pixel set each time it is called with the same arguments.

#include "geometry/core/OopEngine.h"
#include "geometry/core/ProbedPointList.h"
#include "geometry/core/ProbedPt.h"

#include <cstdint>

// Integer rasterisers over one plot primitive.
class BresenhamBase {
public:
    virtual ~BresenhamBase() = default;
    virtual void plot(int32_t x, int32_t y) = 0;

    void line(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    // Alternates every run pixels between rows y - width / 2 and y + (width + 1) / 2 (columns
    // x + width / 2 and x - (width + 1) / 2), from the smaller end.
    void staggeredHLine(int32_t from, int32_t to, int32_t y, int32_t run, int32_t width);
    void staggeredVLine(int32_t from, int32_t to, int32_t x, int32_t run, int32_t width);
    // The line between two offsets from (cx, cy), mirrored in both axes.
    void mirroredLine(int32_t cx, int32_t cy, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void circle(int32_t cx, int32_t cy, int32_t r);
};

// Screen colour of red, green and blue bytes: RGB565 with its two bytes swapped.
uint16_t videoColor(uint8_t red, uint8_t green, uint8_t blue);

// While one is held, the overlay's pixels are noted rather than drawn; when the outermost one is
// let go each pixel reaches the screen once, in the colour it was drawn in last. The tick redraws
// graphics that overlap (a marker on the crosshair, a ring on its lines): drawn one after the other
// they take each other's pixels and give them back, and a screen changed at every tick passes each
// camera frame whole. Only pure overlay drawing is held: nothing else may draw meanwhile, as the
// pixels noted before would land on it.
class OverlayBatch {
public:
    OverlayBatch();
    ~OverlayBatch();
    OverlayBatch(const OverlayBatch&) = delete;
    OverlayBatch& operator=(const OverlayBatch&) = delete;
};

class VideoDraw : public BresenhamBase {
public:
    enum Colour { kRed, kGreen, kYellow, kBlue, kBlack, kWhite, kGrey, kErase, kColourCount };
    static constexpr uint16_t kEraseColour = 512;

    VideoDraw();

    void plot(int32_t x, int32_t y) override;
    uint16_t colour(Colour which) const { return mColours[which]; }

    // The picture's screen rectangle; the centre moves by the stored screen offset ("drawOX",
    // "drawOY").
    void setArea(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // The last picture column not under a control beside it (the main window's quality bar).
    void setVisibleRight(int32_t right) { mVisibleRight = right < mRight ? right : mRight; }
    // Only here does the overlay draw: inside the picture, off the controls laid over it (the
    // readout on the alpha layer, the tab strip outside the full-screen view).
    bool isVisiblePixel(int32_t x, int32_t y) const;
    // A plus of arms 3 in the colour, pixel by pixel like every other graphic.
    void drawPlus(int32_t x, int32_t y, uint16_t colour);
    void applyDrawOffset();
    void clearDrawOffset();
    // The crosshair centre on the screen, as the crosshair calibration moves it.
    void setCentre(int32_t x, int32_t y);
    // Overlay offsets strictly inside the limits (10 pixels within the picture).
    bool isInsideLimits(double u, double v) const;
    bool isInsideLimitsBy(double u, double v, double margin) const;
    void setSearchRadius(int32_t radius) { mSearchRadius = radius; }
    int32_t searchRadius() const { return mSearchRadius; }
    int32_t centreX() const { return mCx; }
    int32_t centreY() const { return mCy; }
    int32_t baseCentreX() const { return mBaseCx; }
    int32_t baseCentreY() const { return mBaseCy; }
    // The picture's screen edges.
    int32_t left() const { return mLeft; }
    int32_t top() const { return mTop; }
    int32_t right() const { return mRight; }
    int32_t bottom() const { return mBottom; }
    int32_t indicatorX() const { return mIndicatorX; }
    int32_t indicatorY() const { return mIndicatorY; }
    // The crosshair's lower end: the picture's bottom, or 23 pixels above it while three or more
    // features are selected outside the full-screen view (their buttons lie there).
    int32_t bottomLimit() const;
    void setColour(uint16_t colour) { mColour = colour; }

    void drawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour);
    void drawCircle(int32_t cx, int32_t cy, int32_t r, uint16_t colour);
    void drawStaggeredHLine(int32_t from, int32_t to, int32_t y, uint16_t colour);
    void drawStaggeredVLine(int32_t from, int32_t to, int32_t x, uint16_t colour);

    // Tool graphics, by video tool mode.
    void drawStraightCrosshair(uint16_t colour);
    void drawOffsetCrosshair(uint16_t colour);
    void drawEdgeTool(uint16_t colour, uint16_t circleColour);
    void drawEdgeToolFull(uint16_t colour, uint16_t circleColour);
    void drawInnerCross(uint16_t colour);
    void drawMultiEdgeTool(uint16_t colour, uint16_t circleColour);
    void drawMultiEdgeToolFull(uint16_t colour, uint16_t circleColour);
    void drawTeachSquare(uint16_t colour);
    // The automatic-entry switch at the indicator: two rings, and a red X while entry is off.
    void drawAutoEnterSymbol(bool enabled);

    // One horizontal span per row strictly inside the picture's top and bottom.
    void fillTriangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour);
    // Two filled triangles with the apex at (x, y), pointing against the direction (dx, dy).
    void drawArrow(int32_t x, int32_t y, double dx, double dy, double length, uint16_t colour);

    // Markers at overlay offsets (u, v) from the centre, skipped near what covers the picture.
    bool drawEdgeMarker(double u, double v, uint16_t colour);
    void drawTargetCross(double u, double v, uint16_t colourA, uint16_t colourB, int32_t arm);
    void drawCircleAt(double u, double v, uint16_t colour, int32_t radius);

    // The calibrations' guides.
    void drawCircleCalTarget(uint16_t colour);
    void drawLineCalGuideTop(uint16_t colour);
    void drawLineCalGuideBottom(uint16_t colour);
    void drawLineCalGuideLeft(uint16_t colour);
    void drawLineCalGuideRight(uint16_t colour);

    // The screen point of an overlay offset, rounded to nearest, when it lies inside the limits.
    bool markerPoint(double u, double v, int32_t& x, int32_t& y) const;

private:
    void setLimits();
    void gapCrosshair(uint16_t colour);
    void fullCrosshair(uint16_t colour);
    void multiEdgeRings(uint16_t circleColour, bool eraseSecond);

    uint16_t mColour = 0;
    int32_t mLeft = 0, mTop = 0, mRight = 0, mBottom = 0;
    int32_t mVisibleRight = 0;
    int32_t mLimitLeft = 0, mLimitRight = 0, mLimitTop = 0, mLimitBottom = 0;
    int32_t mSearchRadius = 20;
    int32_t mCx = 0, mCy = 0;
    int32_t mBaseCx = 0, mBaseCy = 0;
    int32_t mIndicatorX = 0, mIndicatorY = 0;
    uint16_t mColours[kColourCount];
};

// The active overlay and the main-window and full-window layouts.
extern VideoDraw gVideoDraw;
extern VideoDraw gMainVideoDraw;
extern VideoDraw gFullVideoDraw;

// The laser spot, in pixels: 66 at start-up; int(0.366 / pixel size X), at most 178.
extern int32_t gLaserSpotRadius;
void setLaserSpotRadius();

// The live windows' test: the setup centre closed, the display on, the picture in view mode 0 or
// 3 and no modal window open.
bool overlayPictureShown();
// The same with modal windows allowed: the picture on the screen beside a box.
bool pictureOnScreen();

// Within margin pixels of an open modal window or of a control laid over the picture
// (withModal false: the controls only).
bool isCoveredOverlayPoint(int32_t x, int32_t y, int32_t margin, bool withModal);

// Places the probed-point markers: the coordinate converter runs it over a point list and
// every position that lands inside the picture joins the new marker list.
class EdgeDrawOopEngine : public OopEngine {
public:
    void begin() override;
    bool next(PosVec& point) override;
    void plot(double u, double v) override;
    void draw(ProbedPointList& list);

private:
    ProbedPtIterator mIterator;
    ProbedPt mPoint;
};
extern EdgeDrawOopEngine gEdgeDrawOopEngine;

// The probed-point markers: the points of the measurement under way, else those kept from the
// last finished one; the markers drawn before are erased from their stored screen points.
// Only while the picture is shown; then the dwell indicator.
void redrawPointMarkers();
// The same over the kept points, whatever is shown, without the indicator.
void redrawKeptPointMarkers();
// The screen points of the markers drawn last.
int32_t pointMarkerCount();
bool pointMarkerAt(int32_t index, int32_t& x, int32_t& y);
void keepPointMarkers(const CountPtr<ProbedPointList>& points);
void clearKeptPointMarkers();
int32_t keptPointCount();

// Start-up: the edge drawer and the laser spot's tracking of "MagChangeEvent".
void initVideoOverlay();

// The three overlays back to their start values, with the markers, for tests.
void resetVideoDraw();
