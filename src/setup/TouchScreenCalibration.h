#pragma once
// The touch-screen calibration: a full-screen window that shows a cross at each inner node of the
// offsets grid in turn, takes the operator's touch on it, records the difference between the node
// and the touch as the node's correction and the touch's pressure, extrapolates the corrections
// out to the screen edges, and stores the grid, its size and a pressure limit. QUIT abandons it
// and gives the touch manager the stored grid back.
//
// The grid holds 4 to 6 node rows and columns (the stored size counts the inner ones, 2 to 4); a
// stored size outside that range is calibrated, and stored, as 3.

#include "ui/ModalWindow.h"

#include <cstdint>

class ParamList;

class TouchScreenCalibrationWindow : public ModalWindow {
public:
    static constexpr int32_t kNodes = 36;
    static constexpr int32_t kGridBytes = 576;

    struct Node {
        int32_t x, y, dx, dy;
    };

    TouchScreenCalibrationWindow(const uint8_t* storedGrid, int32_t rowsSetting, int32_t colsSetting,
                                 bool resumeSetupFinish);
    ~TouchScreenCalibrationWindow() override;

    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    bool keyPress(int32_t key) override;
    bool touchPress(const ScrPoint& point, int32_t pressure) override;
    void close(bool repaint) override;
    void extrapolateBorders();

    int32_t rows() const { return mRows; }
    int32_t cols() const { return mCols; }
    int32_t stepX() const { return mStepX; }
    int32_t stepY() const { return mStepY; }
    int32_t pressureSum() const { return mPressureSum; }
    bool showsResults() const { return mShowResults; }
    // The node now shown as target; a zero node without a grid.
    Node target() const;
    Node node(int32_t index) const;

private:
    void setNode(int32_t index, const Node& node);
    void accept();
    void restart();

    int32_t mRows = 5;
    int32_t mCols = 5;
    int32_t mRow = 1;
    int32_t mCol = 1;
    int32_t mMarkX = 0;
    int32_t mMarkY = 0;
    int32_t mStepX = 1;
    int32_t mStepY = 1;
    int32_t mPressureSum = 0;
    int32_t mPressures[kNodes] = {};
    bool mShowResults = false;
    bool mResumeSetupFinish = false;
    uint8_t* mGrid = nullptr;
    const uint8_t* mSavedGrid = nullptr;
    int32_t mRowsSetting = 3;
    int32_t mColsSetting = 3;
};

// Set while a calibration command runs; a second one is refused meanwhile.
extern bool gTsCalibrating;

// The calibration run until it ends, the miscellaneous setup page saved first when it is open;
// refused while one runs.
void calibrateTouchScreen();
// The same after the notice that the grid changed, only while the miscellaneous setup page is
// open; a FINISH that saved the page leaves setup after it.
void calibrateTouchScreenFromSetup();
// "Calibrate Touch Screen" and "Calibrate Touch Screen From Setup" (no arguments, answer 0).
int32_t calibrateTouchScreenCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t calibrateTouchScreenFromSetupCommand(ParamList& input, ParamList& output, ParamList& registered);
