/*
 * Judges a boss or bore by position and size together and works out the zone its position may use.
 * The constructors and setValues only store; evaluate then takes a position verdict and a size
 * verdict and keeps one combined result. The kinds part at getAllowedZone: the base answers the
 * stated zone, MaterialConditionTol adds a bonus drawn from the size, and values and
 * getEvaluationZone pick that up through the virtual call.
 */
#include "tolerances/core/BossBoreTol.h"

#include "storage/TokenFile.h"
#include "string/String.h"
#include "text/TextList.h"

BossBoreTol::BossBoreTol(int32_t featureId, int32_t featureType)
    : RFSTol(featureId, featureType), m_sizeTol(featureId, featureType), m_isBoss(0), m_isRadius(0)
{}

BossBoreTol::BossBoreTol(int32_t featureId, int32_t featureType, int32_t type) : BossBoreTol(featureId, featureType)
{
    // The delegated constructor leaves the true position's type code in place, so the kind's own
    // code has to be set after it.
    setTypeAndGroup(type, kTolGroupPosition);
}

BossBoreTol::BossBoreTol(int32_t featureId, int32_t featureType, int32_t type, double xAct, double yAct, double zAct,
                         double xNom, double yNom, double zNom, double diameterZone, const BiDirTol& sizeTol,
                         bool isBoss, bool isRadius, int32_t projection)
    : BossBoreTol(featureId, featureType, xAct, yAct, zAct, xNom, yNom, zNom, diameterZone, sizeTol, isBoss, isRadius,
                  projection)
{
    setTypeAndGroup(type, kTolGroupPosition);
}

BossBoreTol::BossBoreTol(int32_t featureId, int32_t featureType, double xAct, double yAct, double zAct, double xNom,
                         double yNom, double zNom, double diameterZone, const BiDirTol& sizeTol, bool isBoss,
                         bool isRadius, int32_t projection)
    : BossBoreTol(featureId, featureType)
{
    setValues(xAct, yAct, zAct, xNom, yNom, zNom, diameterZone, sizeTol, isBoss, isRadius, projection);
}

void BossBoreTol::setValues(double xAct, double yAct, double zAct, double xNom, double yNom, double zNom,
                            double diameterZone, const BiDirTol& sizeTol, bool isBoss, bool isRadius,
                            int32_t projection)
{
    RFSTol::setValues(xAct, yAct, zAct, xNom, yNom, zNom, diameterZone, projection);
    m_sizeTol = sizeTol;
    // Kept as a 0 or 1 byte because write stores the flag as one raw byte.
    m_isBoss = isBoss ? 1 : 0;
    m_isRadius = isRadius ? 1 : 0;
}

int32_t BossBoreTol::evaluate()
{
    // An unset position passes at once; the size is not judged and m_sizeTol keeps whatever result
    // it had.
    if (isUnset()) {
        setResult(kTolPass);
        return kTolPass;
    }
    // This call stores the position verdict as the object's result, so the combined setResult must
    // come after it.
    const int32_t position = evaluatePositionVerdict();
    // The size keeps its own result whatever the position gave.
    const int32_t size = m_sizeTol.evaluate();
    setResult(position == kTolPass && size == kTolPass ? kTolPass : kTolFail);
    return getResult();
}

int32_t BossBoreTol::getObjectSize() const { return int32_t(sizeof(BossBoreTol)); }

// The type code picks the text. A further kind with a size needs a case here and in getNameText,
// or it shows the texts of the true position.
String BossBoreTol::getAbbrevText() const
{
    switch (getToleranceType()) {
    case kTolTypeRfsWithSize:
        return currentText("TolRFSWithSizeAbbrev");
    case kTolTypeMmc:
        return currentText("TolMMCAbbrev");
    case kTolTypeLmc:
        return currentText("TolLMCAbbrev");
    default:
        return RFSTol::getAbbrevText();
    }
}

String BossBoreTol::getNameText() const
{
    switch (getToleranceType()) {
    case kTolTypeRfsWithSize:
        return currentText("TolRFSWithSize");
    case kTolTypeMmc:
        return currentText("TolMMC");
    case kTolTypeLmc:
        return currentText("TolLMC");
    default:
        return RFSTol::getNameText();
    }
}

TolValues BossBoreTol::values() const
{
    TolValues v = RFSTol::values();
    (isRadius() ? v.radius : v.diameter) = m_sizeTol.figures();
    v.truePositionUpper = getAllowedZone();
    // A stated zone of 0.2 with an allowed zone of 0.3 gives a bonus of 0.1; without a material
    // condition the two zones match.
    v.bonus = v.truePositionUpper - getZone();
    return v;
}

double BossBoreTol::getEvaluationZone() const { return isUnset() ? kTolMissing : roundToDisplay(getAllowedZone()); }

double BossBoreTol::getAllowedZone() const { return isUnset() ? kTolMissing : roundToDisplay(getZone()); }

bool BossBoreTol::write(TokenFile& file) const
{
    return RFSTol::write(file) && m_sizeTol.write(file) && file.write("m_isBoss", &m_isBoss, 1) &&
           file.write("m_isRadius", &m_isRadius, 1);
}

bool BossBoreTol::read(TokenFile& file)
{
    Record position;
    BiDirTol::Record size;
    uint8_t boss = 0, radius = 0;
    // The reads run left to right in the order write used. Failure at the last key still leaves
    // the position, size and flags as they were.
    if (!readRecord(file, position) || !m_sizeTol.readRecord(file, size) || !file.read("m_isBoss", &boss, 1) ||
        !file.read("m_isRadius", &radius, 1))
        return false;
    takeRecord(position);
    m_sizeTol.takeRecord(size);
    // Any nonzero byte counts as true, so a stored 7 becomes 1 and is written back as 1.
    m_isBoss = boss != 0 ? 1 : 0;
    m_isRadius = radius != 0 ? 1 : 0;
    return true;
}

// For limits 9.8 and 10.0 counted from the upper one, an actual of 9.9 earns 0.1, 9.7 earns the
// whole band of 0.2, and 10.1 earns nothing. If the size is a radius, the 0.1 becomes 0.2.
double MaterialConditionTol::bonus(bool fromUpper) const
{
    const BiDirTol size = getSizeTol();
    // Actual and limits are rounded before they are compared, so a size that displays as equal to
    // its limit is treated as lying on it.
    const double actual = roundToDisplay(size.getAct());
    const double lower = roundToDisplay(size.getLowerLimit());
    const double upper = roundToDisplay(size.getUpperLimit());
    // Beyond the limit of the largest bonus the whole band is earned; at or beyond the other, none.
    const double band = roundToDisplay(upper - lower);
    double bonus = 0.0;
    if (fromUpper)
        bonus = lower > actual ? band : (upper > actual ? size.getUpperMargin() : 0.0);
    else
        bonus = upper < actual ? band : (lower < actual ? size.getLowerMargin() : 0.0);
    // The zone is a diameter.
    if (isRadius())
        bonus *= 2.0;
    return roundToDisplay(bonus);
}

double MaterialConditionTol::getAllowedZone() const
{
    const bool noSize = getSizeTol().isUnset();
    if (isUnset() && noSize)
        return kTolMissing;
    // With no size there is nothing to earn a bonus from, so the stated zone stands alone.
    if (noSize)
        return getZone();
    if (storedZone() == kTolMissing)
        return kTolMissing;
    // The maximum material size of a boss is its upper limit, of a bore its lower.
    const bool maximum = getToleranceType() == kTolTypeMmc;
    // The equality covers four cases: a boss at maximum and a bore at least material count from
    // the upper limit, the other two from the lower.
    return roundToDisplay(getZone() + bonus(maximum == isBoss()));
}

double MaterialConditionTol::getTruePosition() const
{
    double x, y, z;
    // The coordinates are required outputs of the computation; only the returned position is used.
    return computeTruePosition(x, y, z);
}
