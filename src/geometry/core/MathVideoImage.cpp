/*
 * Keeps a camera image's position, scale, skew and capture time, and maps machine coordinates to
 * its pixels. A new image asks the camera and the installed clock reader once; copies and loaded
 * records carry their own values instead. The displayed position values convert a temporary copy
 * through toDisplayFrame and then read a coordinate or an angle from it. Records store the time as
 * a fixed block of bytes, which CaptureTime packs and unpacks.
 */
#include "geometry/core/MathVideoImage.h"

#include <cmath>
#include <cstdio>

#include "containers/CountPtr.h"
#include "geometry/core/ConversionSources.h"
#include "geometry/core/MathFeat.h"
#include "geometry/core/MathPoint.h"
#include "geometry/core/RefFrame.h"
#include "misc/SettingsValues.h"
#include "module/OtLog.h"
#include "posvec/PosVec.h"
#include "posvec/Vec3.h"
#include "storage/TokenFile.h"
#include "string/String.h"

namespace {

// One reader serves the whole program, so it has to be installed before the first image that is to
// get a real capture time.
LocalTimeReader gLocalTimeReader = nullptr;

// Writes the lowest byte first whatever the machine's byte order: 258 becomes 2, 1, 0, 0. The
// shifts work on the unsigned value, so negative numbers keep their bit pattern.
void putI32(uint8_t* out, int32_t value)
{
    uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(v >> (8 * i));
}

int32_t getI32(const uint8_t* in)
{
    return static_cast<int32_t>(uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24);
}

// A missing value takes its default; a value that is not a finite number fails the record.
bool readFiniteDouble(TokenFile& file, const char* name, double& out, double defaultValue)
{
    // The value is read into a local, so out changes only after the finite check has passed.
    double value = defaultValue;
    if (!file.readInt(name, value, defaultValue))
        return false;
    if (!std::isfinite(value)) {
        gOtLog << "MathVideoImage: " << name << " is not a number" << '\n';
        return false;
    }
    out = value;
    return true;
}

}  // namespace

void CaptureTime::toBytes(uint8_t* out) const
{
    // The order of this list is the stored layout, four bytes a field: seconds start at byte 0,
    // month at byte 16 and daylightSaving at byte 32. fromBytes must list the fields in the same
    // order, or old records would be read into the wrong fields.
    const int32_t fields[9] = {seconds,        minutes,   hours,     dayOfMonth,    month,
                               yearsSince1900, dayOfWeek, dayOfYear, daylightSaving};
    for (int i = 0; i < 9; ++i)
        putI32(out + 4 * i, fields[i]);
}

CaptureTime CaptureTime::fromBytes(const uint8_t* in)
{
    CaptureTime t;
    int32_t* fields[9] = {&t.seconds,        &t.minutes,   &t.hours,     &t.dayOfMonth,    &t.month,
                          &t.yearsSince1900, &t.dayOfWeek, &t.dayOfYear, &t.daylightSaving};
    for (int i = 0; i < 9; ++i)
        *fields[i] = getI32(in + 4 * i);
    return t;
}

// Copies field by field, because std::tm may have another member order or further members on some
// platforms and its raw bytes would not fit the record.
CaptureTime CaptureTime::fromTm(const std::tm& t)
{
    CaptureTime c;
    c.seconds = t.tm_sec;
    c.minutes = t.tm_min;
    c.hours = t.tm_hour;
    c.dayOfMonth = t.tm_mday;
    c.month = t.tm_mon;
    c.yearsSince1900 = t.tm_year;
    c.dayOfWeek = t.tm_wday;
    c.dayOfYear = t.tm_yday;
    c.daylightSaving = t.tm_isdst;
    return c;
}

bool CaptureTime::operator==(const CaptureTime& other) const
{
    // Comparing the packed form covers the nine fields, so equal clock times with different
    // daylightSaving values count as different.
    uint8_t a[kBytes], b[kBytes];
    toBytes(a);
    other.toBytes(b);
    for (uint32_t i = 0; i < kBytes; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

void setLocalTimeReader(LocalTimeReader reader) { gLocalTimeReader = reader; }

MathVideoImage::MathVideoImage()
{
    CameraMagnification mag;
    // Without a current magnification both pixel sizes stay at kNoPixelSize; the skew is taken in
    // either case.
    if (conversionCamera().currentMagnification(mag)) {
        mXPixelSize = mag.mPixelSizeX;
        mYPixelSize = mag.mPixelSizeY;
    }
    mCameraSkew = conversionCamera().skew();
    // Zeros stay when the clock has no answer, so a saved record never carries stray bytes.
    std::tm now{};
    if (gLocalTimeReader != nullptr)
        gLocalTimeReader(now);
    mDateTime = CaptureTime::fromTm(now);
    initClass();
}

MathVideoImage::MathVideoImage(const MathVideoImage& other)
    : MathFeat(other), mPos(other.mPos), mXImageSize(other.mXImageSize), mYImageSize(other.mYImageSize),
      mXPixelSize(other.mXPixelSize), mYPixelSize(other.mYPixelSize), mCameraSkew(other.mCameraSkew),
      mDateTime(other.mDateTime)
{
    // Runs after the base copy and so overrides the copied flags: the copy of a used image starts
    // as not used.
    initClass();
}

MathVideoImage::~MathVideoImage() = default;

void MathVideoImage::initClass()
{
    setType(14);
    traits().setLinear(false);
    traits().setHasRadius(false);
    traits().setPositional(true);
    traits().setUsed(false);
}

bool MathVideoImage::load(TokenFile& file)
{
    TokenScope scope(file, "MathVideoImage");
    if (!scope.entered() || !file.readPosVec("Pos", mPos))
        return false;
    // The image size falls back to the class defaults, but a missing pixel size or skew becomes 0,
    // not the value the constructor took from the camera.
    if (!readFiniteDouble(file, "X Image Size", mXImageSize, kDefaultXImageSize) ||
        !readFiniteDouble(file, "Y Image Size", mYImageSize, kDefaultYImageSize) ||
        !readFiniteDouble(file, "X Pixel Size", mXPixelSize, 0.0) ||
        !readFiniteDouble(file, "Y Pixel Size", mYPixelSize, 0.0) ||
        !readFiniteDouble(file, "Camera Skew", mCameraSkew, 0.0))
        return false;
    uint8_t bytes[CaptureTime::kBytes];
    if (!file.read("dateTime", bytes, CaptureTime::kBytes))
        return false;
    // The fields are not checked for range here, so the text functions have to cope with any
    // 32-bit value.
    mDateTime = CaptureTime::fromBytes(bytes);
    return MathFeat::load(file);
}

bool MathVideoImage::save(TokenFile& file) const
{
    TokenScope scope(file, "MathVideoImage");
    uint8_t bytes[CaptureTime::kBytes];
    mDateTime.toBytes(bytes);
    return scope.entered() && file.writePosVec("Pos", mPos) && file.writeInt("X Image Size", mXImageSize) &&
           file.writeInt("Y Image Size", mYImageSize) && file.writeInt("X Pixel Size", mXPixelSize) &&
           file.writeInt("Y Pixel Size", mYPixelSize) && file.writeInt("Camera Skew", mCameraSkew) &&
           file.write("dateTime", bytes, CaptureTime::kBytes) && MathFeat::save(file);
}

bool MathVideoImage::getCenter(PosVec& out) const
{
    out = mPos;
    return true;
}

MathVideoImage& MathVideoImage::copyFrom(const MathVideoImage& other)
{
    MathFeat::operator=(other);
    mPos = other.mPos;
    mXImageSize = other.mXImageSize;
    mYImageSize = other.mYImageSize;
    mXPixelSize = other.mXPixelSize;
    mYPixelSize = other.mYPixelSize;
    mCameraSkew = other.mCameraSkew;
    mDateTime = other.mDateTime;
    return *this;
}

void MathVideoImage::getDateText(String& out) const
{
    // Wide arithmetic: the fields of a loaded record can be anything.
    long long day = mDateTime.dayOfMonth;
    // The stored month counts from 0. Day 5, month 2 and yearsSince1900 124 give "05/03/24" with
    // European dates and "03/05/24" otherwise; a time left at zero gives "01/00/00" in the second
    // form.
    long long month = static_cast<long long>(mDateTime.month) + 1;
    long long year = (static_cast<long long>(mDateTime.yearsSince1900) + 1900) % 100;
    // The remainder of a negative number is negative in C++: yearsSince1900 of -1950 gives -50,
    // which becomes 50 here.
    if (year < 0)
        year += 100;
    char text[80];
    if (setupValues::isEuroDate())
        std::snprintf(text, sizeof text, "%.02lld/%.02lld/%.02lld", day, month, year);
    else
        std::snprintf(text, sizeof text, "%.02lld/%.02lld/%.02lld", month, day, year);
    out = text;
}

void MathVideoImage::getTimeText(String& out) const
{
    // Three 32-bit numbers of up to 11 characters, two colons and the end mark need 36 characters,
    // so even odd loaded values fit.
    char text[48];
    std::snprintf(text, sizeof text, "%.02d:%.02d:%.02d", mDateTime.hours, mDateTime.minutes, mDateTime.seconds);
    out = text;
}

bool MathVideoImage::worldToImagePixel(const PosVec& world, Vec3& out) const
{
    // Both sizes are divisors below, so the check has to come first.
    if (!isPixelSize(mXPixelSize) || !isPixelSize(mYPixelSize))
        return false;
    // frameToWorld changes its argument, hence the copy. The image position must be in machine
    // coordinates before it is subtracted from world.
    PosVec c = mPos;
    CountPtr<RefFrame> measure = getMeasureFrame();
    if (measure.isValid())
        measure->frameToWorld(c);
    double dx = world.x() - c.x();
    double dy = world.y() - c.y();
    double s = mCameraSkew;
    // Turns the offset by the skew angle in radians before scaling, since the two pixel sizes
    // apply along the image's axes and not the stage's. With no skew, dx = 1 and an X pixel size
    // of 0.01, the result is 100 pixels less ox.
    double rx = std::cos(s) * dx - std::sin(s) * dy;
    double ry = std::sin(s) * dx + std::cos(s) * dy;
    double ox, oy;
    conversionCamera().crosshairOffset(ox, oy);
    // The crosshair offset is in pixels, so it is applied after the division, with opposite signs
    // in X and Y. The Z difference plays no part.
    out = Vec3(rx / mXPixelSize - ox, ry / mYPixelSize + oy, 0.0);
    return true;
}

bool MathVideoImage::toDisplayFrame(MathVideoImage& target) const
{
    // The full copy comes first, so on a false return the target still holds this image,
    // unconverted.
    target.copyFrom(*this);
    CountPtr<RefFrame> destination;
    bool setRef;
    if (!displayDestination(*this, destination, setRef))
        return false;
    convertPosition(*this, target.mPos, destination);
    target.setMeasureFrame(destination);
    if (setRef)
        target.setRefFrame(destination);
    return true;
}

double MathVideoImage::displayed(int32_t axis) const
{
    // Starting from a copy avoids the default constructor, which would ask the camera and the
    // clock on each displayed value.
    MathVideoImage target(*this);
    if (!toDisplayFrame(target))
        return kNoValue;
    return target.mPos.getComponent(axis);
}

double MathVideoImage::GetDisplayedX() const { return displayed(0); }
double MathVideoImage::GetDisplayedY() const { return displayed(1); }
double MathVideoImage::GetDisplayedZ() const { return displayed(2); }

double MathVideoImage::GetDisplayedR() const
{
    MathVideoImage target(*this);
    // R, A and H follow the image's projection code, unlike the azimuth, which is taken in XY.
    return toDisplayFrame(target) ? polarR(target.mPos, getProjectionCode()) : kNoValue;
}

double MathVideoImage::GetDisplayedA() const
{
    MathVideoImage target(*this);
    return toDisplayFrame(target) ? polarA(target.mPos, getProjectionCode()) : kNoAngle;
}

double MathVideoImage::GetDisplayedH() const
{
    MathVideoImage target(*this);
    return toDisplayFrame(target) ? polarH(target.mPos, getProjectionCode()) : kNoValue;
}

double MathVideoImage::GetDisplayedAxisAngle() const
{
    MathVideoImage target(*this);
    if (!toDisplayFrame(target))
        return kNoAngle;
    double length = target.mPos.length();
    // A position at the origin has no direction, and the division below needs a length above zero.
    // For (3, 0, 4) the length is 5 and the angle to the Z axis is acos(0.8), about 0.64 radians.
    if (length <= 1e-6)
        return kNoAngle;
    return safeAcos(target.mPos.z() / length);
}

double MathVideoImage::GetDisplayedAzimuth() const
{
    MathVideoImage target(*this);
    if (!toDisplayFrame(target))
        return kNoAngle;
    return std::atan2(target.mPos.y(), target.mPos.x());
}

void MathVideoImage::clone(CountPtr<MathFeat>& out) const { out = new MathVideoImage(*this); }

// The projection stays as it is: an image is not taken in a plane.
bool MathVideoImage::cloneInFrame(CountPtr<MathFeat>& out, const CountPtr<RefFrame>& frame) const
{
    MathVideoImage* copy = new MathVideoImage(*this);
    out = copy;
    convertPosition(*this, copy->mPos, frame);
    // Both frames are set after the conversion, so the clone's coordinates and its frames agree.
    copy->setMeasureFrame(frame);
    copy->setRefFrame(frame);
    return true;
}

bool MathVideoImage::cloneInCurrentFrame(CountPtr<MathFeat>& out) const { return cloneIntoCurrentFrame(*this, out); }
