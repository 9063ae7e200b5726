#pragma once
// The panel of one feature in the centre of the main screen: the feature view (or the archived
// picture of an image feature) on the left, the feature's results, information rows, point count,
// coordinate system, projection and how it was built on the right, values lined up on their
// decimal marks. The same panel is printed on a page.

#include "containers/CountPtr.h"
#include "graphicsapi/core/ScrRect.h"

#include <cstdint>

class DeviceContext;
class Feature;
class String;

// The view square of the last panel drawn, for redrawing the view alone.
extern ScrRect gFeatureViewRect;

// A full stop or a degree sign (176) in the text.
bool hasDecimalMark(const String& text);
// The width in the context's font of the text before its first full stop or degree sign.
int32_t integerPartWidth(DeviceContext& dc, const String& text);

// Into the panel rectangle; fail draws the values as failed. While the list shows the program
// the feature becomes the feature of the step at the program cursor. The choice rectangle is
// set where a touch asks to change the construction, fit or recognised type.
void drawFeaturePanel(DeviceContext& dc, const ScrRect& panel, CountPtr<Feature>& feature, bool fail, ScrRect& choice);
// Prints the feature's panel with its label; false (after the "ImagePrintFailure" box) for an
// empty feature or a page that did not print.
bool printFeatureView(const CountPtr<Feature>& feature);
