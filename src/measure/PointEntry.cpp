/*
 * Takes measured points from a probe hit, an optical edge, a device, test data or ENTER and adds
 * them to the point list that gMeasurement and the measured feature share. The entry functions
 * fill a MeasuredPoint, addPoint applies the gates and picks the road, and takePoint appends the
 * point and finishes the measurement once the needed count is there. ENTER appends by itself in
 * probedPointEntry or hands over to another road. gPointsEntered runs alongside the list, and at
 * zero the next append starts a new one, so the undo steps change both.
 */
#include "measure/PointEntry.h"

#include "axisbd/core/BoardEventQueue.h"
#include "clientex/DemoStage.h"
#include "containers/CountPtr.h"
#include "devices/Sound.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "features/core/FeaturePoints.h"
#include "fitting/FitReference.h"
#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/Datum.h"
#include "geometry/core/ProbeTip.h"
#include "geometry/core/ProbedPointList.h"
#include "measure/Finish.h"
#include "measure/MainKeys.h"
#include "measure/MeasureState.h"
#include "measure/Measurement.h"
#include "measure/MeasurementListener.h"
#include "measure/MeasurementProgramClient.h"
#include "measure/PointPrintFile.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupKeys.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "module/ParamList.h"
#include "platform/hostfiles/HostFiles.h"
#include "posvec/PosVec.h"
#include "probes/core/OpticalEdge.h"
#include "probes/core/OpticalEdgeState.h"
#include "probes/core/ProbeHolderManager.h"
#include "probes/core/ProbeSettings.h"
#include "probes/core/ProbeUse.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/UndoStack.h"
#include "string/String.h"
#include "ui/PaintScheduler.h"
#include "ui/Window.h"
#include "video/core/LiveVideo.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// Both are written by takePoint. Test points, and the points probedPointEntry appends itself,
// leave them as they were.
ProbedPt gLastEnteredPoint;
bool gLastEnteredPointNew = false;

namespace {

constexpr int32_t kEntryImageType = 14;
constexpr int32_t kEntryMagicType = 15;
constexpr int32_t kLineLength = 2048;
// Sixteen of these words are filled by queueSimulatedEdge, the other nine stay zero.
// measureCncEvent ignores an optical edge block with fewer.
constexpr int32_t kSimulatedWords = 25;

// Asked after the append, so the new point is counted: with 4 needed, the fourth point answers
// true unless needMorePoints() holds the finish back. While a program runs the answer is false.
bool finishesByItself()
{
    return isAutoFinishOn() && !gProgramManager.isRunning() && gPointsEntered >= gMeasurement.pointsNeeded() &&
           !needMorePoints();
}

// Steps 1 and 2 of every road: the first point makes the list the feature shares.
void appendPoint(const ProbedPt& point, bool repaint)
{
    // The feature is given the same list once, here; later points go in through
    // gMeasurement.points() and reach the feature without another call.
    if (gPointsEntered == 0) {
        gMeasurement.takePoints(new (std::nothrow) ProbedPointList);
        if (gMeasuredFeature.isValid())
            featurePoints::setProbedPointList(*gMeasuredFeature, gMeasurement.points());
    }
    if (gMeasurement.points().isValid())
        gMeasurement.points()->addPoint(point);
    // Raised before the listener is told, so that the screens read the new count.
    ++gPointsEntered;
    if (repaint)
        measurementListener().pointCountChanged();
}

void beginAgainAfter(const FinishResult& finish)
{
    // The height flag is read from the finished feature while the arguments are built, before
    // beginMeasurement empties gMeasuredFeature.
    if (finish.listed() && gMeasurement.repeat())
        beginMeasurement(gMeasurement.lastType(),
                         gMeasuredFeature.isValid() && gMeasuredFeature->flags().isHeightFeature());
}

ProbedPt makePoint(int32_t id, const PosVec& position, const UnitVec& direction, const int32_t* gradient)
{
    CountPtr<ProbeTip> tip;
    // Without a current tip a default one stands in. A null gradient becomes five zeros; any other
    // pointer must reach five values.
    if (!currentProbeTip(tip))
        tip = CountPtr<ProbeTip>(new (std::nothrow) ProbeTip);
    ProbedPt point(position, direction, tip);
    point.setId(id);
    for (int32_t i = 0; i < 5; ++i)
        point.setGrad(i, gradient != nullptr ? gradient[i] : 0);
    return point;
}

bool finite3(const double values[3])
{
    return std::isfinite(values[0]) && std::isfinite(values[1]) && std::isfinite(values[2]);
}

// A raw direction; none or zero becomes (1, 0, 0), as a probe hit without approach gives.
UnitVec directionOf(const double direction[3])
{
    // NaN and infinity count as no direction, and a zero vector has no length to make a unit
    // vector from. One component other than zero is enough: (0, 0, 2) is passed on.
    if (!finite3(direction) || (direction[0] == 0.0 && direction[1] == 0.0 && direction[2] == 0.0))
        return UnitVec(1.0, 0.0, 0.0);
    return UnitVec(direction[0], direction[1], direction[2]);
}

// For the roads that deliver raw axis counts. Device and test points skip this, their positions
// being used as they come.
PosVec countsToPart(const double raw[3])
{
    PosVec position;
    gCoordinateConverter.countsToPartPosition(position, raw[0], raw[1], raw[2]);
    return position;
}

void putLong(uint16_t* words, int32_t at, uint32_t value)
{
    // Low word first: 70000, which is 0x00011170, is stored as 0x1170 and then 0x0001. getLong
    // puts them together in the same order.
    words[at] = static_cast<uint16_t>(value & 0xFFFF);
    words[at + 1] = static_cast<uint16_t>(value >> 16);
}

uint32_t getLong(const uint16_t* words, int32_t at)
{
    // Widened before the shift, since a word of 0x8000 or more shifted as a plain int would run
    // into the sign bit.
    return static_cast<uint32_t>(words[at]) | (static_cast<uint32_t>(words[at + 1]) << 16);
}

float getFloat(const uint16_t* words, int32_t at)
{
    // The bits are copied, not converted: the words 0x0000 and 0x3F80 give 0x3F800000, which is
    // 1.0.
    const uint32_t bits = getLong(words, at);
    float value = 0.0F;
    static_assert(sizeof(value) == sizeof(bits));
    __builtin_memcpy(&value, &bits, sizeof(value));
    return value;
}

// ENTER on the optical edge's video probe: an edge at the stage's position, reported as the board
// reports one, with the stage's last move as its direction.
void queueSimulatedEdge()
{
    uint16_t words[kSimulatedWords] = {};
    for (int axis = 0; axis < 4; ++axis) {
        // Positions fill words 0 to 7 and moves, as float bits, words 8 to 15, two per axis. Axis
        // 1 thus has its position at 2 and its move at 10, the places measureCncEvent reads.
        putLong(words, axis * 2, static_cast<uint32_t>(getDemoStagePosition(axis)));
        const float delta = static_cast<float>(getDemoStageDelta(axis));
        uint32_t bits = 0;
        __builtin_memcpy(&bits, &delta, sizeof(bits));
        putLong(words, 8 + axis * 2, bits);
    }
    queueBoardEvent(kEventOpticalEdge, 0, words, kSimulatedWords);
}

PointResult refused(PointRefusal why)
{
    PointResult result;
    result.refusal = why;
    return result;
}

// The last steps of every road but ENTER: appended, and the finish the last point brings about.
PointResult takePoint(const ProbedPt& point, bool repaint)
{
    PointResult result;
    result.outcome = PointResult::Outcome::kTaken;
    appendPoint(point, repaint);
    if (finishesByItself()) {
        // Without repaint appendPoint told nobody, so the count is reported here before the finish
        // changes the state.
        if (!repaint)
            measurementListener().pointCountChanged();
        result.outcome = PointResult::Outcome::kFinished;
        result.finish = finishProbedMeasurement();
        beginAgainAfter(result.finish);
    }
    // Flushed after the finish and a possible new beginning, so that one painting shows the
    // outcome of both.
    if (repaint)
        gPaintScheduler.flush();
    // Stored last, so code that runs during the finish still finds the point before this one.
    gLastEnteredPoint = point;
    gLastEnteredPointNew = true;
    return result;
}

PointResult addProbeHit(const MeasuredPoint& entry)
{
    // Comes before all else: a hit refused for the hard probe reaches neither the calibration nor
    // the print file. A forced entry passes.
    if (!entry.forced && gProbeSettings.getHardProbe())
        return refused(PointRefusal::kHardProbe);
    const PosVec position = countsToPart(entry.position);
    const UnitVec approach = directionOf(entry.direction);
    const ProbedPt point = makePoint(0, position, approach, nullptr);
    // During calibration the hit goes to the calibration and the print file but not into the
    // measurement's list, and the count stays.
    if (isProbeCalibrating()) {
        addCalibrationPoint(position, approach);
        writePointToPrintFile(point);
        PointResult result;
        result.outcome = PointResult::Outcome::kCalibration;
        return result;
    }
    // A modal state blocks hits, except for a sphere calibration in the open probe window, which
    // needs them.
    if (gModalActive && !(isProbeWindowOpen() && isSphereCalibration()))
        return refused(PointRefusal::kModal);
    writePointToPrintFile(point);
    // A touch the holder takes ends here, already printed but not counted.
    if (holderTakesTouch(point)) {
        PointResult result;
        result.outcome = PointResult::Outcome::kHolder;
        return result;
    }
    // With nothing being measured or edited, a hit can begin a measurement of type 15 by itself.
    // This must precede the next check, which asks whether the measurement now in place has room.
    if (!gMeasuring && !gProgramManager.isEditing() && gSystemConfig.isFull3D() && gSetupSettings.isValid() &&
        gSetupSettings->isAllowMagicOnTp())
        beginMeasurement(kEntryMagicType, false);
    if (!canTakeMorePoints())
        return refused(PointRefusal::kNoMorePoints);
    const PointResult result = takePoint(point, true);
    warnIfTipNotQualified();
    return result;
}

PointResult addOpticalEdge(const MeasuredPoint& entry)
{
    const ProbedPt point = makePoint(0, countsToPart(entry.position), directionOf(entry.direction), nullptr);
    // Written before the gates, so the print file also holds edges that are refused below.
    writePointToPrintFile(point);
    if (!canTakeMorePoints())
        return refused(PointRefusal::kNoMorePoints);
    // An edge that is not automatic is refused while the optical edge probe setting is other than
    // 0. Without display settings it is accepted.
    if (!entry.automaticEdge && gDisplaySettings.isValid() && gDisplaySettings->getOeProbe() != 0) {
        gOtLog << "AddOePoint not auto edge" << '\n';
        return refused(PointRefusal::kManualEdge);
    }
    return takePoint(point, true);
}

PointResult addDevicePoint(const MeasuredPoint& entry)
{
    // The position is taken without conversion, and id and gradient are kept, which the probe and
    // edge roads set to zero.
    const ProbedPt point = makePoint(entry.id, PosVec(entry.position[0], entry.position[1], entry.position[2]),
                                     directionOf(entry.direction), entry.gradient);
    writePointToPrintFile(point);
    if (!entry.undoable)
        return takePoint(point, entry.repaint);
    // The point's undo goes first, so that the group takes back a finish and then the point.
    beginGroupUndo();
    pushUndo(new (std::nothrow) UndoProbedPoint);
    const PointResult result = takePoint(point, entry.repaint);
    // Closed after takePoint, so that what a finish pushes falls into the same group as the point.
    endGroupUndo();
    return result;
}

PointResult addTestPoint(const MeasuredPoint& entry)
{
    if (!std::isfinite(entry.tipRadius) || !finite3(entry.direction))
        return refused(PointRefusal::kNotFinite);
    char name[64];
    // The radius makes the name, so equal radii give equal names: 0.5 becomes "Nist_", three
    // blanks and 0.500000000000000. A very large radius is cut to fit the buffer.
    std::snprintf(name, sizeof(name), "Nist_%20.15f", entry.tipRadius);
    CountPtr<ProbeTip> tip(new (std::nothrow) ProbeTip);
    if (!tip.isValid())
        return refused(PointRefusal::kNoTip);
    tip->setMajorRadius(entry.tipRadius);
    tip->setMinorRadius(entry.tipRadius);
    tip->setName(String(name));
    tip->setTag(String(name));
    tip->setQualified(true);
    keepHolderTip(String(name), tip);
    const PosVec position(entry.position[0], entry.position[1], entry.position[2]);
    // Appended directly and not through takePoint, whose finish test would also ask
    // needMorePoints().
    appendPoint(ProbedPt(position, directionOf(entry.direction), tip), true);
    PointResult result;
    result.outcome = PointResult::Outcome::kTaken;
    // Test data finishes at the needed count without waiting for an angle's second leg.
    if (isAutoFinishOn() && !gProgramManager.isRunning() && gPointsEntered >= gMeasurement.pointsNeeded()) {
        result.outcome = PointResult::Outcome::kFinished;
        result.finish = finishProbedMeasurement();
        beginAgainAfter(result.finish);
    }
    return result;
}

}  // namespace

PointResult addPoint(const MeasuredPoint& entry)
{
    // The gates before a test point's tip is made, as the data set's own reader logs them.
    if (entry.road == PointRoad::kTestData) {
        if (!gMeasuring) {
            std::fputs("AddNistPoint not measuring\n", stdout);
            return refused(PointRefusal::kNotMeasuring);
        }
        if (!canTakeMorePoints())
            return refused(PointRefusal::kNoMorePoints);
    }
    // A device record that is not gated skips the room check, so its sender answers for the count.
    if (entry.road == PointRoad::kDevice && entry.gated && !canTakeMorePoints())
        return refused(PointRefusal::kNoMorePoints);
    // Follows the room checks above, so a full measurement reports that reason even for a bad
    // position. The directions are left to each road.
    if (!finite3(entry.position))
        return refused(PointRefusal::kNotFinite);
    switch (entry.road) {
    case PointRoad::kProbeHit:
        return addProbeHit(entry);
    case PointRoad::kOpticalEdge:
        return addOpticalEdge(entry);
    case PointRoad::kTestData:
        return addTestPoint(entry);
    case PointRoad::kDevice:
        break;
    }
    return addDevicePoint(entry);
}

// ENTER takes one road per call, and the order of the branches decides: video first, then the
// automatic circle, the simulated edge, full 3D and last the plain position. Most hand over and
// return; the plain position alone reaches the append below.
void probedPointEntry(bool simulateEdge)
{
    if (!gMeasuredFeature.isValid())
        return;
    // Both limits hold, the feature's own maximum and the general one; at either, ENTER does
    // nothing.
    if (gPointsEntered >= gMeasuredFeature->getMaxPoints() || gPointsEntered >= kMaxMeasurePoints)
        return;
    // An image has no points to store, so ENTER just counts: no list is made and no undo pushed.
    if (gMeasuredFeature->getType() == kEntryImageType) {
        ++gPointsEntered;
        measurementListener().pointCountChanged();
        return;
    }
    int32_t id = 0;
    PosVec position;
    UnitVec direction(1.0, 0.0, 0.0);
    int32_t gradient[5] = {0, 0, 0, 0, 0};
    if (gSystemConfig.isVedEnabled()) {
        gOtLog << "***** Probed Point Entry *****" << '\n';
        if (gMeasuredFeature->flags().isHeightFeature()) {
            measurementListener().enterHeightPoint();
            return;
        }
        // The video probe enters ENTER's point itself, through the measurement's service.
        VideoEdgePoint edge;
        vedEnterPoint(edge);
        return;
    } else if (canStartAutoCircle() || gOpticalEdgeState.isAutoCircleRunning()) {
        // ENTER starts the circle; while it runs, ENTER enters no point of its own.
        gOpticalEdgeState.startAutoCircle();
        return;
    } else if (simulateEdge && gSystemConfig.isOeEnabled() && gDisplaySettings.isValid() &&
               gDisplaySettings->isOeProbeVideo()) {
        // Nothing is appended now. The edge goes into the board queue and is counted when that
        // event is handled.
        queueSimulatedEdge();
        return;
    } else if (gSystemConfig.isFull3D()) {
        // In full 3D, ENTER takes a point for a hard probe alone. The datum's raw counts are
        // passed on, and forced is true because addProbeHit would otherwise refuse the hard probe.
        if (gProbeSettings.getHardProbe() && gDatum.isValid()) {
            playSound(3);
            const double raw[3] = {gDatum->getAxisCounts(0), gDatum->getAxisCounts(1), gDatum->getAxisCounts(2)};
            const double axes[3] = {static_cast<double>(gDatum->getAxisDirection(0)),
                                    static_cast<double>(gDatum->getAxisDirection(1)),
                                    static_cast<double>(gDatum->getAxisDirection(2))};
            enterProbePoint(raw, axes, true);
        }
        return;
    } else {
        gCoordinateConverter.getPartPosition(position);
        probeApproachDirection(direction);
    }
    appendPoint(makePoint(id, position, direction, gradient), true);
    if (finishesByItself()) {
        // One group holds the point's undo and whatever the finish pushes, so a single undo takes
        // back both. The point's undo is pushed first, hence undone last.
        beginGroupUndo();
        pushUndo(new (std::nothrow) UndoProbedPoint);
        beginAgainAfter(finishProbedMeasurement());
        endGroupUndo();
        return;
    }
    // Reached when the measurement goes on: the undo stands alone, and a program waiting for an
    // edge is told that ENTER gave the point.
    pushUndo(new (std::nothrow) UndoProbedPoint);
    if (measurementProgramClient().waitsForEdge())
        measurementProgramClient().pointEntered();
    warnIfTipNotQualified();
}

void autoCrosshairEntry()
{
    if (gMeasuring)
        playSound(3);
    // False keeps the simulated edge out of this road, whatever the display settings say.
    probedPointEntry(false);
}

// The position is in axis counts, converted later in addProbeHit. With forced set, the hit passes
// the hard probe refusal.
PointResult enterProbePoint(const double raw[3], const double direction[3], bool forced)
{
    MeasuredPoint entry;
    entry.road = PointRoad::kProbeHit;
    for (int32_t i = 0; i < 3; ++i) {
        entry.position[i] = raw[i];
        entry.direction[i] = direction[i];
    }
    entry.forced = forced;
    return addPoint(entry);
}

PointResult AddOePoint(const double raw[3], const double direction[3], bool automaticEdge)
{
    MeasuredPoint entry;
    entry.road = PointRoad::kOpticalEdge;
    for (int32_t i = 0; i < 3; ++i) {
        entry.position[i] = raw[i];
        entry.direction[i] = direction[i];
    }
    entry.automaticEdge = automaticEdge;
    const PointResult result = addPoint(entry);
    // The running circle moves on for edges that were taken; a refused one does not count as seen.
    if (result.taken() && gOpticalEdgeState.isAutoCircleRunning())
        gOpticalEdgeState.autoCircleEdgeSeen();
    return result;
}

// The position must already be in part coordinates. As the record is not gated and the result is
// dropped, the caller has to know that there is room for the point.
void enterVideoPoint(const double position[3], const double direction[3], const int32_t* gradient)
{
    DevicePoint record;
    for (int32_t i = 0; i < 3; ++i) {
        record.position[i] = position[i];
        record.direction[i] = direction[i];
    }
    record.gradient = gradient;
    // The listener hears of the count just when this point finishes the measurement.
    record.repaint = false;
    record.gated = false;
    enterDevicePoint(record);
}

int32_t enterDevicePoint(const DevicePoint& record)
{
    MeasuredPoint entry;
    // Copies the whole device part of the entry at once; the road is not in it and is set next.
    static_cast<DevicePoint&>(entry) = record;
    entry.road = PointRoad::kDevice;
    if (!addPoint(entry).taken())
        return 0;
    // A point that came from ENTER is reported to a waiting program, as probedPointEntry does for
    // its own.
    if (record.fromEnter && measurementProgramClient().waitsForEdge())
        measurementProgramClient().pointEntered();
    return 1;
}

PointResult AddNistPoint(double x, double y, double z, double dx, double dy, double dz, double radius)
{
    MeasuredPoint entry;
    entry.road = PointRoad::kTestData;
    const double values[] = {x, y, z, dx, dy, dz};
    for (int32_t i = 0; i < 3; ++i) {
        entry.position[i] = values[i];
        entry.direction[i] = values[3 + i];
    }
    entry.tipRadius = radius;
    return addPoint(entry);
}

// Reads nine numbers: 0 to 2 are the position, 4 to 6 the direction, 8 the tip radius, while 3 and
// 7 are read and dropped. A line that ends after exactly three is a position with direction (1, 0,
// 0) and radius 0. One that ends at any other count below nine gives no point.
void parseNistLine(const char* text)
{
    if (text == nullptr || *text == '\0')
        return;
    double numbers[9] = {};
    const char* at = text;
    for (int32_t i = 0; i < 9; ++i) {
        char* end = nullptr;
        // A word that is no number leaves end at its start and yields 0, yet still fills its
        // place: "1 abc 3" becomes the position (1, 0, 3).
        numbers[i] = std::strtod(at, &end);
        // The ninth number ends the reading, so anything after it on the line is ignored.
        if (i == 8)
            break;
        // Past the number to the next blank or tab; a run of them is one separator.
        const char* next = end != at ? end : (*at != '\0' ? at + 1 : at);
        while (*next != '\0' && *next != ' ' && *next != '\t')
            ++next;
        if (*next == '\0') {
            if (i == 2)
                AddNistPoint(numbers[0], numbers[1], numbers[2], 1.0, 0.0, 0.0, 0.0);
            return;
        }
        while (*next == ' ' || *next == '\t')
            ++next;
        at = next;
    }
    AddNistPoint(numbers[0], numbers[1], numbers[2], numbers[4], numbers[5], numbers[6], numbers[8]);
}

bool feedNistFile(const String& path)
{
    char name[512];
    // A path longer than 511 characters is cut, which leaves room for the closing zero.
    const uint32_t length = path.length() < sizeof(name) - 1 ? path.length() : sizeof(name) - 1;
    for (uint32_t i = 0; i < length; ++i)
        name[i] = static_cast<char>(path[i]);
    name[length] = '\0';
    bool notRegular = false;
    FILE* file = platform::openRegularFile(name, "r", &notRegular);
    if (file == nullptr) {
        gOtLog << "could not open test data " << name << (notRegular ? ": not a regular file" : "") << '\n';
        return false;
    }
    // Set once the file is open, so a failed opening keeps the earlier name.
    nistDataSetName = path;
    char line[kLineLength];
    // The first line is treated as a heading: it is read but not parsed.
    bool first = true;
    while (std::fgets(line, sizeof(line), file) != nullptr) {
        const size_t read = std::strlen(line);
        // True when the buffer filled up before the line ended. A last line without a line break
        // does not count as cut, because the end of the file was reached.
        const bool cut = read > 0 && line[read - 1] != '\n' && !std::feof(file);
        // A measurement that has all its points ends the file, as ENTER would be refused.
        if (!first && gMeasuring && !canTakeMorePoints()) {
            showNoMorePoints();
            break;
        }
        if (!first)
            parseNistLine(line);
        first = false;
        // The rest of a line longer than the buffer is not a line of its own.
        while (cut) {
            const int c = std::fgetc(file);
            if (c == EOF || c == '\n')
                break;
        }
    }
    // Set even when the loop stopped early for lack of room; runNistTest clears it before each new
    // test.
    nistTestActive = true;
    std::fclose(file);
    return true;
}

bool runNistTest()
{
    // Cleared ahead of the checks, so a test that is not allowed or has no file chosen leaves it
    // false.
    nistTestActive = false;
    if (!gSystemConfig.isDebugEnabled() || SetupKeys::kNistTest.read() == 0)
        return false;
    String path;
    if (!measurementListener().chooseTestDataFile(path))
        return false;
    // The result is not passed on: true means that a file was chosen, not that it could be opened.
    feedNistFile(path);
    return true;
}

// Takes back one point: the count falls, the screens are told, then the list gives up its last
// point. At zero points, or during a construction selection, nothing happens.
void UndoProbedPoint::undo()
{
    if (gMeasurement.constructionSelect() || gPointsEntered < 1)
        return;
    --gPointsEntered;
    measurementListener().pointCountChanged();
    ProbedPt last;
    if (gMeasurement.points().isValid())
        gMeasurement.points()->takeLastPoint(last);
}

// Puts mPoint back at the end of the list, the reverse of UndoProbedPoint.
void UndoCancelProbedPoint::undo()
{
    if (gMeasurement.constructionSelect())
        return;
    // A list that is gone is made again and shared with the feature. One still there at count zero
    // is used further, where appendPoint would begin a new one.
    if (gPointsEntered == 0 && !gMeasurement.points().isValid()) {
        gMeasurement.takePoints(new (std::nothrow) ProbedPointList);
        if (gMeasuredFeature.isValid())
            featurePoints::setProbedPointList(*gMeasuredFeature, gMeasurement.points());
    }
    if (gMeasurement.points().isValid())
        gMeasurement.points()->addPoint(mPoint);
    ++gPointsEntered;
    measurementListener().pointCountChanged();
}

int32_t measureCncEvent(ParamList& arguments, ParamList&)
{
    int32_t index = -1;
    int32_t count = 0;
    void* block = nullptr;
    // Argument 0 is the event index, 2 the block and 3 its length in words. If one is missing or
    // the block is null, the event is ignored.
    if (!arguments.getInt(0, index) || !arguments.getPointer(2, block) || block == nullptr ||
        !arguments.getInt(3, count))
        return 0;
    const auto* words = static_cast<const uint16_t*>(block);
    // The highest word read below is 13, the upper half of axis 2's direction, so 16 words cover
    // it.
    if (index == 0 && count >= 16) {
        double raw[3];
        double direction[3];
        for (int32_t axis = 0; axis < 3; ++axis) {
            // The cast to a signed value keeps negative positions: two words of 0xFFFF mean -1 and
            // not 4294967295.
            raw[axis] = static_cast<int32_t>(getLong(words, axis * 2));
            direction[axis] = getFloat(words, 8 + axis * 2);
        }
        playSound(3);
        enterProbePoint(raw, direction, false);
    } else if (index == 3 && count >= kSimulatedWords && isOpticalEdgeEventAccepted() && isOpticalEdgeActive()) {
        double raw[3];
        double direction[3];
        for (int32_t axis = 0; axis < 3; ++axis) {
            raw[axis] = static_cast<int32_t>(getLong(words, axis * 2));
            direction[axis] = getFloat(words, 8 + axis * 2);
        }
        playSound(3);
        // Passed as not automatic, so the optical edge probe setting can still refuse it.
        AddOePoint(raw, direction, false);
    }
    return 0;
}
