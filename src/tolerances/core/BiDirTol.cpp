/*
 * Holds one measured value with its nominal and two zones, and judges it against the limits they
 * span. setValues turns given limits into zones once; later steps work from the stored zones, with
 * the getters rounding at each call and evaluate() comparing those rounded figures. kTolMissing
 * marks an absent nominal or zone and is tested on the stored fields before they enter a sum or
 * difference. The angle variant changes the type, group, texts and deviation rule but inherits the
 * evaluation.
 */
#include "tolerances/core/BiDirTol.h"

#include "storage/TokenFile.h"
#include "string/String.h"
#include "text/TextList.h"

BiDirTol::BiDirTol(int32_t featureId, int32_t featureType)
    : Tol(featureId, featureType), m_act(0.0), m_nom(0.0), m_lowerZone(0.0), m_upperZone(0.0), m_axis_id(0)
{
    setTypeAndGroup(kTolTypeNone, kTolGroupPosition);
}

BiDirTol::BiDirTol(int32_t featureId, int32_t featureType, int16_t axisId, double actual, double nominal, double lower,
                   double upper, int32_t limitsGiven)
    : BiDirTol(featureId, featureType)
{
    setValues(axisId, actual, nominal, lower, upper, limitsGiven);
}

void BiDirTol::setValues(int16_t axisId, const double& actual, const double& nominal, const double& lower,
                         const double& upper, int32_t limitsGiven)
{
    m_axis_id = axisId;
    m_act = actual;
    m_nom = nominal;
    if (limitsGiven == 0) {
        m_lowerZone = lower;
        m_upperZone = upper;
        return;
    }
    // Limits 9.8 and 10.3 around nominal 10 are stored as zones 0.2 and 0.3. The missing marker is
    // tested first, as a subtraction could turn it into a number that no longer equals
    // kTolMissing.
    const bool noNominal = nominal == kTolMissing;
    m_lowerZone = noNominal || lower == kTolMissing ? kTolMissing : nominal - lower;
    m_upperZone = noNominal || upper == kTolMissing ? kTolMissing : upper - nominal;
}

double BiDirTol::getAct() const { return roundToDisplay(m_act); }

double BiDirTol::getNom() const { return roundToDisplay(m_nom); }

double BiDirTol::getLowerZone() const { return roundToDisplay(m_lowerZone); }

double BiDirTol::getUpperZone() const { return roundToDisplay(m_upperZone); }

double BiDirTol::getLowerLimit() const
{
    if (m_lowerZone == kTolMissing || m_nom == kTolMissing)
        return kTolMissing;
    // Rounded again after the subtraction, since the difference of two rounded doubles can be off
    // by a tiny binary error, and evaluate() could then fail an actual lying exactly on the limit.
    return roundToDisplay(getNom() - getLowerZone());
}

double BiDirTol::getUpperLimit() const
{
    if (m_upperZone == kTolMissing || m_nom == kTolMissing)
        return kTolMissing;
    return roundToDisplay(getNom() + getUpperZone());
}

// With nominal 10, upper zone 0.3 and actual 10.1 the margin is 0.2; an actual of 10.4 gives -0.1,
// outside the limit.
double BiDirTol::getUpperMargin() const
{
    if (isUnset())
        return kTolMissing;
    return roundToDisplay(getNom() + getUpperZone() - getAct());
}

double BiDirTol::getLowerMargin() const
{
    if (isUnset())
        return kTolMissing;
    return roundToDisplay(getAct() - (getNom() - getLowerZone()));
}

bool BiDirTol::isUnset() const
{
    return m_nom == kTolMissing || m_lowerZone == kTolMissing || m_upperZone == kTolMissing;
}

int32_t BiDirTol::evaluate()
{
    int32_t result = kTolPass;
    if (!isUnset()) {
        const double actual = getAct();
        // Both limits are inclusive. With a display of two decimals, an actual of 10.304 becomes
        // 10.30 and passes an upper limit of 10.30.
        result = getLowerLimit() <= actual && actual <= getUpperLimit() ? kTolPass : kTolFail;
    }
    setResult(result);
    return result;
}

int32_t BiDirTol::getObjectSize() const { return int32_t(sizeof(BiDirTol)); }

String BiDirTol::getAbbrevText() const { return currentText("TolBidirAbbrev"); }

String BiDirTol::getNameText() const { return currentText("TolBidir"); }

bool BiDirTol::isUnsetAt(int32_t) const { return isUnset(); }

// Needs no zones, so a part with only a nominal still reports its deviation.
double BiDirTol::getDeviation() const
{
    if (m_nom == kTolMissing)
        return kTolMissing;
    return getAct() - getNom();
}

bool BiDirTol::write(TokenFile& file) const
{
    return writeBase(file) && file.writeInt("m_act", m_act) && file.writeInt("m_nom", m_nom) &&
           file.writeInt("m_lowerZone", m_lowerZone) && file.writeInt("m_upperZone", m_upperZone) &&
           writeI16(file, "m_axis_id", m_axis_id);
}

bool BiDirTol::readRecord(TokenFile& file, Record& out) const
{
    Record r;
    if (!readBase(file, r.base) || !readF64(file, "m_act", r.act) || !readF64(file, "m_nom", r.nom) ||
        !readF64(file, "m_lowerZone", r.lowerZone) || !readF64(file, "m_upperZone", r.upperZone) ||
        !readI16(file, "m_axis_id", r.axisId))
        return false;
    // Copied only after every key was read, so a failed read leaves out as it was. The part itself
    // changes in takeRecord.
    out = r;
    return true;
}

void BiDirTol::takeRecord(const Record& record)
{
    takeBase(record.base);
    m_act = record.act;
    m_nom = record.nom;
    m_lowerZone = record.lowerZone;
    m_upperZone = record.upperZone;
    m_axis_id = record.axisId;
}

bool BiDirTol::read(TokenFile& file)
{
    Record record;
    if (!readRecord(file, record))
        return false;
    takeRecord(record);
    return true;
}

// A failure wins over an unevaluated part whatever their order, and a count of 0 gives kTolPass.
int32_t combinedPartResult(const int32_t* results, int32_t count)
{
    int32_t result = kTolPass;
    for (int32_t i = 0; i < count; ++i) {
        if (results[i] == kTolFail)
            return kTolFail;
        if (results[i] != kTolPass)
            result = kTolNotEvaluated;
    }
    return result;
}

BiDirAngleTol::BiDirAngleTol(int32_t featureId, int32_t featureType, int32_t type) : BiDirTol(featureId, featureType)
{
    setLinearUnits(0);
    // Replaces the kTolTypeNone and kTolGroupPosition that the BiDirTol constructor has just set.
    setTypeAndGroup(type, kTolGroupAngle);
}

BiDirAngleTol::BiDirAngleTol(int32_t featureId, int32_t featureType, int32_t type, int16_t axisId, double actual,
                             double nominal, double lower, double upper, int32_t limitsGiven)
    : BiDirAngleTol(featureId, featureType, type)
{
    setValues(axisId, actual, nominal, lower, upper, limitsGiven);
}

String BiDirAngleTol::getAbbrevText() const { return currentText("TolAngleAbbrev"); }

String BiDirAngleTol::getNameText() const { return currentText("TolAngle"); }

TolValues BiDirAngleTol::values() const
{
    TolValues v;
    v.angle = figures();
    return v;
}

// Stricter than BiDirTol: an angle with a nominal but a missing zone has no deviation. figures()
// reaches this version through the virtual call.
double BiDirAngleTol::getDeviation() const
{
    if (isUnset())
        return kTolMissing;
    return getAct() - getNom();
}
