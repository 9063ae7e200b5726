#pragma once
// The magnifications page: the current magnification's number (a touch steps to the next one),
// "New" and "Delete", its button label, and one calibration panel: on a machine with video edge
// detection the pixel sizes with their calibrations, the artifact diameter, the zoom position, the
// parcentric and parfocal offsets and the auto-focus distance; otherwise the optical edge's teach
// method, edge zone, artifact size, cross-calibration offsets and automatic-circle options. Both
// end with the list's "Warn on Mag Change". An emptied box keeps the magnification's value.

#include "containers/CountPtr.h"
#include "screens/core/SetupPage.h"

#include <cstdint>

class ParamList;

class SetupCenterMagWindow : public SetupPage {
public:
    // The value controls, in the order the page holds them.
    enum Field : int32_t {
        kNumber,
        kLabel,
        kPixelX,
        kPixelY,
        kArtifact,
        kZoom,
        kOffsetX,
        kOffsetY,
        kOffsetZ,
        kWarn,
        kTeachEdge,
        kEdgeZone,
        kOeArtifact,
        kCrossX,
        kCrossY,
        kFocusDistance,
        kCircleDiameter,
        kCirclePoints,
        kFieldCount
    };

    SetupCenterMagWindow();
    ~SetupCenterMagWindow() override;

    bool keyPress(int32_t key) override;
    void save() override;
    void load() override;
    // To the next magnification, with two or more; then the page shows it.
    void selectNextMag();

    // Null for a row the machine does not show.
    Control* field(Field which) const { return mFields[which].isValid() ? &*mFields[which] : nullptr; }

private:
    void buildVideoPanel();
    void buildOePanel();
    void addRow(Field which, int32_t y, const char* label, const CountPtr<Control>& control);
    void loadPanel(const struct Magnification& mag);
    void savePanel(Magnification& mag);

    CountPtr<Control> mFields[kFieldCount];
    bool mVideo = false;
};

// The page while it exists.
extern SetupCenterMagWindow* gSetupMagWindow;

// The teach method of the current magnification's optical-edge data, 0 or 1; 0 without one.
int32_t getCurMagOeTeachMethod();
// "Setup Select Next Mag": in setup with the page, to the next magnification.
int32_t cmdSetupSelectNextMag(ParamList& input, ParamList& output, ParamList& registered);
CountPtr<Control> makeMagnificationsPage();
