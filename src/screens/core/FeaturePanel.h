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

// Drawn at the baseline y from x in the context's size, but within right: a text that would pass
// it is drawn smaller and, at the smallest size (12 unless told), cut there (which the text checks
// see). Answers the x after the text.
int32_t putWithin(DeviceContext& dc, const String& text, int32_t x, int32_t y, int32_t font, int32_t color,
                  int32_t right, int32_t smallest = 12);

// Into the panel rectangle; fail draws the values as failed. While the list shows the program
// the feature becomes the feature of the step at the program cursor. The choice rectangle is
// set where a touch asks to change the construction, fit or recognised type.
void drawFeaturePanel(DeviceContext& dc, const ScrRect& panel, CountPtr<Feature>& feature, bool fail, ScrRect& choice);
// Prints the feature's panel with its label; false (after the "ImagePrintFailure" box) for an
// empty feature or a page that did not print.
bool printFeatureView(const CountPtr<Feature>& feature);
