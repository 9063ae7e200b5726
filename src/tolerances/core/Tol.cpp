/*
 * Holds what the tolerance classes share: rounding to the display step, default answers for the
 * virtual methods, and the base part of a saved record. Rounding goes from roundToDisplay, which
 * picks unit and step, to roundToStep, which does the arithmetic. Reading goes from readBase,
 * which checks a temporary record against the object's own type, group and units, to takeBase,
 * which copies it in.
 */
#include "tolerances/core/Tol.h"

#include <bit>
#include <cmath>

#include "misc/DisplaySettings.h"
#include "module/OtLog.h"
#include "storage/TokenFile.h"
#include "string/String.h"

namespace {

// Beyond this many steps a double holds no fraction of a step, so rounding could only add error.
constexpr double kLargestStepCount = 4503599627370496.0;  // 2^52

// The display's defaults, for a tolerance judged before the settings objects exist.
constexpr double kDefaultMmRes = 0.0001;
constexpr double kDefaultDmsRes = 4.848136811095361e-06;

bool displayInInch() { return gDisplaySettings.isValid() && gDisplaySettings->isInch(); }

constexpr int32_t kLastFeatureType = 15;
constexpr int32_t kLastResult = kTolPass;

}  // namespace

// Works on the magnitude and puts the sign back at the end. For -1.25 and step 0.5, q is 2.5, n
// becomes 3 and out is -1.5.
bool roundToStep(double value, double step, double& out)
{
    if (value == kTolMissing || !std::isfinite(value) || !std::isfinite(step) || !(step > 0.0))
        return false;
    const double q = std::fabs(value) / step;
    if (!(q < kLargestStepCount))
        return false;
    // The fraction is compared instead of truncating q + 0.5, because that sum can itself round
    // up: 0.49999999999999994 + 0.5 gives 1.0.
    double n = std::trunc(q);
    if (q - n >= 0.5)
        n += 1.0;
    const double r = n * step;
    out = value < 0.0 ? -r : r;
    return true;
}

// Starts as a length of type none. A derived class sets its own codes, and units 0 for an angle,
// before a read, since readBase compares the record with them.
Tol::Tol(int32_t featureId, int32_t featureType)
    : m_toleranceType(kTolTypeNone), m_toleranceGroup(kTolGroupPosition), m_featureId(featureId),
      m_featureType(featureType), m_tolResult(0), m_linearUnits(1), m_isPolar(0)
{
    setResult(kTolNotEvaluated);
}

Tol::~Tol() = default;

double Tol::displayResolution() const
{
    if (!gDisplaySettings.isValid())
        return m_linearUnits != 0 ? kDefaultMmRes : kDefaultDmsRes;
    const DisplaySettings& d = *gDisplaySettings;
    if (m_linearUnits != 0)
        return d.getLinearDisplayRes();
    return d.isDms() ? d.getDmsDisplayRes() : d.getDdDisplayRes();
}

double Tol::roundToDisplay(const double& value) const
{
    // Tested before the inch division, after which roundToStep might not recognise the marker.
    if (value == kTolMissing)
        return value;
    const bool inch = m_linearUnits != 0 && displayInInch();
    double rounded = 0.0;
    // In inch display the step is in inches: 2.55 mm at step 0.001 is 0.10039 in, rounds to 0.100
    // and returns as 2.54 mm. A value roundToStep declines comes back unchanged.
    if (!roundToStep(inch ? value / kMmPerInch : value, displayResolution(), rounded))
        return value;
    return inch ? rounded * kMmPerInch : rounded;
}

bool Tol::isUnset() const { return false; }

int32_t Tol::evaluate() { return kTolNotEvaluated; }

// Goes through the virtual evaluate, so a class that overrides only that one answers here too.
int32_t Tol::evaluatePosition() { return evaluate(); }

int32_t Tol::getObjectSize() const { return int32_t(sizeof(Tol)); }

String Tol::getAbbrevText() const { return String(); }

String Tol::getNameText() const { return String(); }

TolValues Tol::values() const { return TolValues(); }

int32_t Tol::getProjection() const { return 0; }

bool Tol::isUnsetAt(int32_t) const { return false; }

bool Tol::write(TokenFile& file) const { return writeBase(file); }

bool Tol::read(TokenFile& file)
{
    BaseRecord record;
    if (!readBase(file, record))
        return false;
    takeBase(record);
    return true;
}

bool Tol::writeBase(TokenFile& file) const
{
    return file.writeInt("m_toleranceType", m_toleranceType) && file.writeInt("m_toleranceGroup", m_toleranceGroup) &&
           file.writeInt("m_tolResult", m_tolResult) && writeI16(file, "m_linearUnits", m_linearUnits) &&
           file.write("m_isPolar", &m_isPolar, 1) && file.writeInt("m_featureId", m_featureId) &&
           file.writeInt("m_featureType", m_featureType);
}

bool Tol::readBase(TokenFile& file, BaseRecord& out) const
{
    BaseRecord r;
    // The first five keys must be present; only the feature id and type have a fallback.
    if (!readI32(file, "m_toleranceType", r.type) || !readI32(file, "m_toleranceGroup", r.group) ||
        !readI32(file, "m_tolResult", r.result) || !readI16(file, "m_linearUnits", r.linearUnits) ||
        !file.read("m_isPolar", &r.isPolar, 1) || !readI32Or(file, "m_featureId", r.featureId, 0) ||
        !readI32Or(file, "m_featureType", r.featureType, kLastFeatureType))
        return false;
    // The object was made for its type code; a record claiming another would make it answer as a
    // class it is not.
    if (r.type != m_toleranceType || r.group != m_toleranceGroup)
        return refuse("tolerance record of another type");
    // Only zero against nonzero counts, so differing nonzero codes still match.
    if ((r.linearUnits != 0) != (m_linearUnits != 0))
        return refuse("tolerance record in other units");
    if (r.result < kTolNotEvaluated || r.result > kLastResult)
        return refuse("tolerance result out of range");
    if (r.featureType < 0 || r.featureType > kLastFeatureType)
        return refuse("tolerance feature type out of range");
    out = r;
    return true;
}

void Tol::takeBase(const BaseRecord& record)
{
    // Type and group are not copied, as readBase has already found them equal to the object's.
    m_tolResult = record.result;
    m_linearUnits = record.linearUnits;
    m_isPolar = record.isPolar;
    m_featureId = record.featureId;
    m_featureType = record.featureType;
}

bool Tol::writeI16(TokenFile& file, const char* name, int16_t value)
{
    // Low byte first: -2 is 0xFFFE and goes out as FE, FF.
    const uint8_t bytes[2] = {uint8_t(uint16_t(value)), uint8_t(uint16_t(value) >> 8)};
    return file.write(name, bytes, 2);
}

bool Tol::readI16(TokenFile& file, const char* name, int16_t& out)
{
    uint8_t b[2];
    if (!file.read(name, b, 2))
        return false;
    out = int16_t(uint16_t(b[0] | b[1] << 8));
    return true;
}

bool Tol::readI32(TokenFile& file, const char* name, int32_t& out)
{
    uint8_t b[4];
    if (!file.read(name, b, 4))
        return false;
    // Each byte is widened to unsigned before its shift; a top byte of 0x80 or more would
    // otherwise shift into the sign bit of an int.
    out = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    return true;
}

bool Tol::readI32Or(TokenFile& file, const char* name, int32_t& out, int32_t absent)
{
    return file.readInt(name, out, absent);
}

namespace {

bool decodeF64(const uint8_t b[8], const char* name, double& out)
{
    uint64_t bits = 0;
    // Runs from the last byte down so that b[0] ends lowest: six zero bytes, then F0, 3F, give
    // 1.0.
    for (int i = 7; i >= 0; --i)
        bits = bits << 8 | b[i];
    const double value = std::bit_cast<double>(bits);
    if (!std::isfinite(value)) {
        gOtLog << "**** ERROR **** token not finite=" << name << '\n';
        return false;
    }
    out = value;
    return true;
}

}  // namespace

bool Tol::readF64(TokenFile& file, const char* name, double& out)
{
    uint8_t b[8];
    return file.read(name, b, 8) && decodeF64(b, name, out);
}

bool Tol::readF64Or(TokenFile& file, const char* name, double& out)
{
    const uint8_t zero[8] = {};
    uint8_t b[8];
    // The zero bytes stand in for an absent key and decode to 0.0.
    return file.readInt(name, b, zero, 8) && decodeF64(b, name, out);
}

// Answers false throughout, so a check can log and fail in one return statement.
bool Tol::refuse(const char* what)
{
    gOtLog << "**** ERROR **** " << what << '\n';
    return false;
}
