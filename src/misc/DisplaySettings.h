#pragma once
// How the unit shows numbers: millimetres or inches, angles as degrees-minutes-seconds (DMS) or
// decimal degrees (DD), the decimal comma, date and time order, and the display resolutions of
// lengths and angles. Inside the system lengths are millimetres and angles radians; the operations
// here round, format and parse them in the display unit. The two printf formats of lengths and DD
// angles follow the current resolutions and unit; nothing but the setters changes them.
//
// 1e9 marks an unset angle. Texts are 8-bit ("C" locale), with the degree sign as character 176.

#include "containers/CountPtr.h"
#include "string/QuickString.h"
#include "string/String.h"

#include <cstdint>

constexpr double kUnsetAngle = 1e9;
constexpr double kMmPerInch = 25.4;
constexpr double kRadiansPerDegree = 0.0174532925199433;

// Stateless normalisers: each moves the angle into its range by whole steps and reports success;
// a failure leaves the angle unchanged.
bool normalizeAngle(double& angle, bool isSigned);  // [0, 2 pi], or [-2 pi, 2 pi] when signed
bool normalizeHalfAngle(double& angle);             // [0, pi)
bool normalizeLineAngle(double& angle);             // (-pi, pi]
bool normalizeSignedAngle(double& angle);           // (-2 pi, 2 pi)

// Rounding to a resolution after normalising; half a step rounds away from zero.
double roundAngle(double angle, double resolution, bool isSigned);
double roundHalfAngle(double angle, double resolution);
double roundLineAngle(double angle, double resolution);
double roundSignedAngle(double angle, double resolution);

// Appends the DMS text of a rounded angle to the empty text (at least 32 bytes) and ends it keep
// characters after the degree sign; returns that length.
int buildDmsText(double angle, char* text, int keep);

class DisplaySettings {
public:
    static constexpr uint16_t kSection = 12;
    static constexpr uint32_t kFormatSize = 32;

    DisplaySettings();
    DisplaySettings& operator=(const DisplaySettings& other);
    DisplaySettings(const DisplaySettings&) = delete;
    ~DisplaySettings() = default;

    void load();

    bool isInch() const { return mIsInch; }
    int32_t getOeProbe() const { return mOeProbe; }
    bool isOeProbeVideo() const { return mOeProbe == 0 || mOeProbe == 1; }
    int32_t getStartupUnits() const { return mStartupUnits; }
    bool isDms() const { return mIsDms; }
    int32_t getDisplayMode() const { return mDisplayMode; }
    bool isEuroRadix() const { return mIsEuroRadix; }
    bool isEuroTime() const { return mIsEuroTime; }
    bool isEuroDate() const { return mIsEuroDate; }
    double getInchDisplayRes() const { return mInchDisplayRes; }
    double getMmDisplayRes() const { return mMmDisplayRes; }
    double getDmsDisplayRes() const { return mDmsDisplayRes; }
    double getDdDisplayRes() const { return mDdDisplayRes; }
    const char* getLinearFormat() const { return mLinearFormat; }
    const char* getAngleFormat() const { return mAngleFormat; }

    void setInch(bool inch);
    void setOeProbe(int32_t probe);  // Tells the subscribers of "OeProbeChange" at once.
    void setStartupUnits(int32_t units);
    void setDms(bool dms);
    void setDisplayMode(int32_t mode);
    void setEuroRadix(bool euro);
    void setEuroTime(bool euro);
    void setEuroDate(bool euro);
    void setInchDisplayRes(double resolution);
    void setMmDisplayRes(double resolution);
    void setDmsDisplayRes(double resolution);
    void setDdDisplayRes(double resolution);

    // Lengths in millimetres; results in the display unit.
    double roundLinear(double mm) const;
    String formatLinear(double mm) const;
    // The last ',' of the text becomes '.'; the result is in millimetres.
    double parseLinear(QuickString& text) const;
    String formatNumber(double value) const;
    double parseNumber(QuickString& text) const;

    // Angles in radians.
    String formatAngle(double angle) const;
    String formatLineAngle(double angle) const;
    String formatAngleSigned(double angle) const;
    String formatHalfAngle(double angle) const;
    String formatAnglePrecise(double angle) const;
    String formatAngleDecimals(double angle, int decimals) const;
    String formatDms(double angle) const;
    double parseAngle(const char* text) const;
    double parseAngleSigned(const char* text) const;
    static double parseDms(const char* text);
    static double parseDmsSigned(const char* text);
    static double parseDegrees(const char* text);

private:
    using Rounder = double (*)(double angle, double resolution);

    void buildLinearFormat();
    void buildAngleFormat();
    String overflowText() const;
    String formatAngleWith(double angle, Rounder rounder, double dmsResolution, double ddResolution,
                           const char* ddFormat) const;
    void formatDegrees(double rounded, const char* format, char* text) const;

    int32_t mOeProbe;
    bool mIsInch;
    bool mIsDms;
    bool mIsEuroRadix;
    bool mIsEuroTime;
    bool mIsEuroDate;
    int32_t mStartupUnits;
    double mInchDisplayRes;
    double mMmDisplayRes;
    double mDmsDisplayRes;
    double mDdDisplayRes;
    int16_t mLinearWidth;
    int16_t mAngleWidth;
    char mLinearFormat[kFormatSize];
    char mAngleFormat[kFormatSize];
    int32_t mDisplayMode;
};

extern CountPtr<DisplaySettings> gDisplaySettings;
