#pragma once
// The centre pane beside the feature list in the feature and tolerance views (window id 1005): the
// panel of the selected feature in the feature view, and the edit window of its current
// tolerance in the tolerance view. The pane and its windows live as long as the main window; only
// their membership in the child list changes.

#include "containers/Array.h"
#include "containers/CountPtr.h"
#include "graphicsapi/ScrRect.h"
#include "ui/Window.h"

#include <cstdint>

class Tol;

// The tolerance last put up in the pane (empty when none): asking again for the same one
// changes nothing.
extern CountPtr<Tol> gShownTolerance;

class MainFLCenterWindow : public Window {
public:
    // The edit windows in the order the pane keeps them.
    enum ToleranceWindow : int32_t {
        kBiDir2,
        kBiDir2WithSize,
        kBiDir3,
        kBiDir4,
        kRfs,
        kRfsWithSize,
        kMmc,
        kLmc,
        kForm,
        kConcentricity,
        kRunout,
        kParallelism,
        kCoplanarity,
        kPerpendicularity,
        kStraightness,
        kFlatness,
        kCylindricity,
        kAngle,
        kLineAngle,
        kConeAngle,
        kBiDir3Distance,
        kBiDir4Distance,
        kToleranceWindowCount,
    };

    MainFLCenterWindow();
    ~MainFLCenterWindow() override;

    // Puts up the window of the tolerance (none: takes every one down); focus: its first field.
    void showToleranceWindow(const CountPtr<Tol>& tolerance, bool focus);
    // Empties gShownTolerance and takes the tolerance windows down.
    void hideToleranceWindows();

    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    bool touchMove(const ScrPoint& point, int32_t touchFlag) override;
    void touchRelease(const ScrPoint& point) override;

    CountPtr<Control> toleranceWindow(int32_t index) const;
    CountPtr<Control> metadataWindow() const { return mMetadata; }
    // Where a touch asks to change how the shown feature was built.
    const ScrRect& choiceRect() const { return mChoice; }

private:
    void removeToleranceWindows();

    Array<ScrRect> mItemRects;
    Array<ScrRect> mButtonRects;
    Array<int32_t> mItems;
    CountPtr<Control> mFill;
    CountPtr<Control> mToleranceWindows[kToleranceWindowCount];
    CountPtr<Control> mMetadata;
    ScrRect mChoice;
    ScrRect mViewRect;
};

// The window of a tolerance type code, or -1 (type 14 and codes outside 1..23 have none).
int32_t toleranceWindowForType(int32_t type);
