/*
 * Builds short texts from a feature's type, flags, counts and result, mostly by choosing a text
 * key. The count label and the count text belong together: both give points precedence over parent
 * features, so the number shown fits its label.
 */
#include "features/core/FeatureRows.h"

#include "features/core/Feature.h"
#include "features/core/FeatureClassSupport.h"
#include "features/core/FeatureFactory.h"
#include "features/core/FeatureList.h"
#include "geometry/core/FeatureTypes.h"
#include "string/QuickString.h"

namespace featureRows {

String getPrintedLabel(Feature& feature)
{
    String label = feature.getPrintedTypeText();
    label.append(" ");
    label.append(feature.getName());
    return label;
}

QuickString getProbeAllPrompt(const Feature& feature)
{
    using namespace featureType;
    const int32_t type = feature.getType();
    // The leg count is taken from the feature being measured, not from the one passed in: once it
    // is nonzero, the prompt is for the second leg.
    if (type == kAngle)
        return gMeasuredFeature.isValid() && gMeasuredFeature->getLegCount() != 0 ? "ProbeAngles2" : "ProbeAngles1";
    // Asked before the registration table, which is looked up by type alone and cannot tell a
    // height point from another point.
    if (type == kPoint && feature.flags().isHeightFeature())
        return "ProbeHeightPoints";
    const FeatureTypeRegistration* registration = featureTypeRegistration(type);
    return registration != nullptr ? registration->probeAllKey : "ProbeMagics";
}

String getCountLabel(const Feature& feature)
{
    const int32_t points = feature.counts().getPointCount();
    if (points == 0 && feature.counts().getFeatureCount() == 0)
        return featureClass::text("Created");
    return featureClass::text(points != 0 ? "NumPts" : "NumFeatures");
}

String getCountText(Feature& feature)
{
    String text;
    const int32_t read = feature.counts().getPointCount();
    const int32_t feats = feature.counts().getFeatureCount();
    if (read <= 0 && feats <= 0)
        return text;
    if (read != 0) {
        const CountPtr<MathFeat> result = feature.getMathFeat();
        // Points were read but there is no result to say how many were kept, so the text stays
        // empty.
        if (!result.isValid())
            return text;
        const int32_t kept = result->getPointCount();
        text.append(int(kept));
        if (kept != read) {
            // "7 of 9": the unit's words round the points read.
            String of = featureClass::text("OfNeeded");
            // The number read replaces the # in the unit's words, so each language can place it
            // where it belongs.
            String total;
            total.append(int(read));
            of.strReplace('#', total);
            text.append(" ");
            text.append(of);
        }
        return text;
    }
    return text.append(int(feats));
}

}  // namespace featureRows
