#pragma once
// The magnifications: for every optical magnification the unit is set up for (a lens or a step of
// the motorised zoom) one record with what depends on the optics: its label, the length of a
// camera pixel, the optical offsets, the auto-focus distance, the zoom position, the Halvane
// calibration, the optical-edge data and a software fence. Exactly one is current; everything
// that turns pixels into positions reads the current record, and every change of the current
// magnification sends "MagChangeEvent" at once (its subscribers run before the change goes on).
//
// Words used here: the index of a record is its position in the list and the number in each of
// its keys (settings section 7, "MagLabel%d" and so on); the count is "nMags". Keys of indexes at
// or above the count may remain from deleted magnifications and are ignored.

#include "containers/Array.h"
#include "containers/CountPtr.h"
#include "geometry/core/ConversionSources.h"
#include "posvec/PosVec.h"
#include "services/Video.h"

#include <climits>
#include <cstdint>

class String;

// The software fence of one magnification, per axis 0 X, 1 Y, 2 Z, 3 Q.
struct MagFence {
    bool mUse = false;
    bool mEnable[4] = {false, false, false, false};
    double mMax[4] = {0.0, 0.0, 0.0, 0.0};
    double mMin[4] = {0.0, 0.0, 0.0, 0.0};
};

struct Magnification {
    static constexpr uint32_t kLabelSize = 8;

    int32_t mIndex = 0;
    char mLabel[kLabelSize] = {};
    double mPixelSizeX = kNoPixelSize;  // as stored: kNoPixelSize until calibrated
    double mPixelSizeY = kNoPixelSize;
    PosVec mOffset;
    double mArtifactDiameter = 1.0;
    double mAutoFocusMaxDist = 1.0;
    uint32_t mZoomPosition = 0;
    bool mAcUse8Pts = false;
    double mAcMaxDiameter = 100.0;
    uint8_t mHalvaneType = 0;  // 0 none, 1 circle, 2 square
    double mHalvaneCircleX = 0.0;
    double mHalvaneCircleY = 0.0;
    double mHalvaneSquareX = 0.0;
    double mHalvaneSquareY = 0.0;
    MagOeData mOeData;
    MagFence mFence;

    // At most 7 characters are kept.
    void setLabel(const char* label);
};

class MagnificationList {
public:
    static constexpr uint32_t kMaxMags = 10;
    static constexpr uint16_t kSection = 7;

    MagnificationList() = default;

    // The start-up load: never fewer than one magnification afterwards.
    void load();
    uint32_t getCount() const { return mMags.count(); }
    uint32_t getCurrentIndex() const { return mCurrent; }
    uint32_t getNextLabelNumber() const { return mNextLabel; }
    // False, out untouched, while the current index is not below the count.
    bool getCurrentMag(CountPtr<Magnification>& out) const;
    bool getMag(uint32_t index, CountPtr<Magnification>& out) const;
    // Puts the record at the position of its index (appends at the count) and writes every key.
    void saveMag(const CountPtr<Magnification>& mag);
    void addMag();
    // A record made from the values given, stored after the last and counted in "nMags", with no
    // change of the current one and no event: for the settings of a machine made before its
    // first start. False when the list is full.
    bool appendMag(const Magnification& values);
    void deleteCurrentMag();
    void setCurrentMag(uint32_t index);
    // The current magnification chosen again, which applies it again.
    void reselectCurrentMag() { setCurrentMag(mCurrent); }
    void nextMag();
    bool isLabelUsed(const char* label, uint32_t skipIndex) const;
    void setWarnOnMagChange(bool warn);
    bool getWarnOnMagChange() const { return mWarnOnChange; }
    // The current magnification is calibrated: both its sizes are pixel sizes (`isPixelSize`).
    bool hasPixelSize() const;

    // Back to the constructed state, for tests.
    void reset();
    // The pixel sizes of a record with video edge detection, its zoom motor at zoomCount
    // (INT32_MIN: no zoom; a fresh image's first record): the camera's pixel scales through its
    // lens (stage units a picture pixel) times the encoder resolutions of X and Y; logged.
    static void factoryCalibrate(Magnification& mag, int32_t zoomCount = INT32_MIN);

private:
    void loadRecord(Magnification& mag) const;
    void writeCurrent() const;
    void warnSwitch() const;

    Array<CountPtr<Magnification>> mMags;
    uint32_t mCurrent = 0;
    uint32_t mNextLabel = 1;
    bool mWarnOnChange = true;
};

extern MagnificationList gMagnificationList;

// The top-right pad of the main screen, which shows the current magnification.
constexpr int16_t kTopRightPadId = 1001;

// While the setup centre is open: its open page stores its values (after ENTER, so that a box
// being typed into takes its value), or shows them again.
void saveSetupPage(bool enterFirst);
void loadSetupPage();

// The current magnification's pixel sizes as a conversion scales by them (`pixelScale`): none,
// and both without a current magnification, read as 1.
void getCurMagPixelSize(double& x, double& y);
// The current magnification's index, -1 without one.
int32_t getCurMagIndex();
// A magnification's label; false, label untouched, without that record.
bool getMagLabel(int32_t index, String& label);
// 0 without the Halvane calibration or a current magnification.
uint8_t getCurMagHalvaneType();
bool getCurMagHalvaneValues(double circle[2], double square[2]);
void setCurMagHalvaneType(uint8_t type);
void cycleCurMagHalvaneType();
bool getCurMagOeData(MagOeData& out);
// Stores the record as the current magnification's; false, nothing stored, without one.
bool setCurMagOeData(const MagOeData& data);
// What the position conversion reads of the current magnification.
bool getCurMagCameraValues(CameraMagnification& out);
