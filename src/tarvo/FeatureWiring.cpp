// The part model's answers to the modules below the features, and the unit the feature classes,
// the tolerances and the feature view ask: each goes straight to the module that owns it.
#include "tarvo/Wiring.h"

#include "archive/FeatureImageArchive.h"
#include "features/core/FeatureClient.h"
#include "features/core/PartModelService.h"
#include "features/view/FeatureViewClient.h"
#include "geometry/core/CoordinateConverter.h"
#include "measure/MeasureService.h"
#include "probes/core/ProbeUse.h"
#include "screens/core/FeatureViewState.h"
#include "screens/core/LivePosition.h"
#include "services/Measure.h"
#include "services/PartModel.h"
#include "services/Video.h"
#include "tolerances/core/TolFeatureView.h"
#include "video/windows/VideoService.h"

namespace {

// Three adapter objects without state of their own turn client calls into calls on the image
// archive, the measure service, the part model, the video service and the coordinate converter.
// The install function registers them together with three services, and the restore function sets
// all six links back to null. One answer is put together here instead of being passed on: the step
// feature's box, which first needs a margin and the part position.
class UnitFeatureClient final : public FeatureClient {
public:
    bool isLocatingReferenceSphere() override { return isLocatingSphere(); }
    bool isQualifyingTip() override { return isProbeCalibrating(); }

    void keepFeatureImage(const CountPtr<Feature>& feature) override { featureImageArchive().keep(feature); }
    bool findImage(int32_t id, CountPtr<FeatureImage>& out) override { return featureImageArchive().find(id, out); }
    bool copyImage(const CountPtr<FeatureImage>& source, CountPtr<FeatureImage>& copy) override
    {
        return featureImageArchive().copy(source, copy);
    }
    bool attachFeatureData(const CountPtr<FeatureImage>& image, const CountPtr<Feature>& feature) override
    {
        return featureImageArchive().attachFeatureData(image, feature);
    }
    bool saveImage(const CountPtr<FeatureImage>& image) override { return featureImageArchive().save(image); }

    // No copy is made here: the feature is handed to the measure service to be recorded as a step.
    void duplicateMeasured(const CountPtr<Feature>& feature) override { measureService().recordMeasureStep(feature); }
};

class UnitTolFeatureFinder final : public TolFeatureFinder {
public:
    bool findFeature(int32_t id, TolFeatureView& out) override { return partModelService().findFeature(id, out); }
};

class UnitFeatureViewClient final : public FeatureViewClient {
public:
    void paintFrame(DeviceContext& dc, const ScrRect& area) override { drawViewFrame(dc, area); }
    bool stepFeatureBox(PosVec& low, PosVec& high, bool& inside) override
    {
        double margin = 0.0;
        // Written as a negated >= so that a NaN margin is refused too; a plain < would let it
        // through. A margin of 0.0000005 is also refused, and low, high and inside are then left
        // as the caller set them.
        if (!videoService().getCurMagOeData(margin) || !(margin >= 0.000001))
            return false;
        PosVec position;
        gCoordinateConverter.getPartPosition(position);
        inside = isInsideProgramFeatureBox(position, margin, low, high);
        // True says only that the margin was usable: a position outside the box also returns true,
        // with inside set to false.
        return true;
    }
};

// These objects have static storage, so the raw pointers registered below do not dangle while the
// program runs.
UnitFeatureClient gFeatureClient;
UnitTolFeatureFinder gTolFeatureFinder;
UnitFeatureViewClient gFeatureViewClient;

}  // namespace

void installFeatureLinks()
{
    setPartModel(&partModelService());
    setDatumFeatureList(&datumFeatureListService());
    setListPaneView(&listPaneViewService());
    setFeatureClient(&gFeatureClient);
    setTolFeatureFinder(&gTolFeatureFinder);
    setFeatureViewClient(&gFeatureViewClient);
}

void restoreFeatureLinks()
{
    // Every link set on installing needs its null here, or its pointer would stay registered after
    // the restore.
    setFeatureViewClient(nullptr);
    setTolFeatureFinder(nullptr);
    setFeatureClient(nullptr);
    setPartModel(nullptr);
    setDatumFeatureList(nullptr);
    setListPaneView(nullptr);
}
