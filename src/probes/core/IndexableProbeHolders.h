#pragma once
// Indexable probe heads: the stylus tilts to angle A and turns to angle B in fixed steps, and each
// A/B position is one tip of the holder, tagged by its two angles and made the first time the
// operator steps to it. From the stack length and stylus offset, turned by a head frame that five
// qualified reference positions give, the holder predicts where each position's tip lies and so
// tells from one touch on the top of the qualification sphere which position the head was turned
// to. Angles are radians.

#include "geometry/core/RefFrame.h"
#include "posvec/Vec3.h"
#include "probes/core/ProbeHolder.h"

// The offset of the tip at (a, b) from the A0/B0 tip, in head axes (Z along the B axis, X from the
// A90/B-90 position towards A90/B90), for stack length l and stylus offset s.
void indexedTipOffset(double a, double b, double l, double s, Vec3& out);

class MH8ProbeHolder : public ProbeHolder {
public:
    // The stylus offset of a head whose frame is not established yet.
    static constexpr double kInitialStylusOffset = 5.7;

    MH8ProbeHolder();
    void getTypeName(String& out) override { out = "MH8ProbeHolder"; }

    virtual double getAStep() const { return 0.261799387799196; }
    virtual double getAMin() const { return 0.0; }
    virtual double getAMax() const { return 1.570796326794897; }
    virtual double getBStep() const { return 0.261799387799196; }
    virtual double getBMin() const { return -3.141592653589793; }
    virtual double getBMax() const { return 3.141592653589793; }
    virtual int32_t getAngleDecimals() const { return 0; }

    // The heading, the four arrows, the head picture and the current A and B, on page 0.
    void drawSelector(DeviceContext& context, int16_t x, int16_t y, int32_t, int32_t page) override;
    // An arrow steps its angle within the model's range; every touch on page 0 is taken.
    bool touchSelector(const ScrPoint& point, int32_t, int32_t page) override;
    void createDefaultTips() override;
    void drawTipLabel(DeviceContext& context, int32_t x, int32_t y) override;
    // The position whose predicted tip touched the top of the sphere.
    void selectTipFromPoint(const ProbedPt& point) override;

    // "ProbeTipA%sB%s" with both angles in degrees, the model's decimals and the degree sign.
    String formTag(double a, double b) const;
    int32_t getHeadModel() const { return mHeadModel; }
    bool isHeadFrameEstablished() const { return mHeadFrameSet; }
    const RefFrame& headFrame() const { return mHeadFrame; }
    double getStylusOffset() const { return mStylusOffset; }

protected:
    void beginTipLoad() override;
    void tipLoaded(const ProbeTip& tip, int32_t storedCount) override;

    // The listed tip of that position, or a new unqualified one (not listed).
    CountPtr<ProbeTip> tipAt(double a, double b) const;
    String formatAngle(double angle) const;

    int32_t mHeadModel = 0;
    RefFrame mHeadFrame;
    double mStylusOffset = kInitialStylusOffset;

private:
    // The five reference positions of a load: A0/B0, A90/B0, A90/B90, A90/B180, A90/B-90.
    enum Slot { kA0B0, kA90B0, kA90B90, kA90B180, kA90BMinus90, kSlots };
    void establishHeadFrame();

    PosVec mSlots[kSlots];
    bool mSlotFilled[kSlots] = {};
    bool mHeadFrameSet = false;
};

class MH20IProbeHolder : public MH8ProbeHolder {
public:
    MH20IProbeHolder();
    void getTypeName(String& out) override { out = "MH20IProbeHolder"; }
};

// Finer steps and a wider A range; never chooses its position from the sphere.
class MIHProbeHolder : public MH8ProbeHolder {
public:
    MIHProbeHolder();
    void getTypeName(String& out) override { out = "MIHProbeHolder"; }
    double getAStep() const override { return 0.13089969389957473; }
    double getAMax() const override { return 1.8325957145940464; }
    double getBStep() const override { return 0.13089969389957473; }
    int32_t getAngleDecimals() const override { return 1; }
    bool handleProbePoint(const ProbedPt&) override { return false; }
};
