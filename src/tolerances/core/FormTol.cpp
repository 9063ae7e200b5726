/*
 * Holds an actual form error and its zone, and passes when the rounded actual does not exceed the
 * rounded zone. The values are stored unrounded and rounded by the getters, which evaluate and
 * values both use. Texts come from a table searched by type code, so the kinds need no text
 * methods of their own. Reading goes through a separate record in two steps, readFormRecord and
 * takeFormRecord, which derived classes with more fields can call themselves.
 */
#include "tolerances/core/FormTol.h"

#include "storage/TokenFile.h"
#include "string/String.h"
#include "text/TextList.h"

namespace {

// The text keys of every kind with an actual and a zone, by type code.
struct KindTexts {
    int32_t type;
    const char* abbrev;
    const char* name;
};
constexpr KindTexts kKindTexts[] = {
    {kTolTypeCircularity, "TolCircularityAbbrev", "TolCircularity"},
    {kTolTypeStraightness, "TolStraightnessAbbrev", "TolStraightness"},
    {kTolTypeCylindricity, "TolCylindricityAbbrev", "TolCylindricity"},
    {kTolTypeFlatness, "TolFlatnessAbbrev", "TolFlatness"},
    {kTolTypePerpendicularity, "TolPerpendicularityAbbrev", "TolPerpendicularity"},
    {kTolTypeParallelism, "TolParallelismAbbrev", "TolParallelism"},
    {kTolTypeCoplanarity, "TolCoplanarityAbbrev", "TolCoplanarity"},
    {kTolTypeRunout, "TolRunoutAbbrev", "TolRunout"},
    {kTolTypeConcentricity, "TolConcentricityAbbrev", "TolConcentricity"},
};

// Answers null for a type code not in the table; both text getters turn that into an empty string.
const KindTexts* textsOf(int32_t type)
{
    for (const KindTexts& texts : kKindTexts)
        if (texts.type == type)
            return &texts;
    return nullptr;
}

}  // namespace

FormZoneTol::FormZoneTol(int32_t featureId, int32_t featureType, int32_t type, ToleranceGroup group, double act,
                         double zone)
    : Tol(featureId, featureType), m_act(act), m_zone(zone)
{
    setTypeAndGroup(type, group);
}

void FormZoneTol::setActAndZone(double act, double zone)
{
    m_act = act;
    m_zone = zone;
}

void FormZoneTol::setAct(double act) { m_act = act; }

TolValues FormZoneTol::values() const
{
    TolValues v;
    v.form = {getAct(), getZone()};
    return v;
}

double FormZoneTol::getAct() const { return roundToDisplay(m_act); }

double FormZoneTol::getZone() const { return roundToDisplay(m_zone); }

int32_t FormZoneTol::evaluate()
{
    // At three displayed decimals, an actual of 0.0504 against a zone of 0.0501 passes, since both
    // round to 0.050. Writing the test as zone >= actual makes a value that is not a number fail.
    const int32_t result = isUnset() || getZone() >= getAct() ? kTolPass : kTolFail;
    setResult(result);
    return result;
}

int32_t FormZoneTol::getObjectSize() const { return int32_t(sizeof(FormZoneTol)); }

String FormZoneTol::getAbbrevText() const
{
    const KindTexts* texts = textsOf(getToleranceType());
    return texts != nullptr ? currentText(texts->abbrev) : String();
}

String FormZoneTol::getNameText() const
{
    const KindTexts* texts = textsOf(getToleranceType());
    return texts != nullptr ? currentText(texts->name) : String();
}

bool FormZoneTol::write(TokenFile& file) const
{
    // The base keys come first, then m_act and m_zone; readFormRecord asks for them in this order.
    return writeBase(file) && file.writeInt("m_act", m_act) && file.writeInt("m_zone", m_zone);
}

bool FormZoneTol::readFormRecord(TokenFile& file, FormRecord& out) const
{
    // Filled locally so that out stays untouched when a key cannot be read.
    FormRecord r;
    if (!readBase(file, r.base) || !readF64(file, "m_act", r.act) || !readF64(file, "m_zone", r.zone))
        return false;
    out = r;
    return true;
}

void FormZoneTol::takeFormRecord(const FormRecord& record)
{
    takeBase(record.base);
    m_act = record.act;
    m_zone = record.zone;
}

bool FormZoneTol::read(TokenFile& file)
{
    FormRecord record;
    if (!readFormRecord(file, record))
        return false;
    takeFormRecord(record);
    return true;
}

// Tests the stored zone, not the rounded one, because the marker must match exactly. The actual
// plays no part.
bool FormTol::isUnset() const { return storedZone() == kTolMissing; }
