#pragma once
// The settings edited on the setup pages: touch screen and display, encoders and axes, the setup
// password and access, printing and the report header, the serial port, the sound volume,
// squareness, correction choices, measuring defaults, radius or diameter display, the camera image,
// optical-edge debounce and the language. One object, created at start-up, reads every key once
// with its default; every setter stores the value and writes it through to the settings image at
// once, and a few also hand it to a device or the axis board (through SettingsLinks).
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

    // Section 1: touch screen and display.
    bool isTsCalibrated() const { return mTsCalibrated; }
    void setTsCalibrated();
    int32_t getTsGridRows() const { return mTsGridRows; }
    void setTsGridRows(int32_t rows);
    int32_t getTsGridCols() const { return mTsGridCols; }
    void setTsGridCols(int32_t cols);
    const uint8_t* getTsOffsets() const { return mTsOffsets; }  // Null without a grid.
    void setTsOffsets(const uint8_t* block);
    void saveTouchGrid();
    bool isShowTsCursor() const { return mShowTsCursor; }
    void setShowTsCursor(bool show);
    int32_t getTsRepeatDelay() const { return mTsRepeatDelay; }
    void setTsRepeatDelay(int32_t milliseconds);
    int32_t getTsPressure() const { return mTsPressure; }
    void setTsPressure(int32_t pressure);
    void saveTsPressure();
    int32_t getTouchZone() const { return mTouchZone; }
    void setTouchZone(int32_t pixels);
    int32_t getContrast() const { return mContrast; }
    void setContrast(int32_t level);
    int32_t getBacklight() const { return mBacklight; }
    void setBacklight(int32_t level);
    int32_t getAlphaBlendValue() const { return mAlphaBlendValue; }
    void setAlphaBlendValue(int32_t value);
    void saveAlphaBlendValue();
    double getAutoDroThreshold() const { return mAutoDroThreshold; }
    void setAutoDroThreshold(double threshold);
    bool isSingleDisplayMode() const;  // Also while a part program runs.
    void setSingleDisplayMode(bool on);
    bool isDisplayLastFeat() const { return mDisplayLastFeat; }
    void setDisplayLastFeat(bool on);
    int32_t getFeatureViewMode() const { return mFeatureViewMode; }
    void setFeatureViewMode(int32_t mode);
    int32_t getProbingViewMode() const { return mProbingViewMode; }
    void setProbingViewMode(int32_t mode);
    bool isShowExtraTab() const { return mShowExtraTab; }
    void setShowExtraTab(bool show);

    // Section 2: encoders and axes.
    double getEncoderResolution(int32_t axis) const;  // Radians per count for the Q axis.
    double getQTeachCounts() const { return mEncRes[3]; }
    void setEncoderResolution(int32_t axis, double resolution);
    uint16_t getEncoderType(int32_t axis) const;
    void setEncoderType(int32_t axis, uint16_t type);
    int32_t getRefMarkType(int32_t axis) const;
    void setRefMarkType(int32_t axis, int32_t type);
    int32_t getMZCounts(int32_t axis) const;
    void setMZCounts(int32_t axis, int32_t counts);
    int32_t getSlewLimit(int32_t axis) const;
    void setSlewLimit(int32_t axis, int32_t limit);
    bool isAxisReversed(int32_t axis) const;
    void setAxisReversed(int32_t axis, bool reversed);
    uint16_t getInterpolation(int32_t axis) const;
    void setInterpolation(int32_t axis, uint16_t value);
    uint16_t getImpedance(int32_t axis) const;
    void setImpedance(int32_t axis, uint16_t value);
    uint16_t getGain0Deg(int32_t axis) const;
    void setGain0Deg(int32_t axis, uint16_t value);
    uint16_t getGain90Deg(int32_t axis) const;
    void setGain90Deg(int32_t axis, uint16_t value);
    uint16_t getOffset0Deg(int32_t axis) const;
    void setOffset0Deg(int32_t axis, uint16_t value);
    uint16_t getOffset90Deg(int32_t axis) const;
    void setOffset90Deg(int32_t axis, uint16_t value);
    int32_t getUnits(int32_t axis) const;
    void setUnits(int32_t axis, const QuickString& text);
    bool isAxisErrorOn(int32_t axis) const;
    void setAxisErrorOn(int32_t axis, bool on);
    double getQTeachDistance() const { return mQTeachDistance; }
    void setQTeachDistance(double distance);
    // The 32-byte distance-coded reference-mark record; read from the image on every call.
    void getEncoderParameters(int32_t axis, uint8_t* record) const;
    void setEncoderParameters(int32_t axis, const uint8_t* record);

    // Section 3: password and access. The typed text is never kept: only whether one is in effect.
    void setPassword(const String& text);
    bool hasPassword() const { return mHasPassword; }
    // The level a text grants (0 for none), and whether it is the setup password.
    int32_t accessLevelFor(const String& text) const;
    bool isSetupPassword(const String& text) const { return mAccessCodes.matches(AccessCodes::kLevel1, text); }
    bool setAccessCode(AccessCodes::Kind kind, const String& code) { return mAccessCodes.setCode(kind, code); }
    // Leaving the setup centre: without "KeepPrivs" the access level falls to 0.
    void leaveSetup();
    int32_t getKeepPrivs() const { return mKeepPrivs; }
    void setKeepPrivs(const QuickString& text);
    int32_t getLockSetup() const { return mLockSetup; }
    void setLockSetup(const QuickString& text);

    // Section 4: printing and report header.
    int32_t getPrintButton() const { return mPrintButton; }
    void setPrintButton(int32_t mode);
    int32_t getPrintDestination() const { return mPrintDestination; }
    void setPrintDestination(int32_t destination);
    int32_t getPageBuffer() const { return mPageBuffer; }
    int32_t getReportList() const { return mReportList; }
    void setReportList(int32_t report);
    int32_t getDividingLines() const { return mDividingLines; }
    void setDividingLines(int32_t lines);
    int32_t getLinesPerPage() const { return mLinesPerPage; }
    void setLinesPerPage(int32_t lines);
    const String& getPreLine() const { return mPreLine; }
    void setPreLine(const String& codes);
    const String& getPostLine() const { return mPostLine; }
    void setPostLine(const String& codes);
    const String& getPreForm() const { return mPreForm; }
    void setPreForm(const String& codes);
    const String& getPostForm() const { return mPostForm; }
    void setPostForm(const String& codes);
    int32_t getPrintUnits() const { return mPrintUnits; }
    void setPrintUnits(const QuickString& text);
    int32_t getIncludeLabels() const { return mIncludeLabels; }
    void setIncludeLabels(int32_t include);
    bool isPoeEnabled() const { return mPoeEnabled; }
    void setPoeEnabled(bool on) { mPoeEnabled = on; }
    const String& getLeft1() const { return mLeft1; }
    const String& getLeft2() const { return mLeft2; }
    const String& getLeft3() const { return mLeft3; }
    const String& getRight1() const { return mRight1; }
    const String& getRight2() const { return mRight2; }
    const String& getRight3() const { return mRight3; }
    void setLeft1(const String& text);
    void setLeft2(const String& text);
    void setLeft3(const String& text);
    void setRight1(const String& text);
    void setRight2(const String& text);
    void setRight3(const String& text);

    // Section 5: serial port.
    int32_t getBaudRate() const { return mBaudRate; }
    void setBaudRate(const QuickString& text);
    int32_t getWordLength() const { return mWordLength; }
    void setWordLength(const QuickString& text);
    int32_t getStopBits() const { return mStopBits; }
    void setStopBits(const QuickString& text);
    int32_t getParity() const { return mParity; }
    void setParity(const QuickString& text);
    int32_t getEOCDelay() const { return mEOCDelay; }
    void setEOCDelay(int32_t passes);
    int32_t getEOLDelay() const { return mEOLDelay; }
    void setEOLDelay(int32_t passes);
    int32_t getSendOnEdge() const { return mSendOnEdge; }
    void setSendOnEdge(const QuickString& text);
    static int32_t baudFromIndex(int32_t index);
    bool configureSerialPort() const;

    // Section 6: sound.
    int32_t getVolume() const { return mVolume; }
    void setVolume(int32_t volume);

    // Section 7: optical-edge debounce.
    double getOeDebounceDistance() const { return mOeDebDistance; }
    void setOeDebounceDistance(double distance);
    double getOeDebounceTime() const { return mOeDebTime; }
    void setOeDebounceTime(double seconds);

    // Section 8: squareness per plane.
    int32_t getSquarenessEnabled(int32_t plane) const;
    void setSquarenessEnabled(int32_t plane, int32_t enabled);
    double getObservedSquareness(int32_t plane) const;
    void setObservedSquareness(int32_t plane, double angle);
    double getStandardSquareness(int32_t plane) const;
    void setStandardSquareness(int32_t plane, double angle);

    // Sections 10 and 16: correction choices.
    int32_t getSlecAxis() const { return mSlecAxis; }
    void setSlecAxis(int32_t axis);
    int32_t getSlecCurStation(int32_t axis) const;
    void setSlecCurStation(int32_t axis, int32_t station);
    bool isInterpolatedNlec() const { return mInterpolatedNlec; }
    void setInterpolatedNlec(bool on);

    // Section 11: measuring.
    int32_t getAnnotation() const { return mAnnotation; }
    void setAnnotation(const QuickString& text);
    int32_t getFwdPoint() const { return mFwdPoint; }
    void setFwdPoint(int32_t count);
    int32_t getFwdLine() const { return mFwdLine; }
    void setFwdLine(int32_t count);
    int32_t getFwdCircle() const { return mFwdCircle; }
    void setFwdCircle(int32_t count);
    int32_t getFwdArc() const { return mFwdArc; }
    void setFwdArc(int32_t count);
    int32_t getFwdPlane() const { return mFwdPlane; }
    void setFwdPlane(int32_t count);
    int32_t getMinLevelPts() const { return mMinLevelPts; }
    void setMinLevelPts(int32_t count);
    int32_t getMinSkewPts() const { return mMinSkewPts; }
    void setMinSkewPts(int32_t count);
    int32_t getFwdSphere() const { return mFwdSphere; }
    void setFwdSphere(int32_t count);
    int32_t getFwdCone() const { return mFwdCone; }
    void setFwdCone(int32_t count);
    int32_t getFwdCylinder() const { return mFwdCylinder; }
    void setFwdCylinder(int32_t count);
    int32_t getDistancesSinAbs() const { return mDistancesSinAbs; }
    void setDistancesSinAbs(const QuickString& text);
    bool isAutoSaveRF() const { return mAutoSaveRF; }
    void setAutoSaveRF(bool on);
    bool isLockFeatures() const { return mLockFeatures; }
    void setLockFeatures(bool on);
    bool isAllowMagicOnTp() const { return mAllowMagicOnTp; }
    void setAllowMagicOnTp(bool on);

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

    // Section 13: radius (true) or diameter display.
    bool getCircleRadDiam() const { return mCirRadDiam; }
    void setCircleRadDiam(bool radius);
    bool getArcRadDiam() const { return mArcRadDiam; }
    void setArcRadDiam(bool radius);
    bool getSphereRadDiam() const { return mSphereRadDiam; }
    void setSphereRadDiam(bool radius);
    bool getCylRadDiam() const { return mCylRadDiam; }
    void setCylRadDiam(bool radius);

#define TARVO_CREATE_ACCESSORS(name, def)                                                                              \
    double get##name() const { return m##name; }                                                                       \
    void set##name(double value) { m##name = value; }
    TARVO_CREATE_FEATURE_VALUES(TARVO_CREATE_ACCESSORS)
#undef TARVO_CREATE_ACCESSORS
    // The skew window shares the line's angle.
    double getSkewAngle() const { return mLineAngle; }
    void setSkewAngle(double angle) { mLineAngle = angle; }

    // Sections 14 and 17: camera image and language.
    int32_t getVideoContrast() const { return mVideoContrast; }
    void setVideoContrast(int32_t level);
    int32_t getVideoBrightness() const { return mVideoBrightness; }
    void setVideoBrightness(int32_t level);
    int32_t getLanguage() const { return mLanguage; }
    void setLanguage(int32_t language);

    // The leading decimal integer of a setup-page field; false for an empty text or one that
    // does not begin with a number inside the 32-bit range.
    static bool scanInteger(const QuickString& text, int32_t& value);

private:
    using Where = std::source_location;

    void loadScreenKeys();
    void loadEncoderKeys();
    void loadAccessKeys();
    void loadOutputKeys();
    void loadMeasureKeys();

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

    // Section 1
    bool mTsCalibrated = false;
    int32_t mTsGridRows = 3;
    int32_t mTsGridCols = 3;
    uint8_t* mTsOffsets = nullptr;
    bool mShowTsCursor = false;
    int32_t mTsRepeatDelay = 150;
    int32_t mTsPressure = 3000;
    int32_t mTouchZone = 5;
    int32_t mContrast = 60;
    int32_t mBacklight = 94;
    int32_t mAlphaBlendValue = 60;
    double mAutoDroThreshold = 0.01;
    bool mSingleDisplayMode = true;
    bool mDisplayLastFeat = false;
    int32_t mFeatureViewMode = 1;
    int32_t mProbingViewMode = 1;
    bool mShowExtraTab = true;

    // Section 2
    double mEncRes[kAxisCount] = {};
    double mQTeachDistance = 3.141592653589793;
    uint16_t mEncType[kAxisCount] = {};
    int32_t mRefMarkType[kAxisCount] = {};
    int32_t mMZCounts[kAxisCount] = {};
    int32_t mSlewLimit[kAxisCount] = {};
    bool mReversed[kAxisCount] = {};
    uint16_t mInterpolation[kAxisCount] = {};
    uint16_t mImpedance[kAxisCount] = {};
    uint16_t mGain0Deg[kAxisCount] = {};
    uint16_t mGain90Deg[kAxisCount] = {};
    uint16_t mOffset0Deg[kAxisCount] = {};
    uint16_t mOffset90Deg[kAxisCount] = {};
    int32_t mUnits[kAxisCount] = {};
    bool mAxisErrorOn[kAxisCount] = {};

    // Section 3
    AccessCodes mAccessCodes;
    bool mHasPassword = false;
    int32_t mKeepPrivs = 0;
    int32_t mLockSetup = 0;

    // Section 4
    int32_t mPrintButton = 0;
    int32_t mPrintDestination = 0;
    int32_t mPageBuffer = 0;
    int32_t mReportList = 0;
    int32_t mDividingLines = 0;
    int32_t mLinesPerPage = 60;
    String mPreLine;
    String mPostLine;
    String mPreForm;
    String mPostForm;
    int32_t mPrintUnits = 0;
    bool mPoeEnabled = false;
    int32_t mIncludeLabels = 1;

    // Section 5
    int32_t mBaudRate = 7;
    int32_t mWordLength = 1;
    int32_t mStopBits = 0;
    int32_t mParity = 0;
    int32_t mEOCDelay = 0;
    int32_t mEOLDelay = 0;
    int32_t mSendOnEdge = 0;

    // Section 6
    int32_t mVolume = 5;

    // Section 8, indexed by plane 1 YZ, 2 ZX, 3 XY (0 unused).
    int32_t mSquarenessEnabled[4] = {};
    double mObservedSquareness[4] = {};
    double mStandardSquareness[4] = {};

    // Sections 10 and 16
    int32_t mSlecAxis = 0;
    int32_t mSlecCurStation[kAxisCount] = {};
    bool mInterpolatedNlec = false;

    // Section 11
    int32_t mAnnotation = 1;
    int32_t mFwdPoint = 1;
    int32_t mFwdLine = 2;
    int32_t mFwdCircle = 3;
    int32_t mFwdArc = 3;
    int32_t mFwdPlane = 3;
    int32_t mMinLevelPts = 3;
    int32_t mMinSkewPts = 2;
    int32_t mFwdSphere = 4;
    int32_t mFwdCone = 6;
    int32_t mFwdCylinder = 6;
    int32_t mDistancesSinAbs = 0;
    bool mAutoSaveRF = false;
    bool mLockFeatures = false;
    bool mAllowMagicOnTp = true;

    // Section 13 and the create-feature values
    bool mCirRadDiam = false;
    bool mArcRadDiam = true;
    bool mSphereRadDiam = false;
    bool mCylRadDiam = false;
#define TARVO_CREATE_MEMBER(name, def) double m##name = def;
    TARVO_CREATE_FEATURE_VALUES(TARVO_CREATE_MEMBER)
#undef TARVO_CREATE_MEMBER

    // Sections 14, 7 and 17
    int32_t mVideoContrast = 50;
    int32_t mVideoBrightness = 50;
    double mOeDebDistance = 0.01;
    double mOeDebTime = 0.02;
    int32_t mLanguage = 0;

    // Section 4: the report header
    String mLeft1;
    String mLeft2;
    String mLeft3;
    String mRight1;
    String mRight2;
    String mRight3;
};

extern CountPtr<SetupSettings> gSetupSettings;

// Start-up steps 3-5 of the settings store: the machine configuration, the setup settings (made
// the global ones, with their screen values applied) and the lamp settings. False when the setup
// settings object could not be made.
bool loadSettingsObjects();
