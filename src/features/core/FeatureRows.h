#pragma once
// The texts the feature list and the prompts show for a feature that are the same for every class:
// the printed label, the prompt to probe all features of its type, and how many points or parent
// features it came from.

#include "string/QuickString.h"
#include "string/String.h"

class Feature;

namespace featureRows {

// The printed type text, one blank, the name.
String getPrintedLabel(Feature& feature);
// The text key asking to probe every feature of the type (a height point, an angle's second leg
// have their own).
QuickString getProbeAllPrompt(const Feature& feature);
// "Created" for a typed-in feature, else the label of its points or its parent features.
String getCountLabel(const Feature& feature);
// The points the result kept, "<kept> of <read>" when it dropped some, or the parent count;
// empty for a typed-in feature.
String getCountText(Feature& feature);

}  // namespace featureRows
