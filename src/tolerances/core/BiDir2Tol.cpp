/*
 * Judges a position coordinate by coordinate. BiDirCentreTol owns three BiDirTol parts and offers
 * protected steps to set, evaluate, write and read them; BiDir2Tol combines those steps with the
 * base record and a projection code. Evaluation runs the parts first and then folds their results
 * into one. Reading goes in two stages, first into local records and then into the object, so a
 * failed read leaves the tolerance unchanged.
 */
#include "tolerances/core/BiDir2Tol.h"

#include "storage/TokenFile.h"
#include "string/String.h"
#include "text/TextList.h"

namespace {
constexpr int32_t kLastProjection = 4;  // "**", none
}

TolValues BiDirCentreTol::values() const
{
    TolValues v;
    v.x = mXTol.figures();
    v.y = mYTol.figures();
    v.z = mZTol.figures();
    return v;
}

BiDirCentreTol::BiDirCentreTol(int32_t featureId, int32_t featureType)
    : Tol(featureId, featureType), mXTol(featureId, featureType), mYTol(featureId, featureType),
      mZTol(featureId, featureType)
{}

void BiDirCentreTol::setCentre(const BiDirTol& x, const BiDirTol& y, const BiDirTol& z)
{
    mXTol = x;
    mYTol = y;
    mZTol = z;
}

void BiDirCentreTol::evaluateCentre(int32_t* results)
{
    results[0] = mXTol.evaluate();
    results[1] = mYTol.evaluate();
    results[2] = mZTol.evaluate();
}

// With -1, a single part that has a nominal and both zones is enough to make the answer false.
bool BiDirCentreTol::isCentreUnsetAt(int32_t index) const
{
    switch (index) {
    case -1:
        return mXTol.isUnset() && mYTol.isUnset() && mZTol.isUnset();
    case 0:
        return mXTol.isUnset();
    case 1:
        return mYTol.isUnset();
    case 2:
        return mZTol.isUnset();
    default:
        return false;
    }
}

bool BiDirCentreTol::writeCentre(TokenFile& file) const
{
    return mXTol.write(file) && mYTol.write(file) && mZTol.write(file);
}

// Must keep the order of writeCentre. After a failure out may already hold some parts, so the
// caller has to drop it.
bool BiDirCentreTol::readCentre(TokenFile& file, CentreRecord& out) const
{
    return mXTol.readRecord(file, out.x) && mYTol.readRecord(file, out.y) && mZTol.readRecord(file, out.z);
}

void BiDirCentreTol::takeCentre(const CentreRecord& record)
{
    mXTol.takeRecord(record.x);
    mYTol.takeRecord(record.y);
    mZTol.takeRecord(record.z);
}

BiDir2Tol::BiDir2Tol(int32_t featureId, int32_t featureType)
    : BiDirCentreTol(featureId, featureType), m_feat_projection(0)
{
    setTypeAndGroup(kTolTypeBiDir2, kTolGroupPosition);
}

BiDir2Tol::BiDir2Tol(int32_t featureId, int32_t featureType, const BiDirTol& x, const BiDirTol& y, const BiDirTol& z,
                     int32_t projection)
    : BiDir2Tol(featureId, featureType)
{
    setValues(x, y, z, projection);
}

void BiDir2Tol::setValues(const BiDirTol& x, const BiDirTol& y, const BiDirTol& z, int32_t projection)
{
    setCentre(x, y, z);
    m_feat_projection = projection;
}

int32_t BiDir2Tol::evaluate()
{
    // BiDirTol::evaluate answers only pass or fail, so pass, fail, pass here becomes kTolFail and
    // three passes become kTolPass.
    int32_t results[3];
    evaluateCentre(results);
    setResult(combinedPartResult(results, 3));
    return getResult();
}

int32_t BiDir2Tol::getObjectSize() const { return int32_t(sizeof(BiDir2Tol)); }

String BiDir2Tol::getAbbrevText() const { return currentText("TolBidirAbbrev"); }

String BiDir2Tol::getNameText() const { return currentText("TolBidir"); }

bool BiDir2Tol::write(TokenFile& file) const
{
    return writeBase(file) && writeCentre(file) && file.writeInt("m_feat_projection", m_feat_projection);
}

bool BiDir2Tol::read(TokenFile& file)
{
    BaseRecord base;
    CentreRecord centre;
    int32_t projection = 0;
    if (!readBase(file, base) || !readCentre(file, centre) || !readI32Or(file, "m_feat_projection", projection, 0))
        return false;
    // Checked before the first take call; below them, a refused record would be left half applied.
    if (projection < 0 || projection > kLastProjection)
        return refuse("tolerance projection out of range");
    takeBase(base);
    takeCentre(centre);
    m_feat_projection = projection;
    return true;
}
