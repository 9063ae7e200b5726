#pragma once
// What a feature's drawing asks of the modules above the feature model: the machine position, the
// edge box of the running program step and the frame of the feature view (main screens). The
// defaults answer as if no machine or program were there and paint the frame as a plain box; in the
// running program the first call of each logs "FeatureViewLinks::<function> not connected".

class DeviceContext;
class PosVec;
class ScrRect;

class FeatureViewLinks {
public:
    virtual ~FeatureViewLinks() = default;
    // The machine position in part coordinates; false without one.
    virtual bool getCurrentPosition(PosVec& out);
    // The XY box of the current program step's feature grown by the margin (corners low and
    // high, high carrying the height); true when the machine position is strictly inside it.
    virtual bool isInsideProgramFeatureBox(double margin, PosVec& low, PosVec& high);
    virtual void paintFeatureViewFrame(DeviceContext& dc, const ScrRect& area);
};

// The links in use; never null. The object is not owned; null puts the defaults back.
FeatureViewLinks& featureViewLinks();
void setFeatureViewLinks(FeatureViewLinks* links);
