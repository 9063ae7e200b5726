/*
 * Lets positions pass uncorrected until a correction object is installed, and keeps the pointer
 * that selects the object in use. The enabled queries answer false, and the grid and linear
 * conversions return their input, so correcting and then uncorrecting a value gives it back
 * unchanged.
 */
#include "geometry/CorrectionLinks.h"

#include "module/NotConnected.h"

namespace {
CorrectionLinks gDefaultCorrectionLinks;
CorrectionLinks* gCorrectionLinks = &gDefaultCorrectionLinks;
}  // namespace

bool CorrectionLinks::isMapEnabled()
{
    logNotConnected("CorrectionLinks::isMapEnabled");
    return false;
}

// The output position is not written, not even with the input, so a caller must keep its own
// position on false.
bool CorrectionLinks::correctMap(const PosVec&, PosVec&, const Vec3&)
{
    logNotConnected("CorrectionLinks::correctMap");
    return false;
}

bool CorrectionLinks::correctMapVec(const PosVec&, PosVec&, const Vec3&)
{
    logNotConnected("CorrectionLinks::correctMapVec");
    return false;
}

bool CorrectionLinks::isGridEnabled(int32_t)
{
    logNotConnected("CorrectionLinks::isGridEnabled");
    return false;
}

bool CorrectionLinks::canGridCorrect()
{
    logNotConnected("CorrectionLinks::canGridCorrect");
    return false;
}

PosVec CorrectionLinks::gridOrigin(int32_t)
{
    logNotConnected("CorrectionLinks::gridOrigin");
    return PosVec();
}

PosVec CorrectionLinks::correctGrid(int32_t, const PosVec& raw)
{
    logNotConnected("CorrectionLinks::correctGrid");
    return raw;
}

PosVec CorrectionLinks::uncorrectGrid(int32_t, const PosVec& position)
{
    logNotConnected("CorrectionLinks::uncorrectGrid");
    return position;
}

bool CorrectionLinks::isLinearEnabled(int32_t)
{
    logNotConnected("CorrectionLinks::isLinearEnabled");
    return false;
}

double CorrectionLinks::correctLinear(int32_t, double value)
{
    logNotConnected("CorrectionLinks::correctLinear");
    return value;
}

double CorrectionLinks::uncorrectLinear(int32_t, double value)
{
    logNotConnected("CorrectionLinks::uncorrectLinear");
    return value;
}

// The four values are changed in place by contract of the signature; here they stay as passed.
void CorrectionLinks::uncorrectLinearAxes(double&, double&, double&, double&)
{
    logNotConnected("CorrectionLinks::uncorrectLinearAxes");
}

CorrectionLinks& correctionLinks() { return *gCorrectionLinks; }

// Null selects the built-in object, so correctionLinks() has an object to return. The replaced one
// is not deleted here.
void setCorrectionLinks(CorrectionLinks* links)
{
    gCorrectionLinks = links != nullptr ? links : &gDefaultCorrectionLinks;
}
