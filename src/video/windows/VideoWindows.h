#pragma once
// The windows over the live camera picture. The picture itself is never drawn here: every screen
// pixel of the video key colour 512 shows the camera pixel under it. MainVideoWindow is the main
// screen's centre pane in view mode 0 (the frame with the edge-quality bar, the translucent
// readout, the video probe's overlay); FullVideoWindow the full-screen picture of view mode 3;
// VideoConfigWindow the modal choice of tool and crosshair colour, each choice undoable.

#include "containers/CountPtr.h"
#include "graphicsapi/core/ScrRect.h"
#include "programs/core/UndoAction.h"
#include "string/String.h"
#include "ui/DeepControl.h"
#include "ui/ModalWindow.h"
#include "ui/Window.h"

#include <cstdint>

constexpr int16_t kVideoWindowId = 1005;
constexpr int32_t kPaletteSize = 9;
extern const uint16_t gCrosshairPalette[kPaletteSize];

// The sunken frame with the edge-quality bar and the contrast-threshold marker on its right.
class VideoBackgroundControl : public ThreeSidedDeepControl {
public:
    explicit VideoBackgroundControl(const ScrRect& rect);
    ~VideoBackgroundControl() override;
    VideoBackgroundControl(const VideoBackgroundControl&) = delete;
    VideoBackgroundControl& operator=(const VideoBackgroundControl&) = delete;

    bool touchMove(const ScrPoint& point, int32_t touchFlag) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    // The next paint redraws the bar and restarts the peak marker.
    void setMode(int32_t mode) override;

    // The screen rows of the bar top, of the threshold for the control's rectangle moved by oy.
    int32_t barTop(double quality, int32_t oy) const;
    int32_t peakRow() const { return mPeakY; }
    int32_t thresholdRow() const { return mThresholdY; }

private:
    bool mResetPeak = true;
    int32_t mPeakY = 303;
    int32_t mLastBarTop = 303;
    int32_t mThresholdY = 303;
    uint32_t mMoveSubscription = 0;
};

// The translucent readout over the top right of the picture: 0 the panel, 1 collapsed to a
// button, 2 a row of zero buttons.
class VideoDroControl : public DeepControl {
public:
    VideoDroControl(const ScrRect& rect, Window* owner);

    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    bool touchMove(const ScrPoint& point, int32_t touchFlag) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    int32_t getMode() override { return mMode; }

    // Rows shown: by the shown feature's type and the mode, or the live axes; at most four.
    int32_t getRowCount() const;
    static const char* getAxisLabel(int32_t row);
    static String formatAxisValue(int32_t row, const double (&position)[4]);
    const String& rowText(int32_t row) const { return mRowTexts[row]; }

private:
    void changeMode(int32_t mode);
    // Whether the alpha layer holds the panel of the readout painted at (x, y).
    bool panelOnAlphaLayer(int16_t x, int16_t y) const;
    void paintLiveRows(DeviceContext& context, int32_t left, int32_t top, int32_t rows, bool full, bool inRects);
    // full: every row drawn; else only a row that differs from what it shows.
    void paintFeatureRows(DeviceContext& context, const CountPtr<class Feature>& feature, int32_t left, int32_t top,
                          int32_t rows, bool failed, bool inRects, bool full);

    String mRowTexts[4];
    // What each feature row was drawn with: its texts, colour and place.
    String mFeatureRowsShown[4];
    bool mShowsFeature = false;
    bool mAxisAlarm[4] = {false, false, false, false};
    bool mRedrawRows = false;
    int32_t mMode = 0;
    Window* mOwner = nullptr;
    ScrRect mPanelRect;
    ScrRect mButtonRect;
    ScrRect mRowRects[4];
};

// The live position the readout shows: the last edge in an edge tool, else the crosshair in the
// current coordinate system; Z 0 without a Z axis, Q the datum's rotary angle with one.
void getLivePartPosition(double (&out)[4]);

class MainVideoWindow : public Window {
public:
    MainVideoWindow();
    ~MainVideoWindow() override;
    MainVideoWindow(const MainVideoWindow&) = delete;
    MainVideoWindow& operator=(const MainVideoWindow&) = delete;

    bool keyPress(int32_t key) override;
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    bool touchMove(const ScrPoint& point, int32_t touchFlag) override;
    void touchRelease(const ScrPoint& point) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;

    void handleConfigCode(int16_t code);
    void handleOptionsCode(int16_t code);
    void handleHalvaneCode(int16_t code);
    void disableVideo();
    static void idleTick(void* window);

    int32_t toolButton() const { return mToolButton; }
    uint16_t crosshairColor() const { return mCrosshairColor; }
    const CountPtr<Control>& configWindow() const { return mConfigWindow; }
    const CountPtr<Control>& optionsWindow() const { return mOptionsWindow; }
    const CountPtr<Control>& droControl() const { return mDro; }
    const CountPtr<Control>& background() const { return mBackground; }
    const ScrRect& crosshairStrip(int32_t i) const { return mCrosshairStrips[i]; }

private:
    void repaintNow();
    void closeConfig();

    CountPtr<Control> mDro;
    CountPtr<Control> mBackground;
    CountPtr<Control> mConfigWindow;
    CountPtr<Control> mOptionsWindow;
    CountPtr<Control> mHalvaneWindow;
    uint32_t mConfigSubscription = 0;
    uint32_t mOptionsSubscription = 0;
    uint32_t mHalvaneSubscription = 0;
    uint32_t mMagSubscription = 0;
    int32_t mToolButton = 1;
    uint16_t mCrosshairColor = 0;
    ScrRect mCrosshairStrips[2];
    ScrRect mAutoEnterRect;
    bool mStarted = false;
    // The archive's image viewer over the whole area, used while a video image feature is shown.
    CountPtr<Control> mViewer;
};

class FullVideoWindow : public Window {
public:
    FullVideoWindow();
    bool keyPress(int32_t key) override;
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    bool touchMove(const ScrPoint& point, int32_t touchFlag) override;
    void touchRelease(const ScrPoint& point) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
};

class VideoConfigWindow : public ModalWindow {
public:
    VideoConfigWindow(const ScrRect& rect, int32_t toolButton, uint16_t colour);
    bool keyPress(int32_t key) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
};

// Takes the tool and colour when made; its undo sets both back.
class UndoVideoConfig : public UndoAction {
public:
    UndoVideoConfig();
    void undo() override;

private:
    int32_t mToolMode = 0;
    uint16_t mCrosshairColor = 0;
};

// The main window's panes for view mode 0 (false) and 3 (true).
CountPtr<Control> makeVideoPane(bool full);
// The commands of the video windows into the video library's table.
int32_t vedIsMeasuringCommand(class ParamList& input, ParamList& output, ParamList& registered);
int32_t videoConfigButtonCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t vedOptionsButtonCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t vedHalvaneCalButtonCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t vedPixelCalCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t halvaneCalCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t vedPixelCalXCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t vedPixelCalYCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t vedCalibrateCameraSkewCommand(ParamList& input, ParamList& output, ParamList& registered);
