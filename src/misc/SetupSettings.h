#pragma once
// The settings edited on the setup pages: touch screen and display, encoders and axes, the setup
// password and access, printing and the report header, the serial port, the sound volume,
// squareness, correction choices, measuring defaults, radius or diameter display, the camera image,
// optical-edge debounce and the language. One object, created at start-up, reads every key once
// with its default; every setter stores the value and writes it through to the settings image at
// once, and a few also tell a device or the axis board (through the SetupSettingsListener).
//
// Axes are numbered 0 X, 1 Y, 2 Z, 3 Q; per-axis keys carry the axis digit in place of "%d".
// Squareness planes are numbered as projections: 1 YZ, 2 ZX, 3 XY. Text setters take the content
// of a setup-page field: an empty text changes nothing, otherwise its leading decimal integer is
// taken (a number for the few keys with a range, which are stored only when inside it).

#include "containers/CountPtr.h"
#include "misc/AccessCodes.h"
#include "string/QuickString.h"
#include "string/String.h"

#include <cstdint>
#include <source_location>

// The values the create-feature windows keep between openings: (name, default). Never stored.
// clang-format off
#define TARVO_CREATE_FEATURE_VALUES(X)                                                                    \
    X(CircleX, 0.0) X(CircleY, 0.0) X(CircleZ, 0.0) X(CircleSize, 1.0)                                    \
    X(ArcX, 0.0) X(ArcY, 0.0) X(ArcZ, 0.0) X(ArcSize, 1.0) X(ArcStartAngle, 0.523598775598298)            \
    X(ArcEndAngle, 3.141592653589793)                                                                     \
    X(LineX, 0.0) X(LineY, 0.0) X(LineZ, 0.0) X(LineAngle, 0.523598775598298) X(LineLength, 1.0)          \
    X(LineStartX, 0.0) X(LineStartY, 0.0) X(LineStartZ, 0.0) X(LineEndX, 1.0) X(LineEndY, 0.0)           \
    X(LineEndZ, 0.0)                                                                                      \
    X(PointX, 0.0) X(PointY, 0.0) X(PointZ, 0.0)                                                          \
    X(SlotX, 0.0) X(SlotY, 0.0) X(SlotZ, 0.0) X(SlotAngle, 0.523598775598298) X(SlotLength, 3.0)          \
    X(SlotWidth, 1.0)                                                                                     \
    X(RectangleX, 0.0) X(RectangleY, 0.0) X(RectangleZ, 0.0) X(RectangleAngle, 0.523598775598298)         \
    X(RectangleLength, 3.0) X(RectangleWidth, 1.0)                                                        \
    X(SphereX, 0.0) X(SphereY, 0.0) X(SphereZ, 0.0) X(SphereSize, 1.0)                                    \
    X(PlaneCenterX, 0.0) X(PlaneCenterY, 0.0) X(PlaneCenterZ, 0.0) X(PlaneDirectionX, 1.0)                \
    X(PlaneDirectionY, 0.0) X(PlaneDirectionZ, 0.0) X(PlaneLength, 1.0)                                   \
    X(CylinderStartX, 0.0) X(CylinderStartY, 0.0) X(CylinderStartZ, 0.0) X(CylinderEndX, 1.0)             \
    X(CylinderEndY, 0.0) X(CylinderEndZ, 0.0) X(CylinderSize, 1.0)                                        \
    X(ConeApexX, 0.0) X(ConeApexY, 0.0) X(ConeApexZ, 0.0) X(ConePointX, 1.0) X(ConePointY, 0.0)           \
    X(ConePointZ, 0.0) X(ConeTaperAngle, 0.523598775598298) X(ConeHeight, 1.0)
// clang-format on

class SetupSettings {
public:
    static constexpr int32_t kAxisCount = 4;
    static constexpr uint32_t kTsOffsetsSize = 576;
    static constexpr uint32_t kEncoderParametersSize = 32;
    static constexpr uint32_t kTextBufferSize = 512;

    SetupSettings();
    ~SetupSettings();
    SetupSettings(const SetupSettings&) = delete;
    SetupSettings& operator=(const SetupSettings&) = delete;

    void load();
    void saveScreenSettings();

    // The stored settings' getters and setters, made from assets/settings/setup.tsv: each writes
    // its value through at once and logs the item when that fails. Axis arrays take the axis
    // first; setters taking a page field's text keep the value unless it begins with a number.
#include "SetupSettingsAccessors.inc"

    // Section 1: touch screen and display.
    void setTsCalibrated();
    void setTsGridRows(int32_t rows);
    void setTsGridCols(int32_t cols);
    const uint8_t* getTsOffsets() const { return mTsOffsets; }  // Null without a grid.
    void setTsOffsets(const uint8_t* block);
    void saveTouchGrid();
    void saveTsPressure();
    void saveAlphaBlendValue();
    bool isSingleDisplayMode() const;  // Also while a part program runs.

    // Section 2: encoders and axes.
    double getEncoderResolution(int32_t axis) const;  // Radians per count for the Q axis.
    double getQTeachCounts() const { return mEncRes[3]; }
    // The 32-byte distance-coded reference-mark record; read from the image on every call.
    void getEncoderParameters(int32_t axis, uint8_t* record) const;
    void setEncoderParameters(int32_t axis, const uint8_t* record);

    // Section 3: password and access. The typed text is never kept: only whether one is in effect.
    // A code that asks for work above the settings is answered, and the caller does the work: the
    // test features' code (it fills the feature list) and the crosshair calibration's (it runs the
    // calibration, and the password stays as it was).
    enum class PasswordCode { kAccess, kTestFeatures, kCrosshairCalibration };
    PasswordCode setPassword(const String& text);
    bool hasPassword() const { return mHasPassword; }
    // The level a text grants (0 for none), and whether it is the setup password.
    int32_t accessLevelFor(const String& text) const;
    bool isSetupPassword(const String& text) const { return mAccessCodes.matches(AccessCodes::kLevel1, text); }
    bool setAccessCode(AccessCodes::Kind kind, const String& code) { return mAccessCodes.setCode(kind, code); }
    // Leaving the setup centre: without "KeepPrivs" the access level falls to 0.
    void leaveSetup();

    // Section 4: printing (the print-on-edge switch is not stored).
    bool isPoeEnabled() const { return mPoeEnabled; }
    void setPoeEnabled(bool on) { mPoeEnabled = on; }

    // Section 5: serial port.
    static int32_t baudFromIndex(int32_t index);
    // Port 0's line as the stored codes give it: baud, data bits, parity (0 none, 1 odd, 2 even),
    // stop bits and handshake (none); the serial ports take it.
    struct SerialLine {
        int32_t baud;
        int32_t dataBits;
        int32_t parity;
        int32_t stopBits;
        int32_t handshake;
    };
    SerialLine serialLine() const;

    // Section 7: optical-edge debounce; false for a value that is no number at or above 0 (nothing
    // is stored). A CNC board takes the distance in counts of the X encoder, at least 2; false
    // without a resolution to count in.
    bool setOeDebounceDistance(double distance);
    bool setOeDebounceTime(double seconds);
    bool getOeDebounceCounts(int32_t& counts) const;

    // Section 8: squareness per plane.
    int32_t getSquarenessEnabled(int32_t plane) const;
    void setSquarenessEnabled(int32_t plane, int32_t enabled);
    double getObservedSquareness(int32_t plane) const;
    void setObservedSquareness(int32_t plane, double angle);
    double getStandardSquareness(int32_t plane) const;
    void setStandardSquareness(int32_t plane, double angle);

    // Section 11: measuring. "MinSkewPts" stays at or above the line count.
    void setFwdLine(int32_t count);
    void setMinSkewPts(int32_t count);

    // Point filtration and crosshair entry: read from and written to the image on every call.
    int32_t isPointFiltrationEnabled() const;
    bool setPointFiltrationEnabled(int32_t value);
    double getQuantizationFactor() const;
    void setQuantizationFactor(const QuickString& text);
    double getSigmaFactor() const;
    void setSigmaFactor(const QuickString& text);
    double getProportionFactor() const;
    void setProportionFactor(const QuickString& text);
    double getCrosshairTimeout() const;
    void setCrosshairTimeout(const QuickString& text);
    double getCrosshairDistance() const;
    void setCrosshairDistance(const QuickString& text);

#define TARVO_CREATE_ACCESSORS(name, def)                                                                              \
    double get##name() const { return m##name; }                                                                       \
    void set##name(double value) { m##name = value; }
    TARVO_CREATE_FEATURE_VALUES(TARVO_CREATE_ACCESSORS)
#undef TARVO_CREATE_ACCESSORS
    // The skew window shares the line's angle.
    double getSkewAngle() const { return mLineAngle; }
    void setSkewAngle(double angle) { mLineAngle = angle; }

    // The leading decimal integer of a setup-page field; false for an empty text or one that
    // does not begin with a number inside the 32-bit range.
    static bool scanInteger(const QuickString& text, int32_t& value);

private:
    using Where = std::source_location;

    void loadAccessKeys();
    void loadOutputKeys();
    void loadMeasureKeys();
    void loadTouchOffsets();

    // The setter rule: write the value and log the item when that fails.
    void save(uint16_t section, const char* key, bool value, const char* item, Where where = Where::current());
    void save(uint16_t section, const char* key, uint16_t value, const char* item, Where where = Where::current());
    void save(uint16_t section, const char* key, int32_t value, const char* item, Where where = Where::current());
    void save(uint16_t section, const char* key, double value, const char* item, Where where = Where::current());
    void saveText(uint16_t section, const char* key, const String& text, const char* item,
                  Where where = Where::current());
    void saveString(uint16_t section, const char* key, const String& text, const char* item,
                    Where where = Where::current());
    void loadText(uint16_t section, const char* key, String& target, const char* def);
    void setFromText(int32_t& member, const QuickString& text, uint16_t section, const char* key, const char* item,
                     Where where = Where::current());
    int32_t clampCount(int32_t count, int32_t lowest) const;
    void storeFwdLine(int32_t count, bool adjustSkew);

    // The stored settings' members and the load steps of the table.
#include "SetupSettingsMembers.inc"

    uint8_t* mTsOffsets = nullptr;
    AccessCodes mAccessCodes;
    bool mHasPassword = false;
    bool mPoeEnabled = false;
    // Indexed by plane 1 YZ, 2 ZX, 3 XY (0 unused).
    int32_t mSquarenessEnabled[4] = {};
    double mObservedSquareness[4] = {};
    double mStandardSquareness[4] = {};
#define TARVO_CREATE_MEMBER(name, def) double m##name = def;
    TARVO_CREATE_FEATURE_VALUES(TARVO_CREATE_MEMBER)
#undef TARVO_CREATE_MEMBER
};

extern CountPtr<SetupSettings> gSetupSettings;

// Start-up steps 3-5 of the settings store: the machine configuration, the setup settings (made
// the global ones, with their screen values applied) and the lamp settings. False when the setup
// settings object could not be made.
bool loadSettingsObjects();
