#pragma once
// The part model (the feature list, the features' datums, creation, views and tolerances), as the modules below the features use it. The features module answers; until the program installs it
// the defaults answer as if nothing were attached and log once "PartModel::<function> not connected".

#include <cstdint>

#include "containers/CountPtr.h"

class MathFeat;
class String;
class TokenFile;
struct TolFeatureView;

class PartModel {
public:
    virtual ~PartModel() = default;

    // Marks the feature, and the parents it was built from, as datum related.
    virtual void markDatumRelated(int32_t id);
    // The record of the features inside a part's "Features" list. The defaults refuse: a part
    // saved or loaded without its features must not pass for saved or loaded.
    virtual bool writeFeatures(TokenFile& file);
    virtual bool readFeatures(TokenFile& file);

    // A feature found by id as a tolerance sees it; false, out untouched, when no feature has it.
    virtual bool findFeature(int32_t id, TolFeatureView& out);
    // The part view's parent lookup: the result of the feature of that name; false when there
    // is none or it has no result.
    virtual bool findParentResult(const String& name, CountPtr<MathFeat>& out);

    // The feature list pane, as the toolkit's list buttons and the axis motion see it: it shows
    // the features or the program ("Show FL Event" sets it, "Show DRO Event" clears it), it shows
    // the program's steps, the visible row (from 0 at the top) is the current feature. The
    // defaults: the pane shows the DRO.
    virtual bool isFeatureListShown();
    virtual bool isProgramShown();
    virtual bool isCurrentFeatureRow(int32_t row);
    // The settings' test data: one point feature at (x, y, z) in XY projection, made the current
    // feature; false when the list refused it (the default: nothing was added).
    virtual bool addTestPointFeature(double x, double y, double z);
    // The part programs' steps and cursor: the feature of that id marked (other marks stay), made
    // the current feature; the list emptied with the measured and the current feature released;
    // no feature marked as a parent of the next construction.
    virtual void markFeature(int32_t id);
    virtual void selectFeature(int32_t id);
    virtual void clearPart();
    // A part program's load: the features, with the measured and the current one, set aside for
    // an empty list; then either put back as they were or let go. The defaults hold nothing.
    virtual void setFeaturesAside();
    virtual void restoreFeaturesAside();
    virtual void dropFeaturesAside();
    virtual void clearConstructionParents();
    // The offset window's vector and its type stored on the current feature; false when there
    // is none.
    virtual bool setCurrentFeatureOffset(const double values[3], int32_t type);
};

// The part model in use; never null. The object is not owned; null puts the defaults back.
PartModel& partModel();
void setPartModel(PartModel* partModel);
