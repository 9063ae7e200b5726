#pragma once
// The feature view: how each feature class is drawn into the feature view of the main screen (the
// part view's square, its live redraw while a program guides the operator, the view the operator
// turns). The feature model knows nothing of drawing; each class's drawing lives here, looked up
// by the feature's class (a class derived from a drawn one draws as that one; a class without a
// drawing, such as a feature not yet classified or a camera image, draws nothing).

#include <cstdint>
#include <typeindex>

class DeviceContext;
class Draw;
class Feature;
class MathFeat;
class ScrRect;
class Vec3;

// Into the feature view; the direction may be null, live is the program guidance's redraw.
void drawFeatureView(Feature& feature, DeviceContext& dc, const ScrRect& area, const Vec3* direction, bool live);

// The drawing of one class.
using FeatureDrawing = void (*)(Feature& feature, DeviceContext& dc, const ScrRect& area, const Vec3* direction,
                                bool live);

// A drawing of its own for the features of exactly one class while it lives, then what was there
// before: tests count or replace a class's drawing through it.
class ScopedFeatureDrawing {
public:
    ScopedFeatureDrawing(std::type_index type, FeatureDrawing drawing);
    ~ScopedFeatureDrawing();
    ScopedFeatureDrawing(const ScopedFeatureDrawing&) = delete;
    ScopedFeatureDrawing& operator=(const ScopedFeatureDrawing&) = delete;

private:
    friend void drawFeatureView(Feature&, DeviceContext&, const ScrRect&, const Vec3*, bool);
    std::type_index mType;
    FeatureDrawing mDrawing;
    ScopedFeatureDrawing* mOuter;
};

namespace featureView {

// The shape of a class in the view, from the result in the drawing frame.
using Outline = void (*)(const MathFeat& result, Draw& drawer);
// As Outline, told whether the drawing is the live one.
using LiveOutline = void (*)(const MathFeat& result, Draw& drawer, bool live);
// Classes without a deviation plot stamp their points alone, with the extreme points marked or
// with none (the live drawing always stamps them alone, unmarked).
enum class Stamps : int32_t { kDeviations, kExtremes, kUnmarked };

// The common drawing of a class: the view frame, the drawing frame, the view direction (the
// given one, the part view's own, else the class's), the parents or else the stamps, the outline
// and, live, the guidance marker; then the part view is rendered. Points are stamped only when
// the list holds at least fewestStamped of them; skipFirst passes over the first three.
void drawClassView(Feature& feature, DeviceContext& dc, const ScrRect& area, const Vec3* direction, bool live,
                   const Vec3& defaultDirection, Outline outline, int32_t fewestStamped = 0,
                   LiveOutline liveOutline = nullptr, bool skipFirst = false, Stamps stamps = Stamps::kDeviations);

// The live drawing's guidance: the vector from the part position to the next point's target, and
// the step's feature box unless the optical edge probes.
void drawMarker(Feature& feature);
// The step's feature box around the crosshair's margin: green when the position is inside it,
// else dashed red; nothing without an edge margin.
void drawStepFeatureBox();
// The outlines of the result's parents still in the list; false when it has none.
bool drawParents(Feature& feature);

}  // namespace featureView
