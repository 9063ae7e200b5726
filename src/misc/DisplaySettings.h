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
#include <source_location>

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

    // The stored settings' getters and setters, made from the settings table; setOeProbe tells the
    // subscribers of "OeProbeChange" at once.
#include "DisplaySettingsAccessors.inc"
    bool isOeProbeVideo() const { return mOeProbe == 0 || mOeProbe == 1; }
    // The display resolution of lengths in the unit shown.
    double getLinearDisplayRes() const { return isInch() ? getInchDisplayRes() : getMmDisplayRes(); }
    const char* getLinearFormat() const { return mLinearFormat; }
    const char* getAngleFormat() const { return mAngleFormat; }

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

    using Where = std::source_location;
    void save(uint16_t section, const char* key, bool value, const char* item, Where where = Where::current());
    void save(uint16_t section, const char* key, int32_t value, const char* item, Where where = Where::current());
    void save(uint16_t section, const char* key, double value, const char* item, Where where = Where::current());

#include "DisplaySettingsMembers.inc"
    int16_t mLinearWidth;
    int16_t mAngleWidth;
    char mLinearFormat[kFormatSize];
    char mAngleFormat[kFormatSize];
};

extern CountPtr<DisplaySettings> gDisplaySettings;
