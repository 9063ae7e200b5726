/*
 * Implements the rectangle result, kept as a centre line between two points, a half width and a
 * plane normal. Displayed values come from a scratch copy that toDisplayFrame converts: its
 * midpoint supplies the coordinates and polar values, and the centre-line helpers shared with the
 * slot supply angle and length. The projection code selects the plane for these and the axes for
 * the labelled values. The normal travels with copies and conversions, but load and save leave it
 * out.
 */
#include "geometry/MathRectangle.h"

#include "geometry/CenterLineValues.h"
#include "geometry/MathPoint.h"
#include "geometry/ResultRecordValues.h"
#include "storage/TokenFile.h"
#include "string/String.h"

MathRectangle::MathRectangle()
{
    // Done in the default constructor alone; the copy constructor does not force XY on its copy.
    MathFeat::setProjection(Projection::kXY);
    initClass();
}

MathRectangle::MathRectangle(const MathRectangle& other)
    : MathFeat(other), m_startPos(other.m_startPos), m_endPos(other.m_endPos), m_halfWidth(other.m_halfWidth),
      m_projectionVec(other.m_projectionVec)
{
    // Sets the type and flags again after the base copy, so the used flag does not pass to the
    // copy.
    initClass();
}

MathRectangle::~MathRectangle() = default;

void MathRectangle::initClass()
{
    // Linear and positional are set the opposite way round from the cylinder and the cone.
    setType(11);
    setLinear(false);
    setHasRadius(false);
    setPositional(true);
    setUsed(false);
}

bool MathRectangle::load(TokenFile& file)
{
    TokenScope scope(file, "MathRectangle");
    // The normal is not read here, so the object keeps the one it had before the load. A field
    // that cannot be read ends the chain, and the base part is then not loaded.
    return scope.entered() && file.readPosVec("m_startPos", m_startPos) && file.readPosVec("m_endPos", m_endPos) &&
           records::readDouble(file, "m_halfWidth", m_halfWidth) && MathFeat::load(file);
}

bool MathRectangle::save(TokenFile& file) const
{
    TokenScope scope(file, "MathRectangle");
    return scope.entered() && file.writePosVec("m_startPos", m_startPos) && file.writePosVec("m_endPos", m_endPos) &&
           file.writeInt("m_halfWidth", m_halfWidth) && MathFeat::save(file);
}

bool MathRectangle::getCenter(PosVec& out) const
{
    // The centre is not stored but follows from the end points, in the frame they are stored in.
    out.midpoint(m_startPos, m_endPos);
    return true;
}

bool MathRectangle::getStart(PosVec& out) const
{
    out = m_startPos;
    return true;
}

bool MathRectangle::getEnd(PosVec& out) const
{
    out = m_endPos;
    return true;
}

MathRectangle& MathRectangle::copyFrom(const MathRectangle& other)
{
    MathFeat::operator=(other);
    m_startPos = other.m_startPos;
    m_endPos = other.m_endPos;
    m_halfWidth = other.m_halfWidth;
    m_projectionVec = other.m_projectionVec;
    return *this;
}

bool MathRectangle::getProjectionVec(UnitVec& out) const
{
    out = m_projectionVec;
    return true;
}

bool MathRectangle::setProjectionVec(const UnitVec& normal)
{
    // Replaces the normal alone; the end points and the projection code stay as they are.
    m_projectionVec = normal;
    return true;
}

// Overwrites the target even when it returns false; in that case its points and normal are still
// in this rectangle's own frame.
bool MathRectangle::toDisplayFrame(MathRectangle& target) const
{
    target.copyFrom(*this);
    CountPtr<RefFrame> destination;
    bool setRef;
    if (!displayDestination(*this, destination, setRef))
        return false;
    convertPosition(*this, target.m_startPos, destination);
    convertPosition(*this, target.m_endPos, destination);
    // A normal has a direction but no position, so it must not go through the point conversion
    // used for the ends.
    convertDirection(*this, target.m_projectionVec, destination);
    target.setMeasureFrame(destination);
    if (setRef)
        target.setRefFrame(destination);
    return true;
}

bool MathRectangle::displayedMidpoint(PosVec& out) const
{
    // Each request copies and converts afresh. Nothing is cached, so a change of the end points or
    // the display frame shows at the next call.
    MathRectangle target;
    if (!toDisplayFrame(target))
        return false;
    out.midpoint(target.m_startPos, target.m_endPos);
    return true;
}

double MathRectangle::displayed(int32_t axis) const
{
    PosVec m;
    return displayedMidpoint(m) ? m.getComponent(axis) : kNoValue;
}

double MathRectangle::GetDisplayedX() const { return displayed(0); }
double MathRectangle::GetDisplayedY() const { return displayed(1); }
double MathRectangle::GetDisplayedZ() const { return displayed(2); }

double MathRectangle::GetDisplayedR() const
{
    PosVec m;
    // Unlike the cylinder's polar values, which stay in XY, these follow the projection code of
    // this rectangle.
    return displayedMidpoint(m) ? polarR(m, getProjectionCode()) : kNoValue;
}

double MathRectangle::GetDisplayedA() const
{
    PosVec m;
    return displayedMidpoint(m) ? polarA(m, getProjectionCode()) : kNoAngle;
}

double MathRectangle::GetDisplayedH() const
{
    PosVec m;
    return displayedMidpoint(m) ? polarH(m, getProjectionCode()) : kNoValue;
}

double MathRectangle::GetDisplayedAngle() const
{
    MathRectangle target;
    // A failed conversion gives kNoValue here, while GetDisplayedA gives kNoAngle.
    if (!toDisplayFrame(target))
        return kNoValue;
    return centerLineAngle(target.m_startPos, target.m_endPos, getProjectionCode());
}

double MathRectangle::GetDisplayedL() const
{
    MathRectangle target;
    if (!toDisplayFrame(target))
        return kNoValue;
    // This is the length between the two stored ends, with nothing added as the slot does:
    // displayed ends (1, 2, 2) and (1, 7, 2) give 5 in XY.
    return centerLineLength(target.m_startPos, target.m_endPos, getProjectionCode());
}

void MathRectangle::clone(CountPtr<MathFeat>& out) const
{
    out = new MathRectangle(*this);
}

bool MathRectangle::cloneInFrame(CountPtr<MathFeat>& out, const CountPtr<RefFrame>& frame) const
{
    MathRectangle* copy = new MathRectangle(*this);
    out = copy;
    convertPosition(*this, copy->m_startPos, frame);
    convertPosition(*this, copy->m_endPos, frame);
    convertDirection(*this, copy->m_projectionVec, frame);
    // Comes last, since it is handed the frame in which the points and the normal now stand.
    finishCloneInFrame(*copy, frame);
    return true;
}

bool MathRectangle::cloneInCurrentFrame(CountPtr<MathFeat>& out) const
{
    CountPtr<RefFrame> current;
    // On failure no clone is made and out is not touched.
    if (!findCurrentRefFrame(current))
        return false;
    return cloneInFrame(out, current);
}

void MathRectangle::axisValue(int32_t role, String& label, double& value) const
{
    // The axis index is looked up once and used for both the letter and the coordinate, so a label
    // cannot end up beside another axis's value.
    int32_t axis = tripleAxis(getProjectionCode(), role);
    label = axisLetter(axis);
    value = displayed(axis);
}

void MathRectangle::getHorizontalValue(String& label, double& value) const { axisValue(0, label, value); }
void MathRectangle::getVerticalValue(String& label, double& value) const { axisValue(1, label, value); }
void MathRectangle::getDepthValue(String& label, double& value) const { axisValue(2, label, value); }
