#pragma once
// The feature classes' client as the test programs answer it: each call goes on through the
// service interface of the module that answers it in the unit (the probes, the archive, the
// measurement), so that the shared fakes a test installs see what the classes ask. The unit's
// wiring answers the same calls straight from those modules (src/tarvo/FeatureWiring.cpp).

#include "features/core/FeatureClient.h"
#include "services/Archive.h"
#include "services/Measure.h"
#include "services/Probes.h"

class FeatureClientThroughServices final : public FeatureClient {
public:
    bool isLocatingReferenceSphere() override { return probes().isLocatingSphere(); }
    bool isQualifyingTip() override { return probes().isCalibrating(); }

    void keepFeatureImage(const CountPtr<Feature>& feature) override { archive().archiveFeatureImage(feature); }
    bool findImage(int32_t id, CountPtr<FeatureImage>& out) override { return archive().findImage(id, out); }
    bool copyImage(const CountPtr<FeatureImage>& source, CountPtr<FeatureImage>& copy) override
    {
        return archive().copyImage(source, copy);
    }
    bool attachFeatureData(const CountPtr<FeatureImage>& image, const CountPtr<Feature>& feature) override
    {
        return archive().attachFeatureData(image, feature);
    }
    bool saveImage(const CountPtr<FeatureImage>& image) override { return archive().saveImage(image); }

    void duplicateMeasured(const CountPtr<Feature>& feature) override { measure().recordMeasureStep(feature); }
};
