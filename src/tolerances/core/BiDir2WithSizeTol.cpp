/*
 * Adds a fourth part, the size, to the judged centre. The three coordinates go through the
 * BiDirCentreTol helpers, while the size is handled here beside them, as index 3 in results and
 * queries and after the centre in the record. m_isRadius steers where values() puts the size and
 * has no part in the evaluation. As in BiDir2Tol, read() collects local records before it changes
 * the object.
 */
#include "tolerances/core/BiDir2WithSizeTol.h"

#include "storage/TokenFile.h"
#include "string/String.h"
#include "text/TextList.h"

namespace {
constexpr int32_t kWithSizeLastProjection = 4;  // "**", none
}

TolValues BiDir2WithSizeTol::values() const
{
    // The conditional below yields a reference to one member, so the other keeps the state
    // TolValues starts with.
    TolValues v = BiDirCentreTol::values();
    (isRadius() ? v.radius : v.diameter) = mSizeTol.figures();
    return v;
}

BiDir2WithSizeTol::BiDir2WithSizeTol(int32_t featureId, int32_t featureType)
    : BiDirCentreTol(featureId, featureType), mSizeTol(featureId, featureType), m_isRadius(0), m_projection(0)
{
    setTypeAndGroup(kTolTypeBiDir2WithSize, kTolGroupPosition);
}

BiDir2WithSizeTol::BiDir2WithSizeTol(int32_t featureId, int32_t featureType, const BiDirTol& x, const BiDirTol& y,
                                     const BiDirTol& z, const BiDirTol& size, bool isRadius, int32_t projection)
    : BiDir2WithSizeTol(featureId, featureType)
{
    setValues(x, y, z, size, isRadius, projection);
}

void BiDir2WithSizeTol::setValues(const BiDirTol& x, const BiDirTol& y, const BiDirTol& z, const BiDirTol& size,
                                  bool isRadius, int32_t projection)
{
    setCentre(x, y, z);
    mSizeTol = size;
    m_isRadius = isRadius ? 1 : 0;
    m_projection = projection;
}

int32_t BiDir2WithSizeTol::evaluate()
{
    // One slot more than evaluateCentre fills; the size result goes into the last, so the count
    // passed on must stay 4.
    int32_t results[4];
    evaluateCentre(results);
    results[3] = mSizeTol.evaluate();
    setResult(combinedPartResult(results, 4));
    return getResult();
}

bool BiDir2WithSizeTol::isUnsetAt(int32_t index) const
{
    if (index == -1)
        return isCentreUnsetAt(-1) && mSizeTol.isUnset();
    // Index 3 has to be caught here, since isCentreUnsetAt answers false for it even when the size
    // is unset.
    return index == 3 ? mSizeTol.isUnset() : isCentreUnsetAt(index);
}

int32_t BiDir2WithSizeTol::getObjectSize() const { return int32_t(sizeof(BiDir2WithSizeTol)); }

String BiDir2WithSizeTol::getAbbrevText() const
{
    return currentText(mSizeTol.getAxisId() == kWidthAxis ? "TolWidth" : "TolBidirAbbrev");
}

String BiDir2WithSizeTol::getNameText() const
{
    return currentText(mSizeTol.getAxisId() == kWidthAxis ? "TolWidth" : "TolBidir");
}

bool BiDir2WithSizeTol::write(TokenFile& file) const
{
    return writeBase(file) && writeCentre(file) && mSizeTol.write(file) && file.write("m_isRadius", &m_isRadius, 1) &&
           file.writeInt("m_projection", m_projection);
}

bool BiDir2WithSizeTol::read(TokenFile& file)
{
    BaseRecord base;
    CentreRecord centre;
    BiDirTol::Record size;
    uint8_t radius = 0;
    int32_t projection = 0;
    if (!readBase(file, base) || !readCentre(file, centre) || !mSizeTol.readRecord(file, size) ||
        !file.read("m_isRadius", &radius, 1) || !readI32Or(file, "m_projection", projection, 0))
        return false;
    if (projection < 0 || projection > kWithSizeLastProjection)
        return refuse("tolerance projection out of range");
    takeBase(base);
    takeCentre(centre);
    mSizeTol.takeRecord(size);
    // Any non-zero byte becomes 1: a stored 2 is held, and written again, as 1.
    m_isRadius = radius != 0 ? 1 : 0;
    m_projection = projection;
    return true;
}
