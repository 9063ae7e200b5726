#pragma once
// The one current coordinate system (gDatum). It keeps the raw counts of X, Y, Z and the
// rotary axis Q as the board last reported them and turns them into DRO values:
//     value(i) = (counts - reference-mark offset - zero offset) * resolution, negated when reversed,
// with a further angle offset for Q. It remembers the datum features that built the current
// frame, which linear axes were zeroed, and the table of user coordinate systems (slot 0 is the
// temporary one). Every change of the coordinate system installs its new frame here.

#include <cstdint>

#include "containers/Array.h"
#include "containers/CountPtr.h"
#include "geometry/core/RefFrame.h"

class MathFeat;
#include "posvec/PosVec.h"
#include "posvec/UnitVec.h"

// |x| < 1e-6; not isNearZero (|x| < 1e-12).
inline bool isNearlyZero(double x) { return x < 1e-6 && x > -1e-6; }

class Datum {
public:
    static constexpr int32_t kAxisCount = 4;  // X, Y, Z, Q
    static constexpr int32_t kUcsSlots = 6;

    Datum();

    void setAxisCount(int32_t axis, double count);
    // The four status values of the board's last count read.
    void setStatusValues(const int32_t status[kAxisCount]);
    int32_t getStatusValue(int32_t axis) const { return isAxis(axis) ? mStatusValues[axis] : 0; }
    void setAxisDirections(int32_t x, int32_t y, int32_t z, int32_t q);
    double getAxisCounts(int32_t axis) const;
    int32_t getAxisDirection(int32_t axis) const;
    // The position of the counts last handed over (the main-loop step's axis motion check hands
    // them over); a read moves nothing.
    void getAxisPosition(PosVec& out) const;
    double getRawQ() const;
    double getQ() const { return getRawQ() + mQOffset; }
    void countsToPosition(PosVec& out, double x, double y, double z) const;
    // False when the counts are only the position itself (no setup settings, a resolution of 0).
    bool positionToCounts(const PosVec& position, double& x, double& y, double& z) const;
    double qToCounts(double angle) const;
    void toAxisDirection(UnitVec& out, double dx, double dy, double dz) const;
    void getMotionDirection(UnitVec& out) const;

    void setReferenceOffset(int32_t axis, double counts);
    bool isAxisReferenced(int32_t axis) const;
    void zeroAxisCounts(int32_t axis);
    void setZeroOffset(int32_t axis, double value);
    void setZeroOffsetCounts(int32_t axis, int32_t counts);
    double getZeroOffset(int32_t axis) const;
    double getQOffset() const { return mQOffset; }
    void setQOffset(double offset) { mQOffset = offset; }

    // Ids whose feature has gone are cleared first.
    void getDatumFeatureIds(int32_t& prim, int32_t& sec, int32_t& zero, int32_t& yZero, int32_t& zZero);
    void setDatumFeatureIds(int32_t prim, int32_t sec, int32_t zero, int32_t yZero, int32_t zZero);
    bool allAxesZeroed() const;
    void setAxesZeroed(bool zeroed);
    void setAxisZeroed(int32_t axis, bool zeroed);
    bool isAxisZeroed(int32_t axis) const;
    bool isAxisAligned(int32_t axis) const;
    // The DRO's skew mark: X, Y or Z of the current frame was aligned by a feature or is tilted;
    // false for other axes and without a current frame.
    bool isAxisSkewed(int32_t axis) const { return axis >= 0 && axis < 3 && isAxisAligned(axis); }
    // The user coordinate system in use; 0, the temporary one, is the default.
    int32_t getCurrentFrameNumber() const { return mCurrentUcs; }

    // What a save or selection of the user coordinate systems did, for the caller to show and
    // record: the slot a save filled and the slot selected (-1: none), the datum series' feature an
    // automatic save's step goes before (0: none, nothing to record), and why it was refused.
    enum class UcsRefusal { None, TableFull, AlreadySaved, NoSuchSystem };
    struct UcsChange {
        bool done = false;
        int32_t savedUcs = -1;
        int32_t saveBefore = 0;
        int32_t selectedUcs = -1;
        UcsRefusal refusal = UcsRefusal::None;
    };

    // The frame made current under the next free id, the datum series moved onto it; false when
    // it could not be held or its automatic save failed, whose outcome goes to autoSave when given.
    // The caller tells the measurement and the panes (the coordinate system's operations,
    // geometry/windows).
    bool installFrame(const CountPtr<RefFrame>& frame, UcsChange* autoSave = nullptr);
    bool advanceFrame();
    void updateDatumSeries(const CountPtr<RefFrame>& frame);

    // Saved user coordinate systems: slot 0 follows the installed frame, slots 1..5 are saved. A
    // selection while the temporary system is current saves it first.
    UcsChange saveUcs();
    UcsChange selectUcs(int32_t index);
    void restartTemporaryUcs();
    // After a frame change: saves the temporary system when features made in it would be lost.
    UcsChange autoSaveUcs();
    void tagFeaturesWithUcs();
    void resetUcs();
    int32_t getCurrentUcs() const { return mCurrentUcs; }
    int32_t getLastUcsIndex() const { return mUcsCount - 1; }
    int32_t getUcsFrameId(int32_t slot) const;
    int32_t getUcsCount() const { return mUcsCount; }

    // What a part program's load resets: the angle offset, the datum features and the user
    // coordinate systems; kept aside so that a refused load puts them back.
    struct PartState {
        double qOffset = 0.0;
        int32_t featureIds[5] = {};
        int32_t ucsFrames[kUcsSlots] = {};
        int32_t currentUcs = 0;
        int32_t ucsCount = 1;
    };
    PartState getPartState() const;
    void setPartState(const PartState& state);

private:
    // value(i) of the formula, for given counts.
    double axisValue(int32_t axis, double counts) const;
    static bool isAxis(int32_t axis) { return axis >= 0 && axis < kAxisCount; }

    Array<double> mAxisCounts;
    int32_t mAxisDirections[kAxisCount] = {0, 0, 0, 0};
    int32_t mStatusValues[kAxisCount] = {0, 0, 0, 0};
    bool mAxisZeroed[3] = {false, false, false};
    int32_t mPrimId = 0;
    int32_t mSecId = 0;
    int32_t mZeroId = 0;
    int32_t mYZeroId = 0;
    int32_t mZZeroId = 0;
    double mRefOffset[kAxisCount] = {0.0, 0.0, 0.0, 0.0};
    double mZeroOffset[kAxisCount] = {0.0, 0.0, 0.0, 0.0};
    bool mReferenced[kAxisCount] = {false, false, false, false};
    double mQOffset = 0.0;
    int32_t mUcsFrames[kUcsSlots] = {0, 0, 0, 0, 0, 0};
    int32_t mCurrentUcs = 0;
    int32_t mUcsCount = 1;
};

extern CountPtr<Datum> gDatum;
