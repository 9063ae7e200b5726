/*
 * Formats lengths and angles by the display settings and sends them as text lines on port 0. Axis
 * senders take a list of one-letter names: with marked features each name is looked up in each of
 * those features, otherwise in the displayed position, which may be a probe hit, a held video
 * point or the live stage, less the guide target. Every formatted value travels as a Value, whose
 * empty text means there is nothing to send. Sending by hand first builds a program step, which
 * can mark a feature and so change what is sent next. The zero handler sets the datum from the
 * current feature or from the axes.
 */
#include "serial/DataOutput.h"

#include "axisbd/core/LatchedPoint.h"
#include "containers/Array.h"
#include "containers/CountPtr.h"
#include "devices/InputEvents.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "geometry/core/ConstructionGeometry.h"
#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/Datum.h"
#include "geometry/core/MathFeat.h"
#include "geometry/core/ProbeTip.h"
#include "measure/GuidePositions.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "misc/SystemProjection.h"
#include "module/NotConnected.h"
#include "posvec/PosVec.h"
#include "posvec/UnitVec.h"
#include "probes/core/ProbeHolderManager.h"
#include "probes/core/ProbeSettings.h"
#include "programs/core/BusNames.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStepSend.h"
#include "screens/core/MainState.h"
#include "screens/core/PadCommands.h"
#include "serial/Rs232PortTable.h"
#include "services/CoordinateSystem.h"
#include "services/MainWindowIds.h"
#include "services/Video.h"
#include "text/TextList.h"
#include "ui/ModalWindow.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t kValueSize = 128;  // a value or a label: 127 characters
constexpr int32_t kLineSize = 512;
constexpr int32_t kQuitKey = 19;
constexpr int32_t kLineType = 5;
constexpr const char* kResetText = "))))))))))";

enum class Unit { None, Length, Angle };

// Formatted text with the kind of unit it needs. Empty text stands for "no value"; sendValueLine
// and sendPositionBlock skip such a value instead of sending a bare label.
struct Value {
    char text[kValueSize] = {};
    Unit unit = Unit::None;
};

void setText(Value& value, const String& text, Unit unit)
{
    text.getChars(value.text, sizeof value.text);
    value.unit = unit;
}

// Without display settings the result stays empty, so a caller sees "no value" and not an
// unformatted number.
Value length(double mm)
{
    Value value;
    if (gDisplaySettings.isValid())
        setText(value, gDisplaySettings->formatLinear(mm), Unit::Length);
    return value;
}

// Half selects the half-angle format, which the feature senders ask for when the feature's type is
// kLineType.
Value angle(double radians, bool half = false)
{
    Value value;
    if (gDisplaySettings.isValid())
        setText(value, half ? gDisplaySettings->formatHalfAngle(radians) : gDisplaySettings->formatAngle(radians),
                Unit::Angle);
    return value;
}

bool isInch() { return gDisplaySettings.isValid() && gDisplaySettings->isInch(); }
bool isDms() { return gDisplaySettings.isValid() && gDisplaySettings->isDms(); }
int32_t displayMode() { return gDisplaySettings.isValid() ? gDisplaySettings->getDisplayMode() : 0; }
bool includeLabels() { return gSetupSettings.isValid() && gSetupSettings->getIncludeLabels() != 0; }
bool printUnits() { return gSetupSettings.isValid() && gSetupSettings->getPrintUnits() != 0; }

// Unit::None would come out as a length unit here, so callers must rule it out first:
// sendValueLine tests the unit, and sendPositionBlock has already skipped empty values.
const char* unitName(Unit unit)
{
    if (unit == Unit::Angle)
        return isDms() ? "dms" : "dd";
    return isInch() ? "in" : "mm";
}

void sendText(const char* text) { gRs232PortTable.sendString(text, 0); }

// A name's first character, the way the senders tell names apart.
char letterOf(const String& name)
{
    // Room for three characters is enough to see whether a second one exists. "X" gives 'X', while
    // "XY" or an empty name gives zero, which no case in featureValue or positionValue matches, so
    // nothing is sent for it.
    char text[4] = {};
    name.getChars(text, sizeof text);
    return text[1] == '\0' ? text[0] : '\0';
}

// An unknown letter gives an empty value, which sendValueLine drops. D is derived from the stored
// radius: a radius of 2.5 is sent as 5.
Value featureValue(Feature& feature, char letter)
{
    switch (letter) {
    case 'X':
        return length(feature.values().getX());
    case 'Y':
        return length(feature.values().getY());
    case 'Z':
        return length(feature.values().getZ());
    case 'R':
        return length(feature.values().getRadius());
    case 'D':
        return length(2.0 * feature.values().getRadius());
    case 'L':
        return length(feature.values().getLength());
    case 'W':
        return length(feature.values().getWidth());
    case 'A':
        return angle(feature.values().getAngle(), feature.getType() == kLineType);
    default:
        return Value();
    }
}

// Picks what a letter means in the current display mode. The whole position is needed even for one
// letter, because in polar display X and Y each depend on both coordinates.
Value positionValue(const double position[3], char letter)
{
    const int32_t mode = displayMode();
    Value value;
    switch (letter) {
    case 'X':
    case 'Y':
    case 'Z':
        // In mode 2 the axes carry a fixed text instead of a number. It is marked as a length so
        // that a unit still follows it when units are printed.
        if (mode == 2) {
            std::snprintf(value.text, sizeof value.text, "%s", kResetText);
            value.unit = Unit::Length;
            return value;
        }
        // Z is the same in Cartesian and polar display, so only X and Y go on to the conversion.
        // The letter gives the index: 'Z' - 'X' is 2.
        if (letter == 'Z' || mode == 0)
            return length(position[letter - 'X']);
        {
            // In polar display X stands for the radius and Y for the angle: a position of (3, 4)
            // sends 5 for X and about 53.13 degrees for Y.
            double radius = 0.0;
            double theta = 0.0;
            cartesianToPolar(position[0], position[1], radius, theta);
            return letter == 'X' ? length(radius) : angle(theta);
        }
    case 'Q':
        return gDatum.isValid() ? angle(gDatum->getQ()) : Value();
    default:
        return value;
    }
}

// Changes value.text in place through prepareOutputText, which is why the value is not const. With
// labels and units on, a value text of 12.500 named X goes out as "X 12.500 mm" and CR LF.
void sendValueLine(const String& name, Value& value)
{
    if (value.text[0] == '\0')
        return;
    prepareOutputText(value.text);
    char label[kValueSize] = {};
    name.getChars(label, sizeof label);
    // Label and value hold at most 127 characters each; with the spaces, "dms" and CR LF that
    // makes 261, well inside kLineSize.
    char line[kLineSize];
    if (includeLabels())
        std::snprintf(line, sizeof line, "%s %s", label, value.text);
    else
        std::snprintf(line, sizeof line, "%s", value.text);
    if (printUnits() && value.unit != Unit::None) {
        const std::size_t used = std::strlen(line);
        std::snprintf(line + used, sizeof line - used, " %s", unitName(value.unit));
    }
    const std::size_t used = std::strlen(line);
    std::snprintf(line + used, sizeof line - used, "\r\n");
    sendText(line);
}

// The marked features in list order; QUIT ends the sending after the current one. The count sent.
template <typename Send>
int32_t forMarkedFeatures(Send send)
{
    int32_t sent = 0;
    if (!gFeatureList.isValid())
        return sent;
    CountPtr<Feature> feature;
    for (int32_t index = 0; gFeatureList->getAt(index, feature); ++index) {
        // An invalid entry is skipped and does not end the walk; only getAt returning false, or
        // the quit key, does.
        if (!feature.isValid() || !feature->isMarked())
            continue;
        send(feature);
        ++sent;
        // The key is polled after the send, so a feature's lines are never cut in the middle and a
        // quit still returns a count above zero. sendMarkedFeatures relies on that to avoid
        // falling back to another feature after a quit.
        if (pollKeyPress() == kQuitKey)
            break;
    }
    return sent;
}

// The label goes out whatever the label setting says, and no unit is added. The text passes
// through sendTextLine, which prepares it and adds the line end.
void sendLabelledLine(const char* label, const double value, bool isAngle)
{
    char text[kValueSize + 8];
    Value formatted = isAngle ? angle(value) : length(value);
    std::snprintf(text, sizeof text, "%s%s", label, formatted.text);
    sendTextLine(String(text));
}

// "SendThreePlus" and "SendFourPlus": each value on its line with its unit; the magnification.
void sendPositionBlock(bool withZ, bool unitsAlways)
{
    // One reading serves all rows, so X, Y and Z belong to the same moment even if the stage moves
    // during the sending.
    double position[3];
    getDisplayedPosition(position[0], position[1], position[2]);
    struct Row {
        const char* label;
        Value value;
    } rows[4];
    int32_t count = 0;
    rows[count++] = {"X ", length(position[0])};
    rows[count++] = {"Y ", length(position[1])};
    if (withZ)
        rows[count++] = {"Z ", length(position[2])};
    rows[count++] = {"Q ", gDatum.isValid() ? angle(gDatum->getQ()) : Value()};
    for (int32_t i = 0; i < count; ++i) {
        Value& value = rows[i].value;
        // Tested before the label is sent, because the label is a separate send: a missing Q would
        // otherwise leave "Q " standing in front of the next row.
        if (value.text[0] == '\0')
            continue;
        if (includeLabels())
            sendText(rows[i].label);
        prepareOutputText(value.text);
        char line[kLineSize];
        if (unitsAlways || printUnits())
            std::snprintf(line, sizeof line, "%s %s\r\n", value.text, unitName(value.unit));
        else
            std::snprintf(line, sizeof line, "%s\r\n", value.text);
        sendText(line);
    }
    String label;
    int32_t halvane = 0;
    if (video().currentMagnification(label, halvane)) {
        // The label takes at most 127 characters and its zero; the two extra bytes are for CR LF.
        char line[kValueSize + 2];
        label.getChars(line, kValueSize);
        std::strcat(line, "\r\n");
        sendText(line);
    }
}

}  // namespace

// Sources are tried in order: the compensated probe hit when a touch probe is active on a full 3D
// system, then a position held by the video, then the live part position.
void getDisplayedPosition(double& x, double& y, double& z)
{
    PosVec position;
    double held[3] = {};
    if (gSystemConfig.isFull3D() && isTouchProbeActive()) {
        getProbeHitPosition(position);
    } else if (video().getVideoHeldPosition(held)) {
        position = PosVec(held[0], held[1], held[2]);
    } else {
        gCoordinateConverter.getPartPosition(position);
    }
    // Guided: the distance still to go, so that the DRO reads zero at the target.
    if (gGuidePositions.isActive()) {
        // The target is subtracted whichever source supplied the position: at X 12.5 with a target
        // of 10, X becomes 2.5.
        PosVec target;
        gGuidePositions.getTarget(target);
        position = PosVec(position.x() - target.x(), position.y() - target.y(), position.z() - target.z());
    }
    x = position.x();
    y = position.y();
    z = position.z();
}

// Converts the hit from counts to part coordinates, then moves it by the tip radius along the
// approach direction. Without a tip, or with a radius that is not above zero, out keeps the
// uncompensated point.
void getProbeHitPosition(PosVec& out)
{
    double raw[3] = {};
    double approach[3] = {};
    // A hard probe has no latched hit, so the datum's present counts and axis directions are used.
    // Without a datum they stay zero.
    if (gProbeSettings.getHardProbe()) {
        if (gDatum.isValid()) {
            for (int32_t axis = 0; axis < 3; ++axis) {
                raw[axis] = gDatum->getAxisCounts(axis);
                approach[axis] = gDatum->getAxisDirection(axis);
            }
        }
    } else {
        // The point the board event handlers latched last (zeros before the first).
        for (int32_t axis = 0; axis < 3; ++axis) {
            raw[axis] = gLatchedCounts[axis];
            approach[axis] = gLatchedDirection[axis];
        }
    }
    gCoordinateConverter.countsToPartPosition(out, raw[0], raw[1], raw[2]);
    CountPtr<ProbeTip> tip;
    if (ProbeHolderManager* manager = probeHolderManager())
        manager->getCurrentTip(tip);
    if (!tip.isValid())
        return;
    const double r = tip->getMajorRadius();
    // Written as a negated comparison so that a NaN radius also ends here and does not spread into
    // the position.
    if (!(r > 0.0))
        return;
    UnitVec direction;
    gCoordinateConverter.countsToPartDirection(direction, approach[0], approach[1], approach[2]);
    const double u[3] = {direction.x(), direction.y(), direction.z()};
    // k becomes the axis with the largest direction component. On a tie the lower axis stays,
    // because the comparison is strict.
    int32_t k = 0;
    for (int32_t i = 1; i < 3; ++i) {
        if (std::fabs(u[i]) > std::fabs(u[k]))
            k = i;
    }
    const int32_t p = gSystemProjection.getCode();
    double position[3] = {out.x(), out.y(), out.z()};
    // Compensation runs along one axis in Cartesian display, or when the approach is mainly along
    // the normal of the projection plane. Codes 1 and 2 have X and Y as normal; 0, 3 and 4 have Z.
    const bool alongAxis =
        displayMode() == 0 || (k == 2 && (p == 0 || p == 4 || p == 3)) || (p == 1 && k == 0) || (p == 2 && k == 1);
    if (alongAxis) {
        // The sign follows the approach: with a radius of 1.5, a hit at Z 4 approached along -Z
        // becomes 2.5.
        position[k] += u[k] >= 0.0 ? r : -r;
    } else {
        // Radially within the projection plane.
        const int32_t normal = p == 1 ? 0 : p == 2 ? 1 : 2;
        // v is the line from the origin to the hit within the plane. For a hit at (30, 40, 0)
        // approached along (0.6, 0.8, 0) with radius 1, the length is 50 and the dot product is
        // 50, so the result is (30.6, 40.8, 0).
        double v[3] = {position[0], position[1], position[2]};
        v[normal] = 0.0;
        auto isZero = [](const double w[3]) {
            return std::fabs(w[0]) <= 1e-8 && std::fabs(w[1]) <= 1e-8 && std::fabs(w[2]) <= 1e-8;
        };
        // A hit at the origin has no radial direction, so the in-plane part of the approach
        // replaces it. If that is zero too, the return below avoids a division by zero and leaves
        // out uncompensated.
        if (isZero(v)) {
            for (int32_t i = 0; i < 3; ++i)
                v[i] = i == normal ? 0.0 : u[i];
        }
        if (isZero(v))
            return;
        const double norm = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        const double dot = v[0] * u[0] + v[1] * u[1] + v[2] * u[2];
        // The dot product only decides between outward and inward; v need not have unit length for
        // that.
        const double signedR = dot >= 0.0 ? r : -r;
        for (int32_t i = 0; i < 3; ++i)
            position[i] += v[i] / norm * signedR;
    }
    out = PosVec(position[0], position[1], position[2]);
}

// Marked features take the place of the position: when there are any, the displayed position is
// not sent at all. Names without a value are skipped, the others keep the order of the list.
void sendAxisValues(const Array<String>& names)
{
    if (getMarkedFeatureCount() > 0) {
        forMarkedFeatures([&](const CountPtr<Feature>& feature) {
            for (uint32_t i = 0; i < names.count(); ++i) {
                String name;
                names.get(i, name);
                Value value = featureValue(*feature, letterOf(name));
                sendValueLine(name, value);
            }
        });
        return;
    }
    double position[3];
    // Read once before the loop so that all names describe the same position.
    getDisplayedPosition(position[0], position[1], position[2]);
    for (uint32_t i = 0; i < names.count(); ++i) {
        String name;
        names.get(i, name);
        Value value = positionValue(position, letterOf(name));
        sendValueLine(name, value);
    }
}

void sendPositionLine(const String& name)
{
    Array<String> names;
    names.append(name);
    sendAxisValues(names);
}

// Keeps the first 127 characters and sends nothing for an empty text. The buffer's two extra bytes
// are for the CR LF appended after the preparation.
void sendTextLine(const String& text)
{
    char line[kValueSize + 2] = {};
    text.getChars(line, kValueSize);
    if (line[0] == '\0')
        return;
    prepareOutputText(line);
    std::strcat(line, "\r\n");
    sendText(line);
}

// Sends a block of lines and ends it with an empty one. Which lines appear depends on the feature:
// Z needs the axis enabled in the system as well, and the form needs a valid fit result.
void sendFeatureData(const CountPtr<Feature>& feature)
{
    if (!feature.isValid())
        return;
    Feature& f = *feature;
    char label[kValueSize] = {};
    char name[kValueSize] = {};
    f.getLabel().getChars(label, sizeof label);
    lookupText("Name").getChars(name, sizeof name);
    char line[2 * kValueSize + 2];
    std::snprintf(line, sizeof line, "%s %s", name, label);
    sendTextLine(String(line));
    sendLabelledLine("X ", f.values().getX(), false);
    sendLabelledLine("Y ", f.values().getY(), false);
    if (gSystemConfig.isZAxisEnabled() && f.hasZ())
        sendLabelledLine("Z ", f.values().getZ(), false);
    if (f.hasRadius())
        sendLabelledLine("D ", 2.0 * f.values().getRadius(), false);
    if (f.hasAngle()) {
        // Formatted here and not by sendLabelledLine, which has no way to ask for the half-angle
        // format.
        Value value = angle(f.values().getAngle(), f.getType() == kLineType);
        std::snprintf(line, sizeof line, "A %s", value.text);
        sendTextLine(String(line));
    }
    const int32_t type = f.getType();
    if (type == 4 || type == 8 || type == 11)
        sendLabelledLine("L ", f.values().getLength(), false);
    if (type == 8 || type == 11)
        sendLabelledLine("W ", f.values().getWidth(), false);
    CountPtr<MathFeat> result = f.getMathFeat();
    if (f.hasForm() && result.isValid())
        sendLabelledLine("F ", result->getForm(), false);
    sendText("\r\n");
}

// Tries three choices in turn: the marked features, the current feature, then the feature whose id
// equals the number of features in the list.
void sendMarkedFeatures()
{
    if (forMarkedFeatures([](const CountPtr<Feature>& feature) { sendFeatureData(feature); }) > 0)
        return;
    if (!gFeatureList.isValid())
        return;
    CountPtr<Feature> feature;
    const int32_t current = gFeatureList->getCurrentId();
    if (current >= 0 && gFeatureList->findById(current, feature) && feature.isValid()) {
        sendFeatureData(feature);
        return;
    }
    if (gFeatureList->findById(gFeatureList->getCount(), feature))
        sendFeatureData(feature);
}

void setSendStepFeatures(ProgramStepSend& step)
{
    // The step's own list is filled through the reference. Clearing it first means a repeated call
    // replaces the ids and does not add to them.
    Array<int32_t>& ids = step.featureIds();
    ids.removeAll();
    if (!gFeatureList.isValid())
        return;
    CountPtr<Feature> feature;
    for (int32_t index = 0; gFeatureList->getAt(index, feature); ++index) {
        if (feature.isValid() && feature->isMarked())
            ids.append(feature->getId());
    }
    // The last feature is used only when nothing was marked. Marking it has an effect beyond the
    // step: a following sendAxisValues can find a marked feature and send its values instead of
    // the position.
    if (ids.count() > 0 || !gLastFeature.isValid())
        return;
    ids.append(gLastFeature->getId());
    gLastFeature->setMarked(true);
    // The send's tick shows on the feature's row now: nothing else repaints the list after it.
    markWindowDirty(WID_MAIN_CENTER);
    repaintPartial();
}

// The order matters: setSendStepFeatures may mark the last feature, and sendAxisValues decides by
// the marks, so the values sent match the features recorded in the step.
void sendAndRecordValues(const Array<String>& names)
{
    auto* step = new ProgramStepSend(names);
    setSendStepFeatures(*step);
    gProgramManager.addStep(step);
    sendAxisValues(names);
}

int32_t sendTwoEvent(ParamList&, ParamList&)
{
    Array<String> names;
    names.append(String("X"));
    names.append(String("Y"));
    sendAndRecordValues(names);
    return 0;
}

// Sends X, Y and Q with units whatever the print setting says; sendFourPlusEvent adds Z and leaves
// the units to the setting.
int32_t sendThreePlusEvent(ParamList&, ParamList&)
{
    sendPositionBlock(false, true);
    return 0;
}

int32_t sendFourPlusEvent(ParamList&, ParamList&)
{
    sendPositionBlock(true, false);
    return 0;
}

// With a current feature the datum is set on that feature; without one the axes are zeroed where
// they stand.
int32_t zeroTwoEvent(ParamList&, ParamList&)
{
    if (!gDatum.isValid())
        return 0;
    CountPtr<Feature> feature;
    const int32_t current = gFeatureList.isValid() ? gFeatureList->getCurrentId() : -1;
    if (current < 0 || !gFeatureList->findById(current, feature) || !feature.isValid()) {
        coordinateSystem().zeroAxes(3);
        return 0;
    }
    // A feature that later features of another coordinate system follow cannot serve for the
    // datum: its duplicate, measured now, does.
    if (!gFeatureList->onlyDatumFeaturesAfter(feature->getId())) {
        // Remembered so that the check below can tell a new measured feature from one that was
        // already there. If duplicating produced nothing new, the handler ends and the datum stays
        // as it was.
        const CountPtr<Feature> before = gMeasuredFeature;
        feature->duplicate();
        const CountPtr<Feature> copy = gMeasuredFeature;
        if (!copy.isValid() || &*copy == &*feature || (before.isValid() && &*copy == &*before))
            return 0;
        feature = copy;
    }
    coordinateSystem().zeroOnFeature(feature->getId(), feature->getMathFeat(), 3);
    // The announcement, the tolerances and the repaint follow the zeroing so that they work with
    // the new datum.
    EVT_SetEventName(evt::kInchMmStateChanged, ParamList());
    gFeatureList->reapplyTolerances();
    ModalWindow::repaintDesktop();
    return 0;
}
