/*
 * Keeps up to five plus-minus parts in one array and evaluates, writes and reads the first
 * mPartCount of them in loops. BiDir3Tol sets that count to 4 and BiDir4Tol to 5; both hand their
 * named arguments to setParts as an array, so the index carries the meaning: 0 to 2 the
 * coordinates, 3 the length, 4 the width. read() changes the object only after all records have
 * been read and the projection is in range.
 */
#include "tolerances/core/BiDirPartsTol.h"

#include "storage/TokenFile.h"
#include "string/String.h"
#include "text/TextList.h"

namespace {
constexpr int32_t kPartsLastProjection = 4;  // "**", none
constexpr int16_t kDistanceLengthAxis = 5;
}  // namespace

// Each coordinate serves twice, as position and as distance, so v.x and v.xDist hold the same
// figures.
TolValues BiDirPartsTol::values() const
{
    TolValues v;
    v.x = v.xDist = mParts[0].figures();
    v.y = v.yDist = mParts[1].figures();
    v.z = v.zDist = mParts[2].figures();
    v.lDist = mParts[3].figures();
    return v;
}

TolValues BiDir4Tol::values() const
{
    TolValues v = BiDirPartsTol::values();
    // The class with a width fills length as well; BiDir3Tol leaves it as TolValues starts and
    // gives lDist alone.
    v.length = v.lDist;
    v.width = mParts[4].figures();
    return v;
}

// All five parts are constructed whatever the count. In a BiDir3Tol the fifth exists but is not
// set, evaluated, written or read.
BiDirPartsTol::BiDirPartsTol(int32_t featureId, int32_t featureType, int32_t type, ToleranceGroup group,
                             int32_t partCount)
    : Tol(featureId, featureType), mParts{BiDirTol(featureId, featureType), BiDirTol(featureId, featureType),
                                          BiDirTol(featureId, featureType), BiDirTol(featureId, featureType),
                                          BiDirTol(featureId, featureType)},
      mPartCount(partCount), m_projection(0)
{
    setTypeAndGroup(type, group);
}

// parts must point to at least mPartCount elements: 4 for BiDir3Tol, 5 for BiDir4Tol.
void BiDirPartsTol::setParts(const BiDirTol* parts, int32_t projection)
{
    for (int32_t i = 0; i < mPartCount; ++i)
        mParts[i] = parts[i];
    m_projection = projection;
}

int32_t BiDirPartsTol::evaluate()
{
    int32_t results[kMostParts] = {};
    // All parts are evaluated before any result is judged, because the loop below stops at the
    // first failure and would otherwise leave later parts with an old result.
    for (int32_t i = 0; i < mPartCount; ++i)
        results[i] = mParts[i].evaluate();
    int32_t result = kTolPass;
    for (int32_t i = 0; i < mPartCount; ++i) {
        if (results[i] == kTolFail) {
            result = kTolFail;
            break;
        }
        if (results[i] != kTolPass)
            result = kTolNotEvaluated;
    }
    setResult(result);
    return result;
}

bool BiDirPartsTol::isUnsetAt(int32_t index) const
{
    if (index == -1) {
        for (int32_t i = 0; i < mPartCount; ++i) {
            if (!mParts[i].isUnset())
                return false;
        }
        return true;
    }
    // Index 4 is therefore false in a BiDir3Tol, even though the fifth array element exists.
    return index >= 0 && index < mPartCount && mParts[index].isUnset();
}

String BiDirPartsTol::getAbbrevText() const
{
    return currentText(mParts[3].getAxisId() == kDistanceLengthAxis ? "TolWidth" : "TolBidirAbbrev");
}

String BiDirPartsTol::getNameText() const
{
    return currentText(mParts[3].getAxisId() == kDistanceLengthAxis ? "TolWidth" : "TolBidir");
}

bool BiDirPartsTol::write(TokenFile& file) const
{
    if (!writeBase(file))
        return false;
    for (int32_t i = 0; i < mPartCount; ++i) {
        if (!mParts[i].write(file))
            return false;
    }
    return file.writeInt("m_projection", m_projection);
}

bool BiDirPartsTol::read(TokenFile& file)
{
    BaseRecord base;
    BiDirTol::Record parts[kMostParts];
    int32_t projection = 0;
    if (!readBase(file, base))
        return false;
    // The part keys repeat: each read takes the first token of its name, so they come back in
    // the order written.
    for (int32_t i = 0; i < mPartCount; ++i) {
        if (!mParts[i].readRecord(file, parts[i]))
            return false;
    }
    if (!readI32Or(file, "m_projection", projection, 0))
        return false;
    if (projection < 0 || projection > kPartsLastProjection)
        return refuse("tolerance projection out of range");
    takeBase(base);
    for (int32_t i = 0; i < mPartCount; ++i)
        mParts[i].takeRecord(parts[i]);
    m_projection = projection;
    return true;
}

BiDir3Tol::BiDir3Tol(int32_t featureId, int32_t featureType, int32_t type, ToleranceGroup group)
    : BiDirPartsTol(featureId, featureType, type, group, 4)
{}

BiDir3Tol::BiDir3Tol(int32_t featureId, int32_t featureType, const BiDirTol& x, const BiDirTol& y, const BiDirTol& z,
                     const BiDirTol& length, int32_t type, ToleranceGroup group, int32_t projection)
    : BiDir3Tol(featureId, featureType, type, group)
{
    setValues(x, y, z, length, projection);
}

void BiDir3Tol::setValues(const BiDirTol& x, const BiDirTol& y, const BiDirTol& z, const BiDirTol& length,
                          int32_t projection)
{
    // The order has to match the indices used by values() and the text getters, which look for the
    // length at 3.
    const BiDirTol parts[4] = {x, y, z, length};
    setParts(parts, projection);
}

BiDir4Tol::BiDir4Tol(int32_t featureId, int32_t featureType, int32_t type, ToleranceGroup group)
    : BiDirPartsTol(featureId, featureType, type, group, 5)
{}

BiDir4Tol::BiDir4Tol(int32_t featureId, int32_t featureType, const BiDirTol& x, const BiDirTol& y, const BiDirTol& z,
                     const BiDirTol& length, const BiDirTol& width, int32_t type, ToleranceGroup group,
                     int32_t projection)
    : BiDir4Tol(featureId, featureType, type, group)
{
    setValues(x, y, z, length, width, projection);
}

void BiDir4Tol::setValues(const BiDirTol& x, const BiDirTol& y, const BiDirTol& z, const BiDirTol& length,
                          const BiDirTol& width, int32_t projection)
{
    // Width goes last, so the first four parts mean the same as in BiDir3Tol.
    const BiDirTol parts[5] = {x, y, z, length, width};
    setParts(parts, projection);
}
