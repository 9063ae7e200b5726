#include "video/core/Magnification.h"
#include "probes/core/BusNames.h"

#include "clientex/DemoStage.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "programs/core/ProgramManager.h"
#include "services/MainScreen.h"
#include "services/UnitState.h"
#include "storage/SramApi.h"
#include "string/String.h"
#include "text/TextList.h"
#include "ui/DesktopWindow.h"
#include "ui/MessageBoxWindow.h"
#include "ui/PaintScheduler.h"
#include "video/core/LiveVideo.h"
#include "video/core/ProgramMagnificationControl.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

MagnificationList gMagnificationList;

namespace {

constexpr uint16_t kSection = MagnificationList::kSection;
constexpr int32_t kEnterKey = 16;
constexpr double kTiny = 1e-12;

// Keys carry the record's number; the fence's per-axis keys carry the axis first.
struct Key {
    char text[40];
    Key(const char* stem, int32_t index) { std::snprintf(text, sizeof text, "%s%d", stem, static_cast<int>(index)); }
    Key(const char* stem, int32_t axis, int32_t index)
    {
        std::snprintf(text, sizeof text, "%s%d_%d", stem, static_cast<int>(axis), static_cast<int>(index));
    }
};

// A stored double that is not a number falls back to the load default.
double readDouble(const char* stem, int32_t index, double fallback)
{
    const Key key(stem, index);
    const double value = sramRead(kSection, key.text, fallback);
    if (std::isfinite(value))
        return value;
    gOtLog << "MagnificationList: " << key.text << " is not a number, using its default" << '\n';
    return fallback;
}

double readFenceDouble(const char* stem, int32_t axis, int32_t index)
{
    const Key key(stem, axis, index);
    const double value = sramRead(kSection, key.text, 0.0);
    if (std::isfinite(value))
        return value;
    gOtLog << "MagnificationList: " << key.text << " is not a number, using its default" << '\n';
    return 0.0;
}

void writeDouble(const char* stem, int32_t index, double value) { sramWrite(kSection, Key(stem, index).text, value); }

void writeInt(const char* stem, int32_t index, int32_t value) { sramWrite(kSection, Key(stem, index).text, value); }

// An edge tool needs a calibrated magnification: otherwise the probe goes back to the crosshair.
void revalidateTool() { vedCheckMagnification(); }

void sendMagChange() { EVT_SendEventName(evt::kMagChangeEvent); }

bool halvaneAvailable() { return gSystemConfig.isHalvaneCalAvailable(); }

void recordStep(uint32_t index)
{
    if (!gProgramManager.isRunning())
        gProgramManager.addStep(new ProgramMagnificationControl(static_cast<int32_t>(index)));
}

// "M" and a digit 1 to 9, then whatever follows: the number after "M", else 0.
uint32_t labelNumber(const char* label)
{
    if (label[0] != 'M' || label[1] < '1' || label[1] > '9')
        return 0;
    return static_cast<uint32_t>(std::strtoul(label + 1, nullptr, 10));
}

bool setupOpen() { return gUnitState.setupActive() && gSetupFrame.isValid(); }

}  // namespace

void saveSetupPage(bool enterFirst)
{
    if (!setupOpen())
        return;
    CountPtr<Control> frame = gSetupFrame;
    if (enterFirst)
        frame->keyPress(kEnterKey);
    frame->save();
}

void loadSetupPage()
{
    if (!setupOpen())
        return;
    CountPtr<Control> frame = gSetupFrame;
    frame->load();
}

void Magnification::setLabel(const char* label)
{
    std::memset(mLabel, 0, kLabelSize);
    // Longer labels are cut: the field keeps its terminator.
    if (label != nullptr)
        std::memcpy(mLabel, label, strnlen(label, kLabelSize - 1));
}

void MagnificationList::reset()
{
    mMags.removeAll();
    mCurrent = 0;
    mNextLabel = 1;
    mWarnOnChange = true;
}

void MagnificationList::loadRecord(Magnification& mag) const
{
    const int32_t i = mag.mIndex;
    char fallback[16];
    std::snprintf(fallback, sizeof fallback, "M%d", static_cast<int>(i + 1));
    // A stored label need not end within its 8-byte field: it is read whole and cut to 7.
    char stored[256];
    sramRead(kSection, Key("MagLabel", i).text, stored, sizeof stored, fallback);
    mag.setLabel(stored);
    mag.mPixelSizeX = readDouble("MagXPixelSize", i, 0.0);
    mag.mPixelSizeY = readDouble("MagYPixelSize", i, 0.0);
    mag.mOffset.set(readDouble("MagXOffset", i, 0.0), readDouble("MagYOffset", i, 0.0),
                    readDouble("MagZOffset", i, 0.0));
    mag.mArtifactDiameter = readDouble("MagArtifactDiameter", i, 1.0);
    mag.mAutoFocusMaxDist = readDouble("MagAutoFocusMaxDist", i, 1.0);
    mag.mZoomPosition = sramRead(kSection, Key("MagZoomPosition", i).text, uint32_t(0));
    mag.mAcUse8Pts = sramRead(kSection, Key("MagAcUse8Pts", i).text, false);
    mag.mAcMaxDiameter = readDouble("MagAcMaxDiameter", i, 100.0);
    mag.mHalvaneType = sramRead(kSection, Key("MagHalvaneType", i).text, uint8_t(0));
    mag.mHalvaneCircleX = readDouble("MagHalvaneCircleX", i, 0.0);
    mag.mHalvaneCircleY = readDouble("MagHalvaneCircleY", i, 0.0);
    mag.mHalvaneSquareX = readDouble("MagHalvaneSquareX", i, 0.0);
    mag.mHalvaneSquareY = readDouble("MagHalvaneSquareY", i, 0.0);
    MagOeData& oe = mag.mOeData;
    oe.mCalibrated = sramRead(kSection, Key("MagOeCalibrated", i).text, int32_t(0));
    oe.mTeachMethod = sramRead(kSection, Key("MagOeTeachMethod", i).text, int32_t(0));
    oe.mScreenPot = sramRead(kSection, Key("MagOeScreenPot", i).text, int32_t(133));
    oe.mReferencePot = sramRead(kSection, Key("MagOeReferencePot", i).text, int32_t(255));
    oe.mScreenGain = sramRead(kSection, Key("MagOeScreenGain", i).text, int32_t(1024));
    oe.mReferenceGain = sramRead(kSection, Key("MagOeReferenceGain", i).text, int32_t(1024));
    oe.mScreenOffset = sramRead(kSection, Key("MagOeScreenOffset", i).text, int32_t(1024));
    oe.mEdgeZone = readDouble("MagOeEdgeZone", i, 50.0);
    oe.mArtifactSize = readDouble("MagOeArtifactSize", i, 50.0);
    oe.mXCcOffset = readDouble("MagOeXCcOffset", i, 0.0);
    oe.mYCcOffset = readDouble("MagOeYCcOffset", i, 0.0);
    oe.mXParOffset = readDouble("MagOeXParOffset", i, 0.0);
    oe.mYParOffset = readDouble("MagOeYParOffset", i, 0.0);
    MagFence& fence = mag.mFence;
    fence.mUse = sramRead(kSection, Key("UseMagFence", i).text, false);
    for (int32_t axis = 0; axis < 4; ++axis) {
        fence.mEnable[axis] = sramRead(kSection, Key("EnableMagFence", axis, i).text, false);
        fence.mMax[axis] = readFenceDouble("MagFenceMax", axis, i);
        fence.mMin[axis] = readFenceDouble("MagFenceMin", axis, i);
    }
}

void MagnificationList::factoryCalibrate(Magnification& mag, int32_t zoomCount)
{
    if (!gSystemConfig.isVedEnabled() || !gSetupSettings.isValid())
        return;
    double scaleX = 0, scaleY = 0;
    demoCameraPixelScale(scaleX, scaleY, zoomCount);
    const double resX = gSetupSettings->getEncoderResolution(0);
    const double resY = gSetupSettings->getEncoderResolution(1);
    const double sizeX = scaleX * resX;
    const double sizeY = scaleY * resY;
    if (!(sizeX > 0) || !(sizeY > 0) || !std::isfinite(sizeX) || !std::isfinite(sizeY))
        return;
    mag.mPixelSizeX = sizeX;
    mag.mPixelSizeY = sizeY;
    OtLog log;
    log.printf("Factory calibration of %s: pixel size %.6g x %.6g mm (camera %g x %g stage units a pixel, encoder "
               "resolution %g x %g mm)",
               mag.mLabel, sizeX, sizeY, scaleX, scaleY, resX, resY);
}

void MagnificationList::load()
{
    reset();
    mWarnOnChange = sramRead(kSection, "WarnOnMagChange", true);
    if (!gSystemConfig.isVedEnabled() && !gSystemConfig.isOeEnabled())
        mWarnOnChange = false;
    int32_t stored = sramRead(kSection, "nMags", int32_t(0));
    if (stored < 0 || stored > static_cast<int32_t>(kMaxMags)) {
        gOtLog << "MagnificationList: nMags " << stored << " is out of range" << '\n';
        stored = stored < 0 ? 0 : static_cast<int32_t>(kMaxMags);
    }
    mCurrent = static_cast<uint32_t>(sramRead(kSection, "CurrentMag", int32_t(0)));
    for (int32_t i = 0; i < stored; ++i) {
        CountPtr<Magnification> mag(new Magnification);
        mag->mIndex = i;
        loadRecord(*mag);
        mMags.append(mag);
        const uint32_t number = labelNumber(mag->mLabel);
        if (number != 0 && number >= mNextLabel)
            mNextLabel = number + 1;
    }
    if (stored == 0) {
        CountPtr<Magnification> mag(new Magnification);
        sramWrite(kSection, "nMags", int32_t(1));
        mag->setLabel("M1");
        factoryCalibrate(*mag);
        ++mNextLabel;
        saveMag(mag);
        mCurrent = 0;
        writeCurrent();
        revalidateTool();
    }
    sendMagChange();
}

bool MagnificationList::getCurrentMag(CountPtr<Magnification>& out) const { return getMag(mCurrent, out); }

bool MagnificationList::getMag(uint32_t index, CountPtr<Magnification>& out) const
{
    if (index >= mMags.count())
        return false;
    return mMags.get(index, out) && out.isValid();
}

void MagnificationList::saveMag(const CountPtr<Magnification>& mag)
{
    if (!mag.isValid())
        return;
    const int32_t i = mag->mIndex;
    if (i < 0 || static_cast<uint32_t>(i) > mMags.count() ||
        (static_cast<uint32_t>(i) == mMags.count() && mMags.count() >= kMaxMags)) {
        gOtLog << "MagnificationList::saveMag: index " << i << " is not in the list" << '\n';
        return;
    }
    if (static_cast<uint32_t>(i) == mMags.count())
        mMags.append(mag);
    else
        mMags.setAt(static_cast<uint32_t>(i), mag);
    const Magnification& m = *mag;
    sramWrite(kSection, Key("MagLabel", i).text, static_cast<const char*>(m.mLabel));
    writeDouble("MagXPixelSize", i, m.mPixelSizeX);
    writeDouble("MagYPixelSize", i, m.mPixelSizeY);
    writeDouble("MagXOffset", i, m.mOffset.x());
    writeDouble("MagYOffset", i, m.mOffset.y());
    writeDouble("MagZOffset", i, m.mOffset.z());
    writeDouble("MagArtifactDiameter", i, m.mArtifactDiameter);
    writeDouble("MagAutoFocusMaxDist", i, m.mAutoFocusMaxDist);
    sramWrite(kSection, Key("MagZoomPosition", i).text, m.mZoomPosition);
    sramWrite(kSection, Key("MagAcUse8Pts", i).text, m.mAcUse8Pts);
    writeDouble("MagAcMaxDiameter", i, m.mAcMaxDiameter);
    const MagOeData& oe = m.mOeData;
    writeInt("MagOeCalibrated", i, oe.mCalibrated);
    writeInt("MagOeTeachMethod", i, oe.mTeachMethod);
    writeInt("MagOeScreenPot", i, oe.mScreenPot);
    writeInt("MagOeReferencePot", i, oe.mReferencePot);
    writeInt("MagOeScreenGain", i, oe.mScreenGain);
    writeInt("MagOeReferenceGain", i, oe.mReferenceGain);
    writeInt("MagOeScreenOffset", i, oe.mScreenOffset);
    writeDouble("MagOeEdgeZone", i, oe.mEdgeZone);
    writeDouble("MagOeArtifactSize", i, oe.mArtifactSize);
    writeDouble("MagOeXCcOffset", i, oe.mXCcOffset);
    writeDouble("MagOeYCcOffset", i, oe.mYCcOffset);
    writeDouble("MagOeXParOffset", i, oe.mXParOffset);
    writeDouble("MagOeYParOffset", i, oe.mYParOffset);
    sramWrite(kSection, Key("MagHalvaneType", i).text, m.mHalvaneType);
    writeDouble("MagHalvaneCircleX", i, m.mHalvaneCircleX);
    writeDouble("MagHalvaneCircleY", i, m.mHalvaneCircleY);
    writeDouble("MagHalvaneSquareX", i, m.mHalvaneSquareX);
    writeDouble("MagHalvaneSquareY", i, m.mHalvaneSquareY);
    sramWrite(kSection, Key("UseMagFence", i).text, m.mFence.mUse);
    for (int32_t axis = 0; axis < 4; ++axis) {
        sramWrite(kSection, Key("EnableMagFence", axis, i).text, m.mFence.mEnable[axis]);
        sramWrite(kSection, Key("MagFenceMin", axis, i).text, m.mFence.mMin[axis]);
        sramWrite(kSection, Key("MagFenceMax", axis, i).text, m.mFence.mMax[axis]);
    }
}

void MagnificationList::writeCurrent() const { sramWrite(kSection, "CurrentMag", static_cast<int32_t>(mCurrent)); }

void MagnificationList::warnSwitch() const
{
    CountPtr<Magnification> mag;
    if (!mWarnOnChange || !getCurrentMag(mag))
        return;
    String text = currentText("SwitchToMag");
    text += String(mag->mLabel);
    showMessageBox(text, MessageBoxWindow::kNoButtons, MessageBoxWindow::kKindBlue, 10, nullptr, true, 400, 170);
}

void MagnificationList::addMag()
{
    if (mMags.count() >= kMaxMags)
        return;
    CountPtr<Magnification> mag(new Magnification);
    mag->mIndex = static_cast<int32_t>(mMags.count());
    char label[16];
    std::snprintf(label, sizeof label, "M%u", static_cast<unsigned>(mNextLabel));
    mag->setLabel(label);
    ++mNextLabel;
    saveMag(mag);
    sramWrite(kSection, "nMags", static_cast<int32_t>(mMags.count()));
    mCurrent = static_cast<uint32_t>(mag->mIndex);
    writeCurrent();
    revalidateTool();
    sendMagChange();
    mainScreen().markWindowDirty(kTopRightPadId);
}

bool MagnificationList::appendMag(const Magnification& values)
{
    if (mMags.count() >= kMaxMags)
        return false;
    CountPtr<Magnification> mag(new Magnification(values));
    if (!mag.isValid())
        return false;
    mag->mIndex = static_cast<int32_t>(mMags.count());
    saveMag(mag);
    sramWrite(kSection, "nMags", static_cast<int32_t>(mMags.count()));
    const uint32_t number = labelNumber(mag->mLabel);
    if (number != 0 && number >= mNextLabel)
        mNextLabel = number + 1;
    return true;
}

void MagnificationList::deleteCurrentMag()
{
    if (mMags.count() < 2) {
        showMessageBox(currentText("DeleteLastMagError"), MessageBoxWindow::kNoButtons, MessageBoxWindow::kKindYellow,
                       10, nullptr, true, 400, 170);
        return;
    }
    if (showMessageBox(currentText("DeleteMagWarning"), MessageBoxWindow::kYesNo, MessageBoxWindow::kKindYellow, 10,
                       nullptr, true, 400, 170) != MessageBoxWindow::kAnswerYes)
        return;
    const uint32_t deleted = mCurrent;
    nextMag();
    if (!mMags.removeAt(deleted))
        return;
    sramWrite(kSection, "nMags", static_cast<int32_t>(mMags.count()));
    for (uint32_t i = deleted; i < mMags.count(); ++i) {
        CountPtr<Magnification> mag;
        if (!mMags.get(i, mag) || !mag.isValid())
            continue;
        --mag->mIndex;
        saveMag(mag);
    }
    if (deleted < mCurrent) {
        --mCurrent;
        writeCurrent();
        sendMagChange();
        revalidateTool();
    }
}

void MagnificationList::setCurrentMag(uint32_t index)
{
    if (index >= mMags.count())
        return;
    if (index == mCurrent) {
        if (halvaneAvailable()) {
            cycleCurMagHalvaneType();
            sendMagChange();
        }
        return;
    }
    saveSetupPage(true);
    const uint8_t halvane = getCurMagHalvaneType();
    mCurrent = index;
    writeCurrent();
    CountPtr<Magnification> mag;
    if (getCurrentMag(mag)) {
        if (halvaneAvailable()) {
            mag->mHalvaneType = halvane;
            saveMag(mag);
        }
        warnSwitch();
    }
    loadSetupPage();
    recordStep(index);
    revalidateTool();
    sendMagChange();
}

void MagnificationList::nextMag()
{
    if (mMags.count() < 2)
        return;
    saveSetupPage(false);
    // A stored current index at or above the count wraps as well.
    const uint32_t next = mCurrent + 1;
    mCurrent = next >= mMags.count() ? 0 : next;
    writeCurrent();
    revalidateTool();
    sendMagChange();
    warnSwitch();
    loadSetupPage();
    recordStep(mCurrent);
}

bool MagnificationList::isLabelUsed(const char* label, uint32_t skipIndex) const
{
    if (label == nullptr)
        return false;
    for (uint32_t i = 0; i < mMags.count(); ++i) {
        CountPtr<Magnification> mag;
        if (i != skipIndex && getMag(i, mag) && std::strcmp(mag->mLabel, label) == 0)
            return true;
    }
    return false;
}

void MagnificationList::setWarnOnMagChange(bool warn)
{
    mWarnOnChange = warn;
    if (!sramWrite(kSection, "WarnOnMagChange", warn))
        logLine("Unable to save WarnOnMagChange to SRAM");
}

bool MagnificationList::hasPixelSize() const
{
    CountPtr<Magnification> mag;
    return getCurrentMag(mag) && mag->mPixelSizeX > 0.0 && mag->mPixelSizeY > 0.0;
}

void getCurMagPixelSize(double& x, double& y)
{
    x = 1.0;
    y = 1.0;
    CountPtr<Magnification> mag;
    if (!gMagnificationList.getCurrentMag(mag))
        return;
    if (!(mag->mPixelSizeX < kTiny))
        x = mag->mPixelSizeX;
    if (!(mag->mPixelSizeY < kTiny))
        y = mag->mPixelSizeY;
}

int32_t getCurMagIndex()
{
    CountPtr<Magnification> mag;
    return gMagnificationList.getCurrentMag(mag) ? static_cast<int32_t>(gMagnificationList.getCurrentIndex()) : -1;
}

bool getMagLabel(int32_t index, String& label)
{
    CountPtr<Magnification> mag;
    if (index < 0 || !gMagnificationList.getMag(static_cast<uint32_t>(index), mag))
        return false;
    label = String(mag->mLabel);
    return true;
}

uint8_t getCurMagHalvaneType()
{
    CountPtr<Magnification> mag;
    if (!halvaneAvailable() || !gMagnificationList.getCurrentMag(mag))
        return 0;
    return mag->mHalvaneType;
}

bool getCurMagHalvaneValues(double circle[2], double square[2])
{
    CountPtr<Magnification> mag;
    if (!halvaneAvailable() || !gMagnificationList.getCurrentMag(mag))
        return false;
    circle[0] = mag->mHalvaneCircleX;
    circle[1] = mag->mHalvaneCircleY;
    square[0] = mag->mHalvaneSquareX;
    square[1] = mag->mHalvaneSquareY;
    return true;
}

void setCurMagHalvaneType(uint8_t type)
{
    CountPtr<Magnification> mag;
    if (!halvaneAvailable() || !gMagnificationList.getCurrentMag(mag))
        return;
    const auto zero = [](double a, double b) { return std::fabs(a) < kTiny && std::fabs(b) < kTiny; };
    if (type > 2 || (type == 1 && zero(mag->mHalvaneCircleX, mag->mHalvaneCircleY)) ||
        (type == 2 && zero(mag->mHalvaneSquareX, mag->mHalvaneSquareY)))
        type = 0;
    mag->mHalvaneType = type;
    gMagnificationList.saveMag(mag);
    mainScreen().markWindowDirty(kTopRightPadId);
    gPaintScheduler.requestPaintIfNecessary();
}

void cycleCurMagHalvaneType()
{
    CountPtr<Magnification> mag;
    if (!gMagnificationList.getCurrentMag(mag))
        return;
    mag->mHalvaneType = mag->mHalvaneType >= 2 ? 0 : static_cast<uint8_t>(mag->mHalvaneType + 1);
    gMagnificationList.saveMag(mag);
}

bool getCurMagOeData(MagOeData& out)
{
    CountPtr<Magnification> mag;
    if (!gMagnificationList.getCurrentMag(mag)) {
        logLine("GetCurMagOeData error");
        return false;
    }
    out = mag->mOeData;
    return true;
}

bool getCurMagCameraValues(CameraMagnification& out)
{
    CountPtr<Magnification> mag;
    if (!gMagnificationList.getCurrentMag(mag))
        return false;
    getCurMagPixelSize(out.mPixelSizeX, out.mPixelSizeY);
    out.mOffset = mag->mOffset;
    out.mOeCcOffsetX = mag->mOeData.mXCcOffset;
    out.mOeCcOffsetY = mag->mOeData.mYCcOffset;
    out.mHalvaneType = mag->mHalvaneType;
    out.mHalvaneCircleX = mag->mHalvaneCircleX;
    out.mHalvaneCircleY = mag->mHalvaneCircleY;
    out.mHalvaneSquareX = mag->mHalvaneSquareX;
    out.mHalvaneSquareY = mag->mHalvaneSquareY;
    return true;
}
