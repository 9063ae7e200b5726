/*
 * Turns lines fitted to probed edge points, or sizes typed by hand, into X and Y edge corrections
 * and sends them through one command. When taught, each step call fits the points gathered since
 * the last one: left and right give X, then top and bottom give Y, and mFirst carries the first
 * line of a pair over to the second. When typed, the window shows each stored correction as a
 * measured size and converts it back on Finish.
 */
#include "video/core/HalvaneCalibration.h"
#include "ui/SetupFrameClient.h"
#include "video/core/BusNames.h"

#include "devices/InputEvents.h"
#include "devices/Sound.h"
#include "fitting/FitLine.h"
#include "geometry/core/MathLine.h"
#include "geometry/core/ProbedPointList.h"
#include "geometry/core/ProbedPt.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "module/ParamList.h"
#include "posvec/Projection.h"
#include "services/Measure.h"
#include "string/QuickString.h"
#include "string/String.h"
#include "text/TextList.h"
#include "ui/ButtonFace.h"
#include "ui/EditBox.h"
#include "ui/MessageBoxWindow.h"
#include "ui/ToolkitIcons.h"
#include "video/core/CameraCalibration.h"
#include "video/core/Magnification.h"
#include "video/core/MeasuredPoints.h"
#include "video/core/VideoCoreListener.h"
#include "video/core/VideoKeys.h"
#include "video/core/VideoOptionsWindow.h"
#include "video/core/VideoSettings.h"

#include <cmath>
#include <cstdio>

namespace {

// A line shorter than 1e-12 keeps its raw, nearly zero vector rather than being divided by almost
// nothing. Its dot product with another direction is then about 0, which halvaneLineAngle turns
// into a right angle, so fitPair rejects the pair.
void unitDirection(const HalvaneLine& line, double (&u)[2])
{
    u[0] = line.end.x() - line.start.x();
    u[1] = line.end.y() - line.start.y();
    const double length = std::hypot(u[0], u[1]);
    if (length > 1e-12) {
        u[0] /= length;
        u[1] /= length;
    }
}

double foldToAcuteAngle(double a)
{
    if (a <= M_PI / 2)
        return a;
    if (a <= M_PI)
        return M_PI - a;
    if (a <= 1.5 * M_PI)
        return a - M_PI;
    return 2 * M_PI - a;
}

// FitLine returns 0 for success. On failure out is left as it was, so a failed fit does not
// disturb the line held from before.
bool fitMeasuredLine(HalvaneLine& out)
{
    MathLine line;
    const CountPtr<ProbedPointList> points = measuredPoints();
    if (!points.isValid() || FitLine(Projection(Projection::kXY), line, points) != 0)
        return false;
    line.getStart(out.start);
    line.getEnd(out.end);
    return true;
}

// What a box holds as a number; text that is none, or a value that is not finite, reads 0.
double readNumber(const CountPtr<Control>& box)
{
    if (!box.isValid())
        return 0.0;
    const double value = parseDecimalComma(box->getValueText());
    return std::isfinite(value) ? value : 0.0;
}

void showNumber(const CountPtr<Control>& box, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", value);
    String tidy(text);
    trimNumber(tidy, 6);
    if (box.isValid())
        box->setValueText(QuickString(tidy));
}

// Kind 1 is the circular artifact, 0 the square one; the slots are kind, X correction, Y
// correction.
void setHalvaneRes(int32_t kind, double x, double y)
{
    ParamList input, output;
    input.setLong(0, kind);
    input.setDouble(1, x);
    input.setDouble(2, y);
    CMD_Execute(cmd::kSetHalvaneRes, input, output);
}

}  // namespace

double halvaneLineAngle(const HalvaneLine& first, const HalvaneLine& second)
{
    double a[2], b[2];
    unitDirection(first, a);
    unitDirection(second, b);
    const double dot = a[0] * b[0] + a[1] * b[1];
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN.
    // NaN compares false with kHalvaneMaxAngle, so without the clamp such a pair would pass the
    // parallel test unmeasured.
    return foldToAcuteAngle(std::acos(dot > 1.0 ? 1.0 : (dot < -1.0 ? -1.0 : dot)));
}

double averageLineDistance(const HalvaneLine& line, const CountPtr<ProbedPointList>& points)
{
    if (!points.isValid() || points->count() == 0)
        return 0.0;
    double u[2];
    unitDirection(line, u);
    const PosVec& start = line.start;
    double sum = 0.0;
    for (int32_t i = 0; i < points->count(); ++i) {
        ProbedPt point;
        points->getAt(i, point);
        const PosVec p = point.getPosition();
        // The cross product with a unit vector is the perpendicular distance to the endless line,
        // not to the segment: for a line along x through (0, 0), point (3, 5) gives |1 * (0 - 5) -
        // 0| = 5. The absolute value keeps points on opposite sides from cancelling out.
        sum += std::fabs(u[0] * (start.y() - p.y()) - u[1] * (start.x() - p.x()));
    }
    return sum / points->count();
}

// The new point list keeps points probed earlier out of the left fit. Calling this in the middle
// of a calibration begins again at the left edge.
void HalvaneCalibration::start(bool circle, double nominal)
{
    measure().startNewPointList();
    centreCalibrationCrosshair();
    videoCoreListener().promptShown(currentText("HalvaneCalLeft"));
    mStep = kLeft;
    mCircle = circle;
    mNominal = nominal;
}

// The first line of a pair, or the second with its parallel test and the pair's mean distance.
bool HalvaneCalibration::fitPair(HalvaneLine& line, bool second, double& distance)
{
    // A failed fit leaves both the points and the step alone, so the operator can add points and
    // finish the same edge again.
    if (!fitMeasuredLine(line))
        return false;
    // Taken before the new list is started, because the mean distance below is over the points of
    // this second edge.
    const CountPtr<ProbedPointList> points = measuredPoints();
    measure().startNewPointList();
    if (!second)
        return true;
    const double angle = halvaneLineAngle(mFirst, line);
    // 0.1 radian is about 5.7 degrees. After a rejection the first line and the step stay, but the
    // point list is already new, so only the second edge has to be probed again.
    if (angle > kHalvaneMaxAngle) {
        gOtLog << "Angle=" << angle * 180.0 / M_PI << '\n';
        showMessageBox(currentText("HalvaneFail"), MessageBoxWindow::kNoButtons, MessageBoxWindow::kKindBlue, 10,
                       nullptr, true, 400, 170);
        return false;
    }
    distance = averageLineDistance(mFirst, points);
    return true;
}

// Runs left, right, top, bottom, moving on only when fitPair succeeds. False therefore covers both
// a failed fit and a step that went well with more to come.
bool HalvaneCalibration::step()
{
    double d = 0.0;
    switch (mStep) {
    case kLeft:
    case kTop:
        if (!fitPair(mFirst, false, d))
            return false;
        mStep = mStep == kLeft ? kRight : kBottom;
        videoCoreListener().promptShown(currentText(mStep == kRight ? "HalvaneCalRight" : "HalvaneCalBottom"));
        return false;
    case kRight:
        if (!fitPair(mSecond, true, d))
            return false;
        mStep = kTop;
        videoCoreListener().promptShown(currentText("HalvaneCalTop"));
        // The measured width holds the edge offset twice, once on each side, hence the half:
        // nominal 10 and a mean distance of 10.04 give 0.02. A negative result means the artifact
        // measured too small.
        mXCorrection = (d - mNominal) / 2.0;
        gOtLog << "X Nominal Distance " << mNominal << '\n';
        gOtLog << "X Average Distance " << d << '\n';
        gOtLog << "X Calibra Distance " << mXCorrection << '\n';
        return false;
    case kBottom:
        if (!fitPair(mSecond, true, d))
            return false;
        mYCorrection = (d - mNominal) / 2.0;
        gOtLog << "Y Nominal Distance " << mNominal << '\n';
        gOtLog << "Y Average Distance " << d << '\n';
        gOtLog << "Y Calibra Distance " << mYCorrection << '\n';
        // Both corrections go out together and only here, so a calibration given up earlier sends
        // nothing.
        setHalvaneRes(mCircle ? 1 : 0, mXCorrection, mYCorrection);
        // Also the normal end: it puts the crosshair back, clears the prompts and returns to
        // kIdle.
        cancel();
        return true;
    default:
        cancel();
        return true;
    }
}

void HalvaneCalibration::cancel()
{
    abandon();
    setupFrameClient().toggleSetup();
}

// The corrections are not cleared, so xCorrection still gives the last computed value afterwards.
void HalvaneCalibration::abandon()
{
    restoreCalibrationCrosshair();
    videoCoreListener().promptsCleared();
    mStep = kIdle;
}

// ---- the window

namespace {

struct HalvaneRow {
    const char* label;
    int16_t top;
};

// The rows must stay in the order of the Box enum: the constructor uses one index for both the row
// and mBoxes.
constexpr HalvaneRow kRows[HalvaneCalWindow::kBoxCount] = {
    {"HalvaneCircleArtifact", 30},  {"HalvaneCircleMeasuredX", 60},  {"HalvaneCircleMeasuredY", 90},
    {"HalvaneSquareArtifact", 120}, {"HalvaneSquareMeasuredX", 150}, {"HalvaneSquareMeasuredY", 180},
};

CountPtr<Control> rowLabel(const HalvaneRow& row)
{
    return CountPtr<Control>(new TextButtonIcon(ScrRect(15, row.top, 200, 30, ScrRect::kOriginSize), 0, nullptr,
                                                nullptr, row.label, DeviceContext::kRight, 14, 0, 0xFFFF, nullptr,
                                                false, false, 0, nullptr, nullptr, false, false));
}

CountPtr<Control> rowBox(const HalvaneRow& row)
{
    return CountPtr<Control>(new EditBox(ScrRect(215, row.top, 120, 26, ScrRect::kOriginSize), 0, EditBox::kDecimalText,
                                         10, false, false, 14, DeviceContext::kLeft, 0, 0, nullptr, nullptr, false,
                                         false, nullptr, nullptr));
}

CountPtr<Control> windowButton(int16_t id, int16_t top, const char* key, const char* command)
{
    return CountPtr<Control>(
        new TextButtonIcon(ScrRect(350, top, static_cast<int16_t>(gMessageBoxButtonBitmap.width),
                                   static_cast<int16_t>(gMessageBoxButtonBitmap.height), ScrRect::kOriginSize),
                           id, command, &gMessageBoxButtonBitmap, key, DeviceContext::kCentre, 16, 25, 0xFFFF, nullptr,
                           true, false, 0, nullptr, nullptr, false, false));
}

}  // namespace

HalvaneCalWindow::HalvaneCalWindow(int32_t left, int32_t top, const char* buttonCommand)
    : VideoPanelWindow(ScrRect(static_cast<int16_t>(left), static_cast<int16_t>(top), 510, 285, ScrRect::kOriginSize),
                       evt::kHalvaneCalEvent, kFinishId, kCloseCode)
{
    for (int32_t i = 0; i < kBoxCount; ++i) {
        addChild(rowLabel(kRows[i]));
        mBoxes[i] = rowBox(kRows[i]);
        addChild(mBoxes[i]);
    }
    addChild(windowButton(kCircleTeachId, 30, "Teach", buttonCommand));
    addChild(windowButton(kSquareTeachId, 120, "Teach", buttonCommand));
    addChild(windowButton(kFinishId, 200, "Finish", buttonCommand));
    double circle[2] = {0.0, 0.0};
    double square[2] = {0.0, 0.0};
    // The stored values are offsets per edge, while the boxes show whole sizes, so twice the
    // offset is added to the nominal size: size 10 with correction 0.02 shows 10.04. applyValues
    // does the reverse.
    getCurMagHalvaneValues(circle, square);
    const double cn = VedKeys::kHalvaneCircle.read();
    const double sn = VedKeys::kHalvaneSquare.read();
    showNumber(mBoxes[kCircleSize], cn);
    showNumber(mBoxes[kCircleX], 2 * circle[0] + cn);
    showNumber(mBoxes[kCircleY], cn + 2 * circle[1]);
    showNumber(mBoxes[kSquareSize], sn);
    showNumber(mBoxes[kSquareX], 2 * square[0] + sn);
    showNumber(mBoxes[kSquareY], sn + 2 * square[1]);
    mBoxes[kCircleSize]->setFocus(true);
}

HalvaneCalWindow::~HalvaneCalWindow() = default;

double HalvaneCalWindow::boxValue(Box which) const { return readNumber(mBoxes[which]); }

void HalvaneCalWindow::applyValues(int16_t id)
{
    if (id != kFinishId)
        return;
    const double cn = boxValue(kCircleSize);
    const double sn = boxValue(kSquareSize);
    VedKeys::kHalvaneCircle.write(cn);
    VedKeys::kHalvaneSquare.write(sn);
    // The inverse of the constructor's sum: (10.04 - 10) / 2 gives 0.02 again. A box without a
    // usable number counts as 0 here.
    setHalvaneRes(1, (boxValue(kCircleX) - cn) / 2.0, (boxValue(kCircleY) - cn) / 2.0);
    setHalvaneRes(0, (boxValue(kSquareX) - sn) / 2.0, (boxValue(kSquareY) - sn) / 2.0);
}

double HalvaneCalWindow::getArtifactSize(int16_t id)
{
    for (Box which : {kCircleSize, kSquareSize})
        if (mBoxes[which].isValid())
            mBoxes[which]->keyPress(kKeyEnter);
    return boxValue(id == kCircleTeachId ? kCircleSize : kSquareSize);
}
