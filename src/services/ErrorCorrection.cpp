/*
 * Turns error correction into an identity step while no corrections are installed. The enable
 * queries answer false, and the correct and uncorrect functions that return a position or value
 * give back their input. The map functions differ, as they report through a bool and an output
 * reference. A caller can follow the same conversion path with or without tables, provided it
 * checks that bool.
 */
#include "services/ErrorCorrection.h"

#include "module/NotConnected.h"

namespace {
ErrorCorrection gDefaultErrorCorrection;
ErrorCorrection* gErrorCorrection = &gDefaultErrorCorrection;
}  // namespace

void ErrorCorrection::loadCorrectionTables() { logNotConnected("ErrorCorrection::loadCorrectionTables"); }

bool ErrorCorrection::isMapEnabled()
{
    logNotConnected("ErrorCorrection::isMapEnabled");
    return false;
}

// The second argument is not written, so on false the caller must go on with its uncorrected
// position instead of reading the output.
bool ErrorCorrection::correctMap(const PosVec&, PosVec&, const Vec3&)
{
    logNotConnected("ErrorCorrection::correctMap");
    return false;
}

bool ErrorCorrection::correctMapVec(const PosVec&, PosVec&, const Vec3&)
{
    logNotConnected("ErrorCorrection::correctMapVec");
    return false;
}

bool ErrorCorrection::isGridEnabled(int32_t)
{
    logNotConnected("ErrorCorrection::isGridEnabled");
    return false;
}

bool ErrorCorrection::canGridCorrect()
{
    logNotConnected("ErrorCorrection::canGridCorrect");
    return false;
}

PosVec ErrorCorrection::gridOrigin(int32_t)
{
    logNotConnected("ErrorCorrection::gridOrigin");
    return PosVec();
}

PosVec ErrorCorrection::correctGrid(int32_t, const PosVec& raw)
{
    logNotConnected("ErrorCorrection::correctGrid");
    return raw;
}

PosVec ErrorCorrection::uncorrectGrid(int32_t, const PosVec& position)
{
    logNotConnected("ErrorCorrection::uncorrectGrid");
    return position;
}

bool ErrorCorrection::isLinearEnabled(int32_t)
{
    logNotConnected("ErrorCorrection::isLinearEnabled");
    return false;
}

double ErrorCorrection::correctLinear(int32_t, double value)
{
    logNotConnected("ErrorCorrection::correctLinear");
    return value;
}

// Both directions return their input, so a round trip is exact: 12.5 corrected and then
// uncorrected is still 12.5.
double ErrorCorrection::uncorrectLinear(int32_t, double value)
{
    logNotConnected("ErrorCorrection::uncorrectLinear");
    return value;
}

// The values are passed by reference for a change in place, so leaving them alone is the identity
// here.
void ErrorCorrection::uncorrectLinearAxes(double&, double&, double&, double&)
{
    logNotConnected("ErrorCorrection::uncorrectLinearAxes");
}

ErrorCorrection& errorCorrection() { return *gErrorCorrection; }

void setErrorCorrection(ErrorCorrection* corrections)
{
    gErrorCorrection = corrections != nullptr ? corrections : &gDefaultErrorCorrection;
}
