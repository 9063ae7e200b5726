/*
 * Judges how far a feature's actual position lies from its nominal, as a diameter compared with a
 * zone. The evaluating methods run through evaluateRound, which asks computeTruePosition for the
 * value and the position it belongs to. When that position differs from the stored actuals,
 * setActuals stores it and evaluates again, so evaluation is recursive and m_evalDepth bounds it.
 * Reading fills a Record that is checked whole before takeRecord changes the object.
 */
#include "tolerances/core/RFSTol.h"

#include <cmath>

#include "geometry/core/MathFeat.h"
#include "geometry/core/RefFrame.h"
#include "posvec/PosVec.h"
#include "storage/TokenFile.h"
#include "string/String.h"
#include "text/TextList.h"
#include "tolerances/core/TolFeatureView.h"

namespace {

constexpr int32_t kRfsCylinderType = 3;
constexpr int32_t kRfsLastProjection = 4;  // "**", none
// An evaluation that stores new actuals runs again; this many entries in a row compute.
constexpr int32_t kDeepestEvaluation = 5;

}  // namespace

RFSTol::RFSTol(int32_t featureId, int32_t featureType)
    : RFSTol(featureId, featureType, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0)
{}

RFSTol::RFSTol(int32_t featureId, int32_t featureType, double xAct, double yAct, double zAct, double xNom, double yNom,
               double zNom, double diameterZone, int32_t projection)
    : Tol(featureId, featureType)
{
    // The Tol constructor leaves the type at none, and readBase refuses a record whose type or
    // group differs from the object's, so both are set before any read.
    setTypeAndGroup(kTolTypeRfs, kTolGroupPosition);
    setValues(xAct, yAct, zAct, xNom, yNom, zNom, diameterZone, projection);
}

RFSTol::RFSTol(const RFSTol& other) : Tol(other)
{
    // setValues also clears the nesting depth, so a copy taken during an evaluation starts
    // counting afresh.
    setValues(other.m_xAct, other.m_yAct, other.m_zAct, other.m_xNom, other.m_yNom, other.m_zNom, other.m_diameterZone,
              other.m_projection);
}

RFSTol& RFSTol::operator=(const RFSTol& other)
{
    if (this == &other)
        return *this;
    setValues(other.m_xAct, other.m_yAct, other.m_zAct, other.m_xNom, other.m_yNom, other.m_zNom, other.m_diameterZone,
              other.m_projection);
    Tol::operator=(other);
    return *this;
}

void RFSTol::setValues(double xAct, double yAct, double zAct, double xNom, double yNom, double zNom,
                       double diameterZone, int32_t projection)
{
    m_xAct = xAct;
    m_yAct = yAct;
    m_zAct = zAct;
    m_xNom = xNom;
    m_yNom = yNom;
    m_zNom = zNom;
    m_diameterZone = diameterZone;
    m_projection = projection;
    m_evalDepth = 0;
}

int32_t RFSTol::setActuals(double x, double y, double z)
{
    // Assigned directly, not through setValues: evaluateRound calls this while it runs, and
    // setValues would reset m_evalDepth and defeat the nesting limit.
    m_xAct = x;
    m_yAct = y;
    m_zAct = z;
    return evaluate();
}

double RFSTol::getZone() const { return roundToDisplay(m_diameterZone); }
double RFSTol::getXAct() const { return roundToDisplay(m_xAct); }
double RFSTol::getYAct() const { return roundToDisplay(m_yAct); }
double RFSTol::getZAct() const { return roundToDisplay(m_zAct); }
double RFSTol::getXNom() const { return roundToDisplay(m_xNom); }
double RFSTol::getYNom() const { return roundToDisplay(m_yNom); }
double RFSTol::getZNom() const { return roundToDisplay(m_zNom); }

bool RFSTol::isUnset() const
{
    return m_xNom == kTolMissing && m_yNom == kTolMissing && m_zNom == kTolMissing && m_diameterZone == kTolMissing;
}

double RFSTol::getEvaluationZone() const { return isUnset() ? kTolMissing : getZone(); }

TolValues RFSTol::values() const
{
    const auto deviation = [this](double nominal, double actual, double rounded) {
        return nominal == kTolMissing ? kTolMissing : roundToDisplay(actual - rounded);
    };
    TolValues v;
    v.x.nominal = getXNom();
    v.y.nominal = getYNom();
    v.z.nominal = getZNom();
    v.x.actual = getXAct();
    v.y.actual = getYAct();
    v.z.actual = getZAct();
    v.x.deviation = deviation(m_xNom, v.x.actual, v.x.nominal);
    v.y.deviation = deviation(m_yNom, v.y.actual, v.y.nominal);
    v.z.deviation = deviation(m_zNom, v.z.actual, v.z.nominal);
    double x, y, z;
    // x, y and z are dropped, so showing the values stores nothing; a cylinder's true position may
    // belong to an axis end the actuals above do not hold yet.
    v.truePosition.actual = computeTruePosition(x, y, z);
    v.truePosition.zone = getZone();
    return v;
}

bool RFSTol::cylinderEnds(const TolFeatureView& feature, int32_t& p, double n1, double n2, double& value, double& x,
                          double& y, double& z) const
{
    // Reaches the caller even when the ends cannot be had, so computeTruePosition then goes on in
    // the axis projection.
    if (feature.hasAxisProjection)
        p = feature.axisProjection;
    const CountPtr<MathFeat>& result = feature.result;
    PosVec ends[2];
    if (!result.isValid() || !result->getStart(ends[0]) || !result->getEnd(ends[1]))
        return false;
    const CountPtr<RefFrame> display = result->getDisplayFrame();
    const CountPtr<RefFrame> measure = result->getMeasureFrame();
    if (!display.isValid() || !measure.isValid() || !measure->convertPos(ends[0], display) ||
        !measure->convertPos(ends[1], display))
        return false;
    // u, v in the plane across the axis, w along it; "3D" and "**" take X, Y.
    const int32_t plane = p >= Projection::kYZ && p <= Projection::kXY ? p : Projection::kXY;
    double t[2], u[2], v[2], w[2];
    for (int i = 0; i < 2; ++i) {
        ends[i].getComponents(plane, u[i], v[i], w[i]);
        // The distance uses rounded components, while x, y and z receive the unrounded ones. With
        // u 10.03, v 20.04, nominals 10 and 20 and a step of 0.01, t is 2 * sqrt(0.0009 + 0.0016)
        // = 0.1.
        const double du = roundToDisplay(u[i]) - n1;
        const double dv = roundToDisplay(v[i]) - n2;
        t[i] = roundToDisplay(2.0 * std::sqrt(du * du + dv * dv));
    }
    // A tie goes to the end.
    const int i = t[1] < t[0] ? 0 : 1;
    x = u[i];
    y = v[i];
    z = w[i];
    value = t[i];
    return true;
}

double RFSTol::computeTruePosition(double& x, double& y, double& z) const
{
    if (isUnset())
        return kTolMissing;
    // Preset to the stored actuals, so evaluateRound sees a change only when a cylinder end
    // replaces them.
    x = m_xAct;
    y = m_yAct;
    z = m_zAct;
    const double a1 = getXAct(), a2 = getYAct(), a3 = getZAct();
    const double n1 = getXNom(), n2 = getYNom(), n3 = getZNom();
    int32_t p = m_projection;
    if (p == Projection::k3D) {
        TolFeatureView feature;
        if (!tolFeatureFinder().findFeature(getFeatureId(), feature))
            return kTolMissing;
        double value = 0.0;
        if (feature.type == kRfsCylinderType && cylinderEnds(feature, p, n1, n2, value, x, y, z))
            return value;
    }
    if (p == Projection::k3D) {
        if (n1 == kTolMissing || n2 == kTolMissing || n3 == kTolMissing)
            return kTolMissing;
        return roundToDisplay(2.0 * std::sqrt((a1 - n1) * (a1 - n1) + (a2 - n2) * (a2 - n2) + (a3 - n3) * (a3 - n3)));
    }
    // Outside "3D" the third nominal takes no part and may be missing.
    if (n1 == kTolMissing || n2 == kTolMissing)
        return kTolMissing;
    return roundToDisplay(2.0 * std::sqrt((a1 - n1) * (a1 - n1) + (a2 - n2) * (a2 - n2)));
}

int32_t RFSTol::evaluateRound(Round mode)
{
    const bool store = mode != Round::kAnswer;
    int32_t result = kTolPass;
    if (isUnset()) {
        if (store)
            setResult(result);
    } else if (++m_evalDepth >= kDeepestEvaluation) {
        // Four nested entries compute; the fifth raises the depth to 5 and answers the result
        // stored so far, or not evaluated in a round that stores nothing.
        result = store ? getResult() : kTolNotEvaluated;
    } else {
        const double kept[3] = {m_xAct, m_yAct, m_zAct};
        double x = kept[0], y = kept[1], z = kept[2];
        const double value = computeTruePosition(x, y, z);
        result = getEvaluationZone() >= value ? kTolPass : kTolFail;
        // Stored before the nested run below, which may answer this result if it hits the limit.
        if (store)
            setResult(result);
        // setActuals calls the virtual evaluate, so a derived class's whole judgement runs inside
        // and may store another result. If the feature is unchanged, the next round finds the same
        // axis end, sees no difference and the nesting stops.
        if (x != kept[0] || y != kept[1] || z != kept[2])
            setActuals(x, y, z);
        // kStore answers what the nested run left behind, kVerdict puts this round's verdict back
        // over it, and kAnswer returns its verdict without storing it.
        if (mode == Round::kStore)
            result = getResult();
        else if (mode == Round::kVerdict)
            setResult(result);
    }
    m_evalDepth = 0;
    return result;
}

int32_t RFSTol::evaluate() { return evaluateRound(Round::kStore); }

int32_t RFSTol::evaluatePosition() { return evaluateRound(Round::kAnswer); }

int32_t RFSTol::evaluatePositionVerdict() { return evaluateRound(Round::kVerdict); }

int32_t RFSTol::getObjectSize() const { return int32_t(sizeof(RFSTol)); }

String RFSTol::getAbbrevText() const { return currentText("TolRFSAbbrev"); }

String RFSTol::getNameText() const { return currentText("TolRFS"); }

bool RFSTol::write(TokenFile& file) const
{
    // Writes the members, not the rounded getters, so a save at a coarse display step loses no
    // digits.
    return writeBase(file) && file.writeInt("m_xAct", m_xAct) && file.writeInt("m_yAct", m_yAct) &&
           file.writeInt("m_zAct", m_zAct) && file.writeInt("m_xNom", m_xNom) && file.writeInt("m_yNom", m_yNom) &&
           file.writeInt("m_zNom", m_zNom) && file.writeInt("m_diameterZone", m_diameterZone) &&
           file.writeInt("m_projection", m_projection);
}

bool RFSTol::readRecord(TokenFile& file, Record& out) const
{
    Record r;
    // The indices follow the parameter order of setValues, which takeRecord relies on: 0 to 2
    // actuals, 3 to 5 nominals, 6 the zone.
    double* v = r.values;
    if (!readBase(file, r.base) || !readF64Or(file, "m_xAct", v[0]) || !readF64Or(file, "m_yAct", v[1]) ||
        !readF64Or(file, "m_zAct", v[2]) || !readF64Or(file, "m_xNom", v[3]) || !readF64Or(file, "m_yNom", v[4]) ||
        !readF64Or(file, "m_zNom", v[5]) || !readF64Or(file, "m_diameterZone", v[6]) ||
        !readI32Or(file, "m_projection", r.projection, 0))
        return false;
    // An absent key has read as 0 and passes; 5 or -1 is refused.
    if (r.projection < 0 || r.projection > kRfsLastProjection)
        return refuse("tolerance projection out of range");
    out = r;
    return true;
}

void RFSTol::takeRecord(const Record& record)
{
    // Nothing is evaluated here: the result is the record's own until the next evaluation.
    takeBase(record.base);
    const double* v = record.values;
    setValues(v[0], v[1], v[2], v[3], v[4], v[5], v[6], record.projection);
}

bool RFSTol::read(TokenFile& file)
{
    Record record;
    if (!readRecord(file, record))
        return false;
    takeRecord(record);
    return true;
}
