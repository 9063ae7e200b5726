#pragma once
// Video image results (type code 14): a camera image kept with the part's features. It holds
// the stage position at which the image was taken (in the measure frame), the image's size in
// pixels, the size of a pixel in mm, the camera skew and the local time of the capture, which
// is what maps between the image's pixels and part coordinates. A new result takes pixel size,
// skew and time from the unit at that moment; the displayed length and width are the image's
// extent along Y and X.

#include <cstdint>
#include <ctime>

#include "geometry/core/ConversionSources.h"
#include "geometry/core/MathFeat.h"
#include "posvec/PosVec.h"
#include "posvec/Vec3.h"

class String;

// The broken-down local time of a capture as it is stored: nine signed 32-bit fields in the
// order of ISO C's struct tm (month from 0, years since 1900).
struct CaptureTime {
    static constexpr uint32_t kBytes = 36;
    int32_t seconds = 0;
    int32_t minutes = 0;
    int32_t hours = 0;
    int32_t dayOfMonth = 0;
    int32_t month = 0;
    int32_t yearsSince1900 = 0;
    int32_t dayOfWeek = 0;
    int32_t dayOfYear = 0;
    int32_t daylightSaving = 0;

    void toBytes(uint8_t* out) const;
    static CaptureTime fromBytes(const uint8_t* in);
    static CaptureTime fromTm(const std::tm& t);
    bool operator==(const CaptureTime& other) const;
};

// Where a new image takes its capture time: the unit's clock, which the program's wiring installs;
// without a reader (null, as before the wiring) the time stays zero. The reader leaves the record
// alone when the local time cannot be had.
using LocalTimeReader = void (*)(std::tm& out);
void setLocalTimeReader(LocalTimeReader reader);

class MathVideoImage : public MathFeat {
public:
    static constexpr double kDefaultXImageSize = 638.0;
    static constexpr double kDefaultYImageSize = 407.0;

    MathVideoImage();
    MathVideoImage(const MathVideoImage& other);
    ~MathVideoImage() override;
    bool load(TokenFile& file) override;
    bool save(TokenFile& file) const override;
    bool getCenter(PosVec& out) const override;
    double GetDisplayedX() const override;
    double GetDisplayedY() const override;
    double GetDisplayedZ() const override;
    double GetDisplayedR() const override;
    double GetDisplayedA() const override;
    double GetDisplayedH() const override;
    double GetDisplayedAxisAngle() const override;
    double GetDisplayedAzimuth() const override;
    double GetDisplayedL() const override { return mYImageSize * mYPixelSize; }
    double GetDisplayedW() const override { return mXImageSize * mXPixelSize; }
    void clone(CountPtr<MathFeat>& out) const override;
    bool cloneInCurrentFrame(CountPtr<MathFeat>& out) const override;
    bool cloneInFrame(CountPtr<MathFeat>& out, const CountPtr<RefFrame>& frame) const override;

    virtual MathVideoImage& copyFrom(const MathVideoImage& other);

    const PosVec& getPos() const { return mPos; }
    void setPos(const PosVec& pos) { mPos = pos; }
    void getImageSize(double& x, double& y) const
    {
        x = mXImageSize;
        y = mYImageSize;
    }
    void setImageSize(double x, double y)
    {
        mXImageSize = x;
        mYImageSize = y;
    }
    void getPixelSize(double& x, double& y) const
    {
        x = mXPixelSize;
        y = mYPixelSize;
    }
    void setPixelSize(double x, double y)
    {
        mXPixelSize = x;
        mYPixelSize = y;
    }
    double getCameraSkew() const { return mCameraSkew; }
    void getDateTime(CaptureTime& out) const { out = mDateTime; }
    // "dd/mm/yy" with European dates, else "mm/dd/yy"; the year of the century in two digits.
    void getDateText(String& out) const;
    // "hh:mm:ss".
    void getTimeText(String& out) const;
    // Where a machine-coordinate position lies on this image, in pixels. False, leaving out
    // alone, when the image has no pixel size (`isPixelSize`).
    bool worldToImagePixel(const PosVec& world, Vec3& out) const;
    bool toDisplayFrame(MathVideoImage& target) const;

private:
    void initClass();
    double displayed(int32_t axis) const;

    PosVec mPos;
    double mXImageSize = kDefaultXImageSize;
    double mYImageSize = kDefaultYImageSize;
    double mXPixelSize = kNoPixelSize;
    double mYPixelSize = kNoPixelSize;
    double mCameraSkew = 0.0;
    CaptureTime mDateTime;
};
