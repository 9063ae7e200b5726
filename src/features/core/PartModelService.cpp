/*
 * Gives other modules access to the global feature list through three interfaces: a walk for the
 * datum, the part model, and the rows of the list pane. The lookups test gFeatureList first, so
 * they answer false or zero while there is no list. Of the three objects, only the part model
 * keeps state: a feature list and two feature handles set aside while another list takes their
 * place. That state must be ended by a restore or a drop. The accessor functions at the end hand
 * out the single instances by reference.
 */
#include "features/core/PartModelService.h"

#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "features/core/PointFeature.h"
#include "geometry/core/MathPoint.h"
#include "posvec/Error.h"
#include "programs/core/ProgramCursor.h"
#include "tolerances/core/TolFeatureView.h"

#include <new>

namespace {

// The index arguments of featureAt and setReferenceFrame are positions in the list, while
// hasFeature and isInDatumSeries take feature ids. The two are not interchangeable.
class FeatureListForDatum final : public DatumFeatureList {
public:
    int32_t featureCount() override { return gFeatureList.isValid() ? gFeatureList->getCount() : 0; }

    // Both outputs are written only once the feature is found, so a false answer leaves the
    // caller's values as they were.
    bool featureAt(int32_t index, int32_t& id, CountPtr<MathFeat>& result) override
    {
        CountPtr<Feature> feature;
        if (!gFeatureList.isValid() || !gFeatureList->getAt(index, feature))
            return false;
        id = feature->getId();
        result = feature->getMathFeat();
        return true;
    }

    bool hasFeature(int32_t id) override
    {
        CountPtr<Feature> feature;
        return gFeatureList.isValid() && gFeatureList->findById(id, feature);
    }

    bool isInDatumSeries(int32_t id) override { return gFeatureList.isValid() && gFeatureList->isInDatumSeries(id); }

    bool setReferenceFrame(int32_t index, const CountPtr<RefFrame>& frame, bool force) override
    {
        CountPtr<Feature> feature;
        return gFeatureList.isValid() && gFeatureList->getAt(index, feature) &&
               feature->setReferenceFrame(frame, force);
    }
};

class PartModelService final : public PartModel {
public:
    void markDatumRelated(int32_t id) override
    {
        if (gFeatureList.isValid())
            gFeatureList->markDatumRelated(id);
    }

    bool writeFeatures(TokenFile& file) override { return gFeatureList.isValid() && gFeatureList->write(file); }
    bool readFeatures(TokenFile& file) override { return gFeatureList.isValid() && gFeatureList->read(file); }

    // The answer is gathered in a local view and copied to out as the last step. An unknown id, or
    // an exception that leaves this method, therefore never hands the caller a half-filled view.
    bool findFeature(int32_t id, TolFeatureView& out) override
    {
        CountPtr<Feature> feature;
        if (!gFeatureList.isValid() || !gFeatureList->findById(id, feature))
            return false;
        TolFeatureView view;
        view.id = feature->getId();
        view.type = feature->getType();
        view.projectionCode = feature->values().getProjectionCode();
        view.pointCount = feature->counts().getPointCount();
        // A cylinder whose axis has no length has no plane across it.
        try {
            view.hasAxisProjection = feature->values().getAxisProjection(view.axisProjection);
        } catch (const Error&) {
            view.hasAxisProjection = false;
        }
        view.label = feature->getLabel();
        view.result = feature->getMathFeat();
        view.points = feature->getProbedPoints();
        out = view;
        return true;
    }

    // A feature that exists but holds no result counts as not found, and out then keeps its old
    // value.
    bool findParentResult(const String& name, CountPtr<MathFeat>& out) override
    {
        CountPtr<Feature> feature;
        if (!gFeatureList.isValid() || !gFeatureList->findByName(name, feature) || !feature.isValid())
            return false;
        CountPtr<MathFeat> result = feature->getMathFeat();
        if (!result.isValid())
            return false;
        out = result;
        return true;
    }

    bool isFeatureListShown() override { return gFeatureList.isValid() && gFeatureList->getDisp(); }
    bool isProgramShown() override { return gFeatureList.isValid() && gFeatureList->getDprog(); }
    bool isCurrentFeatureRow(int32_t row) override { return gFeatureList.isValid() && gFeatureList->isCurrentRow(row); }

    // Numbered by the list, so no name can clash; a full list refuses it with its own box.
    bool addTestPointFeature(double x, double y, double z) override
    {
        if (!gFeatureList.isValid())
            return false;
        CountPtr<Feature> point(new PointFeature);
        CountPtr<MathFeat> result = point->getMathFeat();
        // The cast relies on the PointFeature constructor, which gives each new point a MathPoint
        // as its result.
        static_cast<MathPoint&>(*result).setPos(PosVec(x, y, z));
        result->setProjection(Projection::kXY);
        // The call to add gives no answer that is used here, so a refusal is recognised by the
        // count: if it was 12 before and is still 12 after, the point did not get in and the
        // selection stays where it was.
        const int32_t before = gFeatureList->getCount();
        gFeatureList->add(point);
        if (gFeatureList->getCount() == before)
            return false;
        gFeatureList->selectLast();
        return true;
    }
    void markFeature(int32_t id) override
    {
        CountPtr<Feature> feature;
        if (gFeatureList.isValid() && gFeatureList->findById(id, feature) && feature.isValid())
            feature->setMarked(true);
    }
    // Sets only gLastFeature; the current row of the list is not moved here.
    void selectFeature(int32_t id) override
    {
        CountPtr<Feature> feature;
        if (gFeatureList.isValid() && gFeatureList->findById(id, feature) && feature.isValid())
            gLastFeature = feature;
    }
    void clearPart() override { clearPartFeatures(); }

    // Holds one level only: a second call before a restore drops what was held and keeps the then
    // current list instead. If the new list cannot be allocated, gFeatureList is left empty and
    // the lookups answer false until the restore.
    void setFeaturesAside() override
    {
        dropFeaturesAside();
        mHolding = true;
        mAside = gFeatureList;
        mAsideLast = gLastFeature;
        mAsideMeasured = gMeasuredFeature;
        gFeatureList = new (std::nothrow) FeatureList;
        // The program's features show in the same pane: the new list takes its rows.
        if (gFeatureList.isValid() && mAside.isValid())
            gFeatureList->fitWindow(mAside->getMax());
        gLastFeature = CountPtr<Feature>();
        gMeasuredFeature = CountPtr<Feature>();
    }

    // Without the mHolding test, a restore with nothing set aside would overwrite the three
    // globals with empty handles. The globals are taken back before the drop, because the drop
    // clears the members they are copied from.
    void restoreFeaturesAside() override
    {
        if (!mHolding)
            return;
        gFeatureList = mAside;
        gLastFeature = mAsideLast;
        gMeasuredFeature = mAsideMeasured;
        dropFeaturesAside();
    }

    // Leaves the globals alone, so calling it instead of the restore keeps the list that is
    // current now and gives up the held one.
    void dropFeaturesAside() override
    {
        mHolding = false;
        mAside = CountPtr<FeatureList>();
        mAsideLast = CountPtr<Feature>();
        mAsideMeasured = CountPtr<Feature>();
    }

    void clearConstructionParents() override { gParentCount = 0; }
    bool setCurrentFeatureOffset(const double values[3], int32_t type) override
    {
        if (!gLastFeature.isValid())
            return false;
        gLastFeature->offset().setOffset(values[0], values[1], values[2], type);
        return true;
    }

private:
    // Kept apart from mAside.isValid(), since an empty list handle can be set aside too and must
    // then be restored as empty.
    bool mHolding = false;
    CountPtr<FeatureList> mAside;
    CountPtr<Feature> mAsideLast;
    CountPtr<Feature> mAsideMeasured;
};

// The list pane's rows paint from the feature list and the program cursor's step.
class FeatureListPane final : public ListPaneView {
public:
    bool isListShown() override { return gFeatureList.isValid() && gFeatureList->getDisp(); }
    bool isProgramShown() override { return gFeatureList.isValid() && gFeatureList->getDprog(); }
    bool isCurrentFeatureRow(int32_t row) override { return gFeatureList.isValid() && gFeatureList->isCurrentRow(row); }
    bool isProgramCursorRow(int32_t row) override { return gProgramCursor.isCurrentRow(row); }
};

PartModelService gPartModelService;
FeatureListForDatum gFeatureListForDatum;
FeatureListPane gFeatureListPane;

}  // namespace

// Goes through the part model interface, so each accepted point is also selected as the last of
// the list. The final pass, i = 999, offers the point (999, 1000, 1001).
void addTestPointFeatures()
{
    for (int i = 0; i < 1000; ++i)
        partModelService().addTestPointFeature(double(i), double(i + 1), double(i + 2));
}

PartModel& partModelService() { return gPartModelService; }

DatumFeatureList& datumFeatureListService() { return gFeatureListForDatum; }

ListPaneView& listPaneViewService() { return gFeatureListPane; }
