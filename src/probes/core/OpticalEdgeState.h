#pragma once
// The optical edge's automatic circle on a CNC machine: four or eight legs out from the centre and
// back, each ended by the edge it crossed; and the crosshair entry at rest. The measurement starts
// the circle from ENTER, the point entry reports each edge, the CNC move-end handling drives it.
//
// Every move target is in counts: the travel and the cross calibration's offsets of the current
// magnification are lengths, turned into counts per axis (divided by the encoder resolution,
// negated on a reversed axis, 0 without a resolution).

#include <cstdint>

class OpticalEdgeState {
public:
    static constexpr int32_t kMaxLegs = 8;

    void startAutoCircle();
    // A CNC move ended normally.
    void continueAutoCircle();
    // A CNC move ended with an error, or the circle is done; nothing while no circle runs.
    void endAutoCircle();
    // An edge point was entered.
    void autoCircleEdgeSeen();
    bool isAutoCircleRunning() const { return mRunning; }

    // The outward move under way or last made (0 the first, in +X), whether it goes outward and
    // whether it has seen its edge; the centre in counts (X, Y, Z, Q).
    int32_t getLegCount() const { return mLegCount; }
    bool isMovingOut() const { return mMovingOut; }
    bool isEdgeFound() const { return mEdgeFound; }
    double getCentre(int32_t axis) const { return axis >= 0 && axis < 4 ? mCentre[axis] : 0.0; }

private:
    // The current magnification's travel, cross offsets and eight-point flag; false without one.
    bool readMagnification();
    void moveTo(double x, double y, double z, double q) const;
    static void setVelocities(const double speed[2]);
    void outwardMoveEnded();
    void returnMoveEnded();
    // The X/Y centre from the measured points: the midpoint of the first two, or the fitted circle's.
    void centreFromPoints(bool fitted);

    int32_t mLegCount = 0;
    int32_t mSavedOeProbe = 3;
    bool mRunning = false;
    bool mMovingOut = false;
    bool mEdgeFound = false;
    double mCentre[4] = {0.0, 0.0, 0.0, 0.0};
    double mAxisSpeed[2] = {0.0, 0.0};
    double mProbeSpeed[2] = {0.0, 0.0};
    double mFastSpeed[2] = {0.0, 0.0};
    double mTravel[2] = {0.0, 0.0};
    double mCrossOffset[2] = {0.0, 0.0};
    bool mEightPoints = false;
};

extern OpticalEdgeState gOpticalEdgeState;

// ENTER may start the circle: a CNC machine with the optical edge, no program running, "OeProbe"
// 0 and a circle being measured.
bool canStartAutoCircle();

// "OeProbe": stored only when it differs, then "Edge / Xhair State Changed" is raised; the program
// run's form stores it and raises the event always. Values outside 0..3 are refused.
void OeSetProbeSelection(int32_t selection);
void OeSetProbeForStep(int32_t selection);
