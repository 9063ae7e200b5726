/*
 * Answers for a plane through its centre and normal, converted on demand into the display frame.
 * toDisplayFrame fills a scratch plane, from which the position getters read the centre and the
 * angle getters the normal; the stored values stay in the measure frame. The corners travel along
 * in conversions, copies and records but enter no displayed value. The two dominant axis functions
 * are free functions working on a bare vector, so they need no plane.
 */
#include "geometry/core/MathPlane.h"

#include <cmath>

#include "geometry/core/MathPoint.h"
#include "geometry/core/ResultRecordValues.h"
#include "module/OtLog.h"
#include "storage/TokenFile.h"
#include "string/String.h"

static bool isNearZero(double x) { return std::fabs(x) < 1e-12; }

// The sign of the component counts: (0.6, 0, 0.8) gives acos(0.8), about 0.64, while (0, 0, -1)
// gives pi.
double dominantAxisAngle(const Data3& unit) { return safeAcos(unit.getComponent(unit.largestComponent())); }

double dominantAxisAzimuth(const Data3& unit)
{
    int32_t a = unit.largestComponent();
    double ui = unit.getComponent((a + 1) % 3);
    double uj = unit.getComponent((a + 2) % 3);
    // On an axis the two remaining components are rounding noise, and atan2 would turn that into
    // an arbitrary direction.
    if (isNearZero(ui) && isNearZero(uj))
        return 0.0;
    return std::atan2(uj, ui);
}

MathPlane::MathPlane()
{
    MathFeat::setProjection(Projection::k3D);
    initClass();
}

MathPlane::MathPlane(const MathPlane& other)
    : MathFeat(other), m_ll(other.m_ll), m_lr(other.m_lr), m_ul(other.m_ul), m_ur(other.m_ur),
      m_centerPos(other.m_centerPos), m_normal(other.m_normal)
{
    // The copied base brings the source's marks with it; this clears the used mark again.
    initClass();
}

MathPlane::~MathPlane() = default;

void MathPlane::initClass()
{
    setType(6);
    traits().setLinear(false);
    traits().setHasRadius(false);
    traits().setPositional(false);
    traits().setUsed(false);
}

bool MathPlane::load(TokenFile& file)
{
    TokenScope scope(file, "MathPlane");
    if (!scope.entered() || !file.readPosVec("m_centerPos", m_centerPos))
        return false;
    // A failed read of the first corner selects the older layout. Once m_ll has been read, the
    // other three corners are required.
    if (file.readPosVec("m_ll", m_ll)) {
        if (!file.readPosVec("m_lr", m_lr) || !file.readPosVec("m_ul", m_ul) || !file.readPosVec("m_ur", m_ur))
            return false;
    } else {
        // Records older than the corners carry a length, which no longer means anything.
        double length;
        // The value is dropped, but the record must hold it for the load to go on.
        if (!records::readDouble(file, "m_length", length))
            return false;
        // Corners are made up as a 20 by 20 square around the centre at constant z: centre (5, 0,
        // 2) gives m_ll (-5, -10, 2) and m_ur (15, 10, 2). The centre must therefore be read
        // first.
        double cx = m_centerPos.x(), cy = m_centerPos.y(), cz = m_centerPos.z();
        m_ll.set(cx - 10.0, cy - 10.0, cz);
        m_lr.set(cx + 10.0, cy - 10.0, cz);
        m_ul.set(cx - 10.0, cy + 10.0, cz);
        m_ur.set(cx + 10.0, cy + 10.0, cz);
    }
    return file.readUnitVec("m_normal", m_normal) && MathFeat::load(file);
}

bool MathPlane::save(TokenFile& file) const
{
    TokenScope scope(file, "MathPlane");
    return scope.entered() && file.writePosVec("m_centerPos", m_centerPos) && file.writePosVec("m_ll", m_ll) &&
           file.writePosVec("m_lr", m_lr) && file.writePosVec("m_ul", m_ul) && file.writePosVec("m_ur", m_ur) &&
           file.writeUnitVec("m_normal", m_normal) && MathFeat::save(file);
}

bool MathPlane::getCenter(PosVec& out) const
{
    out = m_centerPos;
    return true;
}

MathPlane& MathPlane::copyFrom(const MathPlane& other)
{
    MathFeat::operator=(other);
    m_centerPos = other.m_centerPos;
    m_normal = other.m_normal;
    m_ll = other.m_ll;
    m_lr = other.m_lr;
    m_ul = other.m_ul;
    m_ur = other.m_ur;
    return *this;
}

// On false, target is an unconverted copy of this plane, so callers must not read display values
// from it.
bool MathPlane::toDisplayFrame(MathPlane& target) const
{
    target.copyFrom(*this);
    CountPtr<RefFrame> destination;
    bool setRef;
    if (!displayDestination(*this, destination, setRef))
        return false;
    for (PosVec* p : {&target.m_centerPos, &target.m_ll, &target.m_lr, &target.m_ul, &target.m_ur})
        convertPosition(*this, *p, destination);
    // The normal goes through the direction conversion, since a shift of the origin must not alter
    // it.
    convertDirection(*this, target.m_normal, destination);
    target.setMeasureFrame(destination);
    if (setRef)
        target.setRefFrame(destination);
    return true;
}

// Converts the whole plane for one component, so reading X, Y and Z costs three conversions.
double MathPlane::displayed(int32_t axis) const
{
    MathPlane target;
    if (!toDisplayFrame(target))
        return kNoValue;
    return target.m_centerPos.getComponent(axis);
}

double MathPlane::GetDisplayedX() const { return displayed(0); }
double MathPlane::GetDisplayedY() const { return displayed(1); }
double MathPlane::GetDisplayedZ() const { return displayed(2); }
double MathPlane::GetDisplayedH() const { return displayed(2); }

// Distance of the centre from the display frame's Z axis: centre (3, 4, 7) gives 5.
double MathPlane::GetDisplayedR() const
{
    MathPlane target;
    if (!toDisplayFrame(target))
        return kNoValue;
    return std::hypot(target.m_centerPos.x(), target.m_centerPos.y());
}

double MathPlane::GetDisplayedA() const
{
    MathPlane target;
    if (!toDisplayFrame(target))
        return kNoAngle;
    double x = target.m_centerPos.x(), y = target.m_centerPos.y();
    // A centre on the Z axis has no polar direction; 0 keeps noise out of the result.
    if (isNearZero(x) && isNearZero(y))
        return 0.0;
    return std::atan2(y, x);
}

double MathPlane::GetDisplayedAxisAngle() const
{
    MathPlane target;
    return toDisplayFrame(target) ? dominantAxisAngle(target.m_normal) : kNoAngle;
}

double MathPlane::GetDisplayedAzimuth() const
{
    MathPlane target;
    return toDisplayFrame(target) ? dominantAxisAzimuth(target.m_normal) : kNoAngle;
}

void MathPlane::clone(CountPtr<MathFeat>& out) const { out = new MathPlane(*this); }

// The projection stays "3D": a plane result has no plane projection to adjust.
bool MathPlane::cloneInFrame(CountPtr<MathFeat>& out, const CountPtr<RefFrame>& frame) const
{
    MathPlane* copy = new MathPlane(*this);
    out = copy;
    // The source positions are still in this plane's measure frame, which convertPosition takes
    // from *this and not from the copy.
    for (PosVec* p : {&copy->m_centerPos, &copy->m_ll, &copy->m_lr, &copy->m_ul, &copy->m_ur})
        convertPosition(*this, *p, frame);
    convertDirection(*this, copy->m_normal, frame);
    // The values are now expressed in this frame, so the copy must name it as its measure frame,
    // or a later display would convert them a second time.
    copy->setMeasureFrame(frame);
    copy->setRefFrame(frame);
    return true;
}

bool MathPlane::cloneInCurrentFrame(CountPtr<MathFeat>& out) const { return cloneIntoCurrentFrame(*this, out); }

// Uses the normal in the current frame even for a locked plane, because the clone goes there
// without asking for the display frame.
bool MathPlane::getAxisProjection(int32_t& code) const
{
    CountPtr<MathFeat> copy;
    if (!cloneInCurrentFrame(copy))
        return false;
    // The cast relies on cloneInFrame creating a MathPlane; a change there has to keep that.
    int32_t a = static_cast<MathPlane&>(*copy).m_normal.largestComponent();
    // The projection whose axis order (first, second, normal) is the plane's axis triple.
    code = a == 0 ? Projection::kXY : a == 1 ? Projection::kYZ : Projection::kZX;
    return true;
}

// The normal's dominant axis takes role 0 and the others follow cyclically: a normal along Z gives
// Z, X, Y. Without a display frame the labels start at Z and the value is kNoValue.
void MathPlane::axisValue(int32_t role, String& label, double& value) const
{
    MathPlane target;
    int32_t a = toDisplayFrame(target) ? target.m_normal.largestComponent() : 2;
    int32_t axis = (a + role) % 3;
    label = axisLetter(axis);
    value = displayed(axis);
}

void MathPlane::getHorizontalValue(String& label, double& value) const { axisValue(0, label, value); }
void MathPlane::getVerticalValue(String& label, double& value) const { axisValue(1, label, value); }
void MathPlane::getDepthValue(String& label, double& value) const { axisValue(2, label, value); }
