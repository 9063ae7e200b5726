// The report formula handlers: one interpreter over the generated rows, the hand-written bodies
// of the captions, the axis values and the distance components, and the evaluation by name.
#include "reports/FormulaTable.h"
#include "reports/ReportFormula.h"
#include "reports/ReportLookups.h"

#include "features/core/Feature.h"
#include "features/core/FeatureRows.h"
#include "features/core/ToleranceBinding.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "posvec/Projection.h"
#include "text/TextList.h"

#include <memory>

namespace reportformula {

namespace {

// These must equal the numbers that getType returns, since the type tests below compare against
// them directly.
constexpr int32_t kCircleType = 1;
constexpr int32_t kCylinderType = 3;
constexpr int32_t kDistanceType = 4;
constexpr int32_t kLineType = 5;
constexpr int32_t kPlaneType = 6;
constexpr int32_t kSlotType = 8;
constexpr int32_t kSphereType = 9;
constexpr int32_t kArcType = 10;
constexpr int32_t kRectangleType = 11;
constexpr double kFullTurn = 6.283185307179586;

using LookupFn = bool (*)(const CountPtr<Feature>&, CountPtr<Tol>&);

// In the order of Lookup.
const LookupFn kLookups[] = {
    nullptr,
    hasPositionTolX,
    hasPositionTolY,
    hasPositionTolZ,
    hasBidirTolX,
    hasBidirTolY,
    hasBidirTolZ,
    hasTruePositionTol,
    hasMmcPositionTol,
    hasLmcPositionTol,
    hasDistTolX,
    hasDistTolY,
    hasDistTolZ,
    hasDistTolL,
    hasAngleTol,
    hasLengthTol,
    hasWidthTol,
    isSizeTolRadius,
    isSizeTolDiameter,
    hasRunoutTol,
    hasConcentricityTol,
    hasParallelismTol,
    hasPerpendicularityTol,
    hasAngularityTol,
    hasFormTol,
};
// The table is indexed by the Lookup value, so a new lookup needs its function at the same
// position. This check catches a missing entry but not two entries swapped. Position 0 is null and
// stands for kNone, so it must be ruled out before a call.
static_assert(sizeof(kLookups) / sizeof(kLookups[0]) == size_t(Lookup::kForm) + 1);

// Without display settings the mode counts as 0, the mode in which reportAxisValue shows X and Y
// without a tolerance; the polar rows need mode 1.
int32_t displayMode() { return gDisplaySettings.isValid() ? gDisplaySettings->getDisplayMode() : 0; }

// The new String passes to whoever reads the output cells; evaluateReportFormula deletes it. The
// cell keeps only the pointer, so a second call for the same output would lose the first string.
// The value becomes 0.0 because the text carries the result.
void writeText(ParamList& output, const String& text)
{
    output.setDouble(kCellValue, 0.0);
    output.setPointer(kCellText, new String(text));
    output.setLong(kCellKind, kReportText);
}

void writeLabel(ParamList& output, const char* key) { output.setPointer(kCellLabel, new String(currentText(key))); }

// The coordinate axis that a report axis names in the projection: the plane's first, second axis
// and its normal.
int32_t turnedAxis(int32_t projection, int32_t axis)
{
    // In YZ the report axes 0, 1, 2 become 1, 2, 0, that is Y, Z, X. In ZX they become 2, 0, 1,
    // that is Z, X, Y. XY, 3D and other codes leave the axis as it is.
    if (projection == Projection::kYZ)
        return (axis + 1) % 3;
    if (projection == Projection::kZX)
        return (axis + 2) % 3;
    return axis;
}

double coordinate(Feature& feature, int32_t axis)
{
    return axis == 0 ? feature.values().getX() : axis == 1 ? feature.values().getY() : feature.values().getZ();
}

bool isRound(int32_t type)
{
    return type == kCircleType || type == kArcType || type == kSphereType || type == kCylinderType;
}

// Whether the feature's radius/diameter setting shows the radius; false for a feature without one.
bool showsRadius(int32_t type, bool& radius)
{
    // radius is not written on this path, so a caller must test the return value before it looks
    // at radius, as the && chains in isValid do.
    if (!gSetupSettings.isValid() || !isRound(type))
        return false;
    const SetupSettings& s = *gSetupSettings;
    // The last branch can only be the cylinder, because isRound lets just four types through.
    radius = type == kCircleType   ? s.getCircleRadDiam()
             : type == kArcType    ? s.getArcRadDiam()
             : type == kSphereType ? s.getSphereRadDiam()
                                   : s.getCylRadDiam();
    return true;
}

// Decides whether a row has something to show. found says that the row's tolerance lookup
// succeeded; for the rules named kLookupOr it is enough alone, and the rest of the line is what
// lets a feature without that tolerance show the item too.
bool isValid(const FormulaRow& row, Feature& feature, bool found)
{
    const int32_t type = feature.getType();
    bool radius = false;
    switch (row.validity) {
    case Validity::kBody:
        return false;
    case Validity::kAlways:
        return true;
    case Validity::kLookup:
        return found;
    case Validity::kPosition:
        return feature.hasPosition();
    case Validity::kPolar:
        // Here a found tolerance counts against the row: the polar value shows only while no
        // tolerance covers it.
        return !found && feature.hasPosition() && displayMode() == 1;
    case Validity::kLookupOrDistance:
        return found || type == kDistanceType;
    case Validity::kLookupOrSlotRect:
        return found || type == kSlotType || type == kRectangleType;
    case Validity::kLookupOrRadius:
        // This rule and the next complement each other. A circle without a matching tolerance
        // whose setting says radius passes here and fails for the diameter, so only one of the two
        // sizes appears.
        return found || (showsRadius(type, radius) && radius);
    case Validity::kLookupOrDiameter:
        return found || (showsRadius(type, radius) && !radius);
    case Validity::kLookupOrRound:
        return found || isRound(type);
    case Validity::kLookupOrForm:
        return found || feature.hasForm();
    case Validity::kLookupOrAngle:
        return found || feature.hasAngle();
    }
    return false;
}

int32_t kindOf(const FormulaRow& row, Feature& feature)
{
    switch (row.kind) {
    case Kind::kLength:
        return kReportLength;
    case Kind::kText:
        return kReportText;
    case Kind::kLineAngleSigned:
        return kReportLineAngleSigned;
    case Kind::kAngle3:
        return kReportAngle;
    case Kind::kAngle:
        // A line has no direction to tell 10 degrees from 190, so its angle is folded below 180;
        // other types keep the full circle.
        return feature.getType() == kLineType ? kReportLineAngle : kReportAngle;
    }
    return kReportLength;
}

// The operation's value; false when it reads a tolerance and none was handed back, or its
// feature coordinate cannot be had.
bool readOp(const FormulaRow& row, uint8_t index, Feature& feature, const CountPtr<Tol>& tol, double& out)
{
    // index picks an entry of the operation table that the rows share. On a false return out is
    // left untouched, so callers preset it with kReportMissing and can go on without testing the
    // result.
    const FormulaOp& op = kFormulaOps[index];
    switch (op.form) {
    case OpForm::kNone:
    case OpForm::kText:
        return false;
    case OpForm::kZero:
        out = 0.0;
        return true;
    case OpForm::kTol:
    case OpForm::kTolSum: {
        if (!tol.isValid())
            return false;
        const TolValues values = tol->values();
        out = op.tol(values);
        if (op.form == OpForm::kTolSum)
            out += op.tol2(values);
        return true;
    }
    case OpForm::kFeature:
        out = (feature.values().*op.feature)();
        return true;
    case OpForm::kTwiceFeature:
        out = 2.0 * (feature.values().*op.feature)();
        return true;
    case OpForm::kFullTurnMinus:
        // Gives the same angle measured the other way round: 1.0 rad becomes about 5.283 rad.
        out = kFullTurn - (feature.values().*op.feature)();
        return true;
    case OpForm::kPlaneOrFeature:
        out = feature.getType() == kPlaneType ? (feature.values().*op.feature)() : (feature.values().*op.feature2)();
        return true;
    case OpForm::kTurned: {
        const int32_t projection = feature.values().getProjectionCode();
        // A projection code outside this range has no axis order, so the value counts as
        // unreadable instead of falling back to X, Y, Z.
        if (projection < Projection::k3D || projection > Projection::kXY)
            return false;
        out = coordinate(feature, turnedAxis(projection, row.turn));
        return true;
    }
    }
    return false;
}

void runCaption(const FormulaRow& row, Feature& feature, ParamList& output)
{
    String text;
    switch (Caption(row.detail)) {
    case Caption::kPass: {
        // Any result other than pass or fail leaves the text empty, while the row itself stays
        // valid.
        const int32_t result = toleranceBinding::getOverallResult(feature);
        text = result == kTolPass ? "P" : result == kTolFail ? "F" : "";
        break;
    }
    case Caption::kType:
        text = feature.getTypeText();
        break;
    case Caption::kId:
        text = feature.getName();
        break;
    case Caption::kId0: {
        // Pads the name to three characters behind one blank: "7" gives " 007", "42" gives " 042"
        // and "123" gives " 123". Longer names, and an empty one, get just the blank.
        const uint32_t length = feature.getName().length();
        text = length == 1 ? " 00" : length == 2 ? " 0" : " ";
        text.append(feature.getName());
        break;
    }
    case Caption::kId2:
        text = " ";
        text.append(feature.getName());
        break;
    case Caption::kLabel:
        text = featureRows::getPrintedLabel(feature);
        break;
    case Caption::kUnits:
        text = gDisplaySettings.isValid() && gDisplaySettings->isInch() ? " inch" : " mm";
        break;
    case Caption::kAngles:
        text = gDisplaySettings.isValid() && gDisplaySettings->isDms() ? " DMS" : " DD";
        break;
    case Caption::kBlank:
        text = " ";
        break;
    }
    writeText(output, text);
}

// "rptx", "rpty", "rptz": the report axis turned into the projection's coordinate axis; a 3D
// cylinder is seen across its dominant axis.
void reportAxisValue(int32_t axis, const CountPtr<Feature>& feature, ParamList& output)
{
    int32_t projection = feature->values().getProjectionCode();
    int32_t across = 0;
    // getAxisProjection is asked only for a 3D cylinder. When it returns false the projection
    // stays 3D and the axes are not turned.
    if (projection == Projection::k3D && feature->getType() == kCylinderType &&
        feature->values().getAxisProjection(across))
        projection = across;
    const int32_t coordinateAxis = turnedAxis(projection, axis);
    CountPtr<Tol> tol;
    bool valid = false;
    if (coordinateAxis == 0 || coordinateAxis == 1) {
        writeLabel(output, coordinateAxis == 0 ? "TolLabelX" : "TolLabelY");
        // Only the lookup's answer matters here; the value itself comes from the feature, and tol
        // is not read.
        const bool covered = coordinateAxis == 0 ? hasPositionTolX(feature, tol) : hasPositionTolY(feature, tol);
        valid = covered || (feature->hasPosition() && displayMode() == 0);
    } else {
        writeLabel(output, "TolLabelZ");
        // Returning early leaves the valid cell at the 0 that evaluateReportFormula preset. The
        // label written above is still collected and deleted there.
        if (!feature->hasZ())
            return;
        // Unlike X and Y, Z depends neither on a tolerance nor on the display mode.
        valid = feature->hasPosition();
    }
    output.setInt(kCellValid, valid ? 1 : 0);
    if (valid)
        output.setDouble(kCellValue, coordinate(*feature, coordinateAxis));
}

// "rptxdist", "rptydist", "rptzdist".
void reportDistanceComponent(int32_t axis, const CountPtr<Feature>& feature, ParamList& output)
{
    static const char* const kLabels[] = {"TolLabelDX", "TolLabelDY", "TolLabelDZ"};
    static const LookupFn kCovered[] = {hasDistTolX, hasDistTolY, hasDistTolZ};
    // Label, lookup and value all use the turned axis, so they stay together: in ZX, "rptxdist"
    // has axis 0, which turns into 2 and gives the DZ label, hasDistTolZ and the Z value.
    const int32_t coordinateAxis = turnedAxis(feature->values().getProjectionCode(), axis);
    writeLabel(output, kLabels[coordinateAxis]);
    if (coordinateAxis == 2 && !feature->hasZ())
        return;
    CountPtr<Tol> tol;
    // A distance feature shows its components even without a tolerance; other types need the one
    // for this axis.
    const bool valid = kCovered[coordinateAxis](feature, tol) || feature->getType() == kDistanceType;
    output.setInt(kCellValid, valid ? 1 : 0);
    if (valid)
        output.setDouble(kCellValue, coordinate(*feature, coordinateAxis));
}

void runPlusMinus(const FormulaRow& row, Feature& feature, const CountPtr<Tol>& tol, ParamList& output)
{
    if (!tol.isValid())
        return;
    // An operation that cannot be read leaves its number missing. The excess functions then return
    // false and the bar becomes a single blank, so no half-computed result is shown.
    double upper = kReportMissing, lower = kReportMissing, actual = kReportMissing, nominal = kReportMissing;
    // The row's operations have a fixed order: upper limit, lower limit, actual, nominal. Swapping
    // two of them in a row would give a plausible but wrong result.
    readOp(row, row.ops[0], feature, tol, upper);
    readOp(row, row.ops[1], feature, tol, lower);
    readOp(row, row.ops[2], feature, tol, actual);
    const bool angle = row.kind == Kind::kLineAngleSigned;
    // The excess comes first: outside the limits the cell shows by how much, and only an actual
    // within them gets the bar. The nominal is therefore read only after this.
    if (angle ? setAngleExcess(output, actual, lower, upper) : setLinearExcess(output, actual, lower, upper))
        return;
    readOp(row, row.ops[3], feature, tol, nominal);
    writeText(output, makePlusMinusBar(actual, nominal, lower, upper));
}

void runCoef(const FormulaRow& row, Feature& feature, ParamList& output)
{
    static const char* const kTurnedKeys[] = {"TolCoefX",     "TolCoefY",     "TolCoefZ",
                                              "TolCoefXDist", "TolCoefYDist", "TolCoefZDist"};
    const char* key = row.key;
    if (row.turn >= 0) {
        const int32_t projection = feature.values().getProjectionCode();
        if (projection < Projection::k3D || projection > Projection::kXY)
            return;
        // Turns 0 to 2 name the position axes and 3 to 5 the distance axes. Turn 4 in YZ gives
        // distance 3 and report axis 1, which turns into 2, so entry 5, "TolCoefZDist", is used. A
        // negative turn keeps the row's own key.
        const int32_t distance = row.turn >= 3 ? 3 : 0;
        key = kTurnedKeys[distance + turnedAxis(projection, row.turn - distance)];
    }
    writeText(output, currentText(key));
}

}  // namespace

// Runs one table row as a formula handler: fetch the feature, look up the tolerance, decide
// validity, then let the row's family write the cells. It returns 1 on each path, even without a
// feature; whether there is a result is told by the valid cell alone. It relies on the cells being
// preset, since several paths write only some of them or none.
int32_t runFormulaRow(const FormulaRow& row, ParamList& input, ParamList& output)
{
    const CountPtr<Feature> feature = getFormulaFeature(input);
    if (!feature.isValid())
        return 1;
    // The axis and distance families leave before the common steps, because they choose their own
    // lookup after turning the axis, test for Z only if the turned axis is Z, and write the valid
    // cell themselves.
    if (row.family == Family::kAxis) {
        reportAxisValue(row.turn, feature, output);
        return 1;
    }
    if (row.family == Family::kDistance) {
        // Distance rows number their axes 3 to 5, as runCoef also expects, so 3 is taken off to
        // get axis 0 to 2.
        reportDistanceComponent(row.turn - 3, feature, output);
        return 1;
    }
    if (row.needsZ && !feature->hasZ())
        return 1;
    CountPtr<Tol> tol;
    // The kNone test must stand first, as the table holds a null function there. Later steps that
    // read limits test tol itself and not found.
    const bool found = row.lookup != Lookup::kNone && kLookups[size_t(row.lookup)](feature, tol);
    const bool valid = isValid(row, *feature, found);
    output.setInt(kCellValid, valid ? 1 : 0);
    switch (row.family) {
    case Family::kCaption:
        if (valid)
            runCaption(row, *feature, output);
        break;
    case Family::kCoef:
        if (valid)
            runCoef(row, *feature, output);
        break;
    case Family::kValue: {
        double value = kReportMissing;
        // An operation that reads the tolerance may write its value even if the row is not valid;
        // evaluateReportFormula passes values on only when the valid cell is set.
        const bool readsTolerance =
            kFormulaOps[row.ops[0]].form == OpForm::kTol || kFormulaOps[row.ops[0]].form == OpForm::kTolSum;
        if ((valid || readsTolerance) && readOp(row, row.ops[0], *feature, tol, value))
            output.setDouble(kCellValue, value);
        // A length needs no write because kReportLength is the kind that evaluateReportFormula
        // presets.
        if (row.kind != Kind::kLength)
            output.setLong(kCellKind, kindOf(row, *feature));
        break;
    }
    case Family::kRef:
        // The texts share one buffer: copied at once.
        if (tol.isValid())
            writeText(output, String(kFormulaOps[row.ops[0]].text(tol->values())));
        break;
    case Family::kPlusMinus:
        runPlusMinus(row, *feature, tol, output);
        break;
    case Family::kBlank: {
        const BlankWhen when = BlankWhen(row.detail);
        if ((when == BlankWhen::kValid && valid) || (when == BlankWhen::kTolerance && tol.isValid()))
            writeText(output, String(" "));
        break;
    }
    // Both were handled before the switch; they are listed so that it names each family.
    case Family::kAxis:
    case Family::kDistance:
        break;
    }
    return 1;
}

}  // namespace reportformula

CountPtr<Feature> getFormulaFeature(ParamList& input)
{
    // address starts as null, so a cell that yields no pointer ends in the empty CountPtr. The
    // cast cannot be checked: cell 0 must hold the address of a CountPtr<Feature>, which has to
    // stay alive during the call.
    void* address = nullptr;
    input.getPointer(0, address);
    return address != nullptr ? *static_cast<const CountPtr<Feature>*>(address) : CountPtr<Feature>();
}

namespace {

// The string of a pointer cell that a handler made; null for any other cell.
std::unique_ptr<String> takeString(const ParamList& output, uint32_t index)
{
    Param cell;
    // The tag test keeps a number in this cell from being taken for an address. Ownership passes
    // to the unique_ptr while the cell still holds the pointer, so each cell may be taken only
    // once, and a handler must not put one String in two cells.
    if (!output.getParam(index, cell) || cell.tag() != Param::kPointer)
        return nullptr;
    void* pointer = nullptr;
    cell.load(&pointer);
    return std::unique_ptr<String>(static_cast<String*>(pointer));
}

bool isToleranceFieldName(const char* name)
{
    // The tests run left to right and stop at the end of a short name: for "G" the second
    // character is the end mark, so the third is not read.
    return (name[0] == 'G' || name[0] == 'g') && (name[1] == 'T' || name[1] == 't') &&
           (name[2] == 'F' || name[2] == 'f');
}

}  // namespace

bool evaluateReportFormula(CountPtr<Feature>& feature, const char* name, double& value, String& text, int32_t& kind,
                           String& label)
{
    value = kReportMissing;
    text = "DNA";
    label = "DNA";
    if (!feature.isValid() || name == nullptr)
        return false;
    // Names that begin with GTF, in either case, are answered without running a handler when the
    // feature has no tolerances at all.
    if (isToleranceFieldName(name) && !feature->tolerances().any())
        return false;
    ParamList input;
    ParamList output;
    std::unique_ptr<String> handlerText;
    std::unique_ptr<String> handlerLabel;
    try {
        input.setPointer(0, &feature);
        // The presets stand for no result: a handler that writes nothing reads back as not valid,
        // and one that sets only the valid cell yields a missing length with empty text and label.
        output.setInt(kCellValid, 0);
        output.setDouble(kCellValue, kReportMissing);
        output.setPointer(kCellText, nullptr);
        output.setLong(kCellKind, kReportLength);
        output.setPointer(kCellLabel, nullptr);
        const int32_t ran = CMD_ExecuteFormula(name, input, output);
        // Both strings are taken before validity is tested, because a handler may have made a
        // label and then found no value. They are deleted on return either way.
        handlerText = takeString(output, kCellText);
        handlerLabel = takeString(output, kCellLabel);
        int32_t valid = 0;
        if (ran == 0 || !output.getInt(kCellValid, valid) || valid == 0)
            return false;
        // The cells are read into locals first, so a ParamError thrown by a read leaves the
        // caller's kind unchanged.
        double resultValue = kReportMissing;
        int32_t resultKind = kind;
        output.getDouble(kCellValue, resultValue);
        output.getLong(kCellKind, resultKind);
        value = resultValue;
        kind = resultKind;
        text = handlerText != nullptr ? *handlerText : String();
        label = handlerLabel != nullptr ? *handlerLabel : String();
        return true;
    } catch (const ParamError& error) {
        gOtLog << "Report formula " << name << ": ParamError " << int32_t(error.code()) << '\n';
    }
    value = kReportMissing;
    text = "DNA";
    label = "DNA";
    return false;
}

String makePlusMinusBar(double actual, double nominal, double lower, double upper)
{
    // Exact comparison works because a missing value is this constant assigned as it is, not a
    // computed number.
    if (actual == kReportMissing || nominal == kReportMissing || lower == kReportMissing || upper == kReportMissing)
        return String(" ");
    char bar[] = "|   .   |";
    // Each side is split into quarters of its own, so unequal limits work. With nominal 10, lower
    // 8 and upper 14 the steps are 0.5 and 1. An actual of 12.5 lies beyond 11 and 12 but not 13
    // and gives "|   .++ |"; 8.75 lies below 9.5 and 9 but not 8.5 and gives "| --.   |". An
    // actual exactly on a step does not get that step's mark.
    const double lowerStep = (nominal - lower) / 4.0;
    const double upperStep = (upper - nominal) / 4.0;
    for (int32_t mark = 1; mark <= 3; ++mark) {
        if (nominal - mark * lowerStep > actual)
            bar[4 - mark] = '-';
        if (nominal + mark * upperStep < actual)
            bar[4 + mark] = '+';
    }
    return String(bar);
}

namespace {

// The excess of an actual outside its limits; false inside them or with a value missing.
bool excessOf(double actual, double lower, double upper, double& excess)
{
    if (lower == kReportMissing || upper == kReportMissing || actual == kReportMissing)
        return false;
    // The sign tells the side: with limits 8 and 14, an actual of 7 gives -1 and 15 gives 1. An
    // actual equal to a limit counts as inside.
    if (lower > actual)
        excess = actual - lower;
    else if (upper < actual)
        excess = actual - upper;
    else
        return false;
    return true;
}

}  // namespace

bool setLinearExcess(ParamList& output, double actual, double lower, double upper)
{
    double excess = 0.0;
    if (!excessOf(actual, lower, upper, excess))
        return false;
    // Without display settings the plain number is written, with no conversion to the display
    // unit.
    String text = gDisplaySettings.isValid() ? gDisplaySettings->formatLinear(excess) : String(excess);
    if (text.length() > 0 && text[0] == ' ')
        text.strDelete(0, 1);
    output.setDouble(kCellValue, 0.0);
    output.setPointer(kCellText, new String(text));
    output.setLong(kCellKind, kReportText);
    return true;
}

bool setAngleExcess(ParamList& output, double actual, double lower, double upper)
{
    double excess = 0.0;
    if (!excessOf(actual, lower, upper, excess))
        return false;
    // The excess stays a number in radians and the kind tells the consumer how to show it. The
    // text cell is not written, so the caller of evaluateReportFormula gets an empty text.
    output.setDouble(kCellValue, excess);
    output.setLong(kCellKind, kReportLineAngleSigned);
    return true;
}
