#pragma once
// What the toolkit reads of the feature model and the part programs, which are built on top of
// it: the status of the latest fit (for the desktop's failure messages) and the views of the
// feature list pane (for the feature and DRO buttons). The feature model installs one
// FeatureLinks object at start-up; until it does, the defaults answer as if the centre pane
// showed the DRO and no program were being edited.
//
// Rows are counted from 0 at the top of the pane; the model adds its own top row.

#include <cstdint>

// Status of the most recent feature fit, written by the features' fit routines (0 = fitted;
// 8 = a minimum or maximum circle over less than 185 degrees).
extern int32_t gLastFitStatus;

class FeatureLinks {
public:
    virtual ~FeatureLinks() = default;

    // The centre pane shows the feature list or the program ("Show FL Event" sets it, "Show DRO
    // Event" clears it).
    virtual bool isFeatureListShown();
    // The pane shows the part program's steps.
    virtual bool isProgramShown();
    // The visible row is the current feature (or the one chosen in the video archive).
    virtual bool isCurrentFeatureRow(int32_t row);
    // A program is being edited.
    virtual bool isProgramEditing();
};

// The links in use; never null. The object is not owned; null puts the defaults back.
FeatureLinks& featureLinks();
void setFeatureLinks(FeatureLinks* links);
