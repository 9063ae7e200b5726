#pragma once
// The artifact calibration: how far a found edge lies off the true edge, per magnification, from
// an artifact of known size, circular or square. Typed in the window (the sizes measured by any
// other means) or taught in video tool mode 8: edge points on the left, right, top and bottom
// edges, a line fitted to each; each correction is half the difference between the mean distance
// of the opposite lines and the nominal size.

#include "containers/CountPtr.h"
#include "posvec/PosVec.h"
#include "video/core/VideoOptionsWindow.h"

#include <cstdint>

class ProbedPointList;

// A fitted edge line: its start and end points.
struct HalvaneLine {
    PosVec start;
    PosVec end;
};
// The acute angle between two lines' directions (end minus start), radians.
double halvaneLineAngle(const HalvaneLine& first, const HalvaneLine& second);
// The mean distance of the points from the line; 0 without points.
double averageLineDistance(const HalvaneLine& line, const CountPtr<ProbedPointList>& points);
// The largest angle between the two lines of a pair, radians.
constexpr double kHalvaneMaxAngle = 0.1;

class HalvaneCalibration {
public:
    enum Step : int32_t { kIdle = 0, kTop = 1, kBottom = 2, kLeft = 3, kRight = 4 };

    void start(bool circle, double nominal);
    // FINISH: true when the calibration has ended.
    bool step();
    void cancel();
    // Ended by a change of tool mode: as cancel, the setup centre not shown again.
    void abandon();

    int32_t currentStep() const { return mStep; }
    double xCorrection() const { return mXCorrection; }

private:
    bool fitPair(HalvaneLine& line, bool second, double& distance);

    bool mCircle = false;
    double mNominal = 0.0;
    double mXCorrection = 0.0;
    double mYCorrection = 0.0;
    int32_t mStep = kIdle;
    HalvaneLine mFirst;
    HalvaneLine mSecond;
};

// The window of the typed values and the teach buttons: 510 x 285, its buttons execute the command
// its owner names with their id (null: they do nothing).
class HalvaneCalWindow : public VideoPanelWindow {
public:
    static constexpr int16_t kFinishId = 100;
    static constexpr int16_t kCircleTeachId = 102;
    static constexpr int16_t kSquareTeachId = 103;
    static constexpr int16_t kOpenCode = -2;
    static constexpr int16_t kCloseCode = -100;
    enum Box { kCircleSize, kCircleX, kCircleY, kSquareSize, kSquareX, kSquareY, kBoxCount };

    // Left top corner of the window.
    HalvaneCalWindow(int32_t left, int32_t top, const char* buttonCommand);
    ~HalvaneCalWindow() override;

    // Stores the typed sizes and corrections, for id 100 only.
    void applyValues(int16_t id);
    // The circular size for 102, else the square size, after the boxes took what was typed.
    double getArtifactSize(int16_t id);
    const CountPtr<Control>& box(Box which) const { return mBoxes[which]; }

private:
    double boxValue(Box which) const;

    CountPtr<Control> mBoxes[kBoxCount];
};
