#pragma once
// The feature view's viewing direction and its rotation by touch: eight fixed directions chosen by
// the handles around the frame, and free turning by dragging inside it with detents at every
// quarter turn about the vertical axis. Each feature class's drawing (drawFeatureView) first draws
// the frame and its handles through drawViewFrame.
//
// Angles: the polar angle from +Z, the azimuth from +X towards +Y, in radians; the direction is
// (sin polar cos azimuth, sin polar sin azimuth, cos polar).

#include "containers/CountPtr.h"
#include "graphicsapi/core/Forward.h"
#include "graphicsapi/core/ScrRect.h"

#include <cstdint>

class Feature;
class Vec3;

class FeatureViewState {
public:
    static constexpr int32_t kPresetCount = 8;
    // The preset index of a direction that is none of the presets.
    static constexpr int32_t kNoPreset = 8;
    static constexpr int32_t kHandleReach = 25;

    FeatureViewState();

    // Polar clamped to [pi/2, pi], azimuth wrapped into [0, 2 pi); finds the preset exactly.
    void setViewAngles(double polar, double azimuth);
    // Stores the vector as it is (no clamping); the preset becomes none.
    void setViewDirection(const Vec3& direction);
    // Applies the preset, leaves rotation mode and draws the selected feature with it.
    void selectPreset(int32_t preset);
    // A new feature takes its direction from its projection; the same feature keeps the turned one.
    bool drawFeature(DeviceContext& dc, const ScrRect& area, const CountPtr<Feature>& feature, bool live);
    bool isRotating() const { return mRotating; }
    void endRotation() { mRotating = false; }
    bool touchPress(const ScrPoint& point);
    bool touchMove(const ScrPoint& point);
    void drawFrame(DeviceContext& dc);
    bool hitPresetHandle(int32_t x, int32_t y, int32_t reach);

    int32_t getCurrentPreset() const { return mCurrentPreset; }
    double getPolar() const { return mPolar; }
    double getAzimuth() const { return mAzimuth; }
    // The viewing direction (x, y, z).
    void getDirection(double& x, double& y, double& z) const;
    const ScrRect& getFrameRect() const { return mFrame; }
    bool isSnapHeld() const { return mSnapHold; }

private:
    // Turns the azimuth onto a quarter turn that the step would cross; true when one caught it.
    bool snapAzimuth(double& azimuth, double step) const;
    void applyPreset(int32_t preset);
    void redrawHeld();

    int32_t mCurrentPreset = 1;
    double mPresets[kPresetCount][2] = {};
    ScrRect mFrame;
    CountPtr<Feature> mHeld;
    double mPolar = 0.0;
    double mAzimuth = 0.0;
    double mDirX = 0.0;
    double mDirY = 0.0;
    double mDirZ = 0.0;
    bool mRotating = false;
    int32_t mLastX = 0;
    int32_t mLastY = 0;
    double mRateX = 0.0;
    double mRateY = 0.0;
    bool mSnapHold = false;
    ScrRect mSnapBox;
};

extern FeatureViewState gFeatureViewState;

// What every feature's drawing calls first: the frame of the feature view and its handles, drawn
// in the frame rectangle of the view (the rectangle given is not used).
void drawViewFrame(DeviceContext& dc, const ScrRect& area);
