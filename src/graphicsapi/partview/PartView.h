#pragma once
// The part view: a measured feature drawn as a wire outline in a rectangle of a screen pane.
//
// Words used here:
// - view direction d: the direction the part is looked along; the view plane is across it, with
//   its horizontal axis u and vertical axis v (Draw). Geometry is projected orthographically: a
//   point further along u lies further left on the screen, one further along v higher up.
// - view-plane coordinates: (x, y) of a projected point, in the length unit of the geometry.
// - primitive: one queued two-dimensional shape (dot, line, ellipse, stroke ...) in view-plane
//   coordinates. A drawing first queues every shape while it tracks their bounding box
//   (gViewBounds), then scales that box to fit the rectangle, keeping the aspect ratio, and
//   rasterises the queue through the drawer. Shapes that must not change the scale (point stamps,
//   deviation lines, arrow barbs) are queued without touching the bounds.
//
// Every drawing is the same sequence: setViewDirection, any number of add... calls (here and in
// ViewShapes.h, ParentOutlines.h, FStamp.h), renderPartView.

#include "containers/Queue.h"
#include "graphicsapi/core/ScrRect.h"
#include "graphicsapi/partview/Draw.h"
#include "posvec/Data3.h"

#include <cstdint>

// Screen colours of the part view.
constexpr uint16_t kViewBackground = 0x1CE7;  // light grey
constexpr uint16_t kViewBlack = 0x0000;
constexpr uint16_t kViewBlue = 0x1F00;
constexpr uint16_t kViewRed = 0x00F8;
constexpr uint16_t kViewGreen = 0xE007;
constexpr uint16_t kViewDarkGrey = 0x0C63;
constexpr uint16_t kViewLightYellow = 0xF1FF;
constexpr uint16_t kViewMidGrey = 0xD39C;

// Type codes of the queued shapes and the meaning of their data.
enum ViewPrimitiveType : uint8_t {
    kViewDot = 1,          // 0, 1: centre; filled, radius 4 pixels
    kViewLine = 2,         // 0, 1: start; 2, 3: end
    kViewCross = 5,        // 0, 1: centre
    kViewEllipse = 6,      // 0: semi-axis a; 1: semi-axis b; 2: rotation of a (radians); 3, 4: centre
    kViewStamp = 7,        // a line, 0-1 to 2-3, with a filled dot of radius 2 pixels at its end
    kViewDashedBarb = 9,   // 0, 1: start; 2, 3: the point it heads for; 4 to 15 pixels long
    kViewBarb = 10,        // the same, solid
    kViewDashedLine = 11,  // 0, 1: start; 2, 3: end
};

struct DrawPrimitive {
    uint8_t type = 0;
    uint16_t color = 0;
    double data[8] = {};
};

struct ViewBounds {
    bool valid = false;
    double minX = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    double minY = 0.0;
};

extern Queue<DrawPrimitive> gDrawPrimitives;
extern ViewBounds gViewBounds;

// Normalises the direction in place ((1, 0, 0) when it is 1e-12 long or shorter), stores the
// rectangle and the basis in the drawer, empties the queue and invalidates the bounds.
void setViewDirection(Draw& drawer, Data3& direction, int32_t left, int32_t top, int32_t width, int32_t height);
// The start of a feature's view: the drawing rectangle is the pane inset by FsDraw::kViewMargin
// on every side.
void startFeatureView(Draw& drawer, const ScrRect& pane, Data3& direction);
// out: the view-plane x and y of the point; unless skipBounds, the point extends the bounds.
void projectToView(const Data3& point, const Draw& drawer, double out[2], bool skipBounds);
void extendViewBounds(double x, double y);
void queueViewPrimitive(uint8_t type, uint16_t color, const double* data, int32_t count);

// padded: the four points one unit left, right, above and below also extend the bounds, so that
// a lone point is drawn at a sensible scale.
void addViewPoint(const Data3& point, uint16_t color, Draw& drawer, bool padded);
void addViewLine(const Data3& from, const Data3& to, uint16_t color, Draw& drawer);
void addDashedViewLine(const Data3& from, const Data3& to, uint16_t color, Draw& drawer);

// Erases the previous drawing and draws the queue. The queue stays, so a second call draws the
// same picture again. Bounds that are not valid (nothing but stamps queued) give no scale and
// nothing is drawn.
void renderPartView(Draw& drawer);

// |u1 . u2| / (|u1| |u2|); throws the text "calcRatio" (char*) when |u1| |u2| is below 1e-12.
double calcRatio(const Data3& u1, const Data3& u2);
