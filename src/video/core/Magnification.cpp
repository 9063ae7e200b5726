/*
 * Keeps the list of magnifications in memory together with its copy in the stored settings, and
 * switches between them. load fills the list from the settings; changes go back through saveMag,
 * which writes a whole record under its index, while the count and the current index are written
 * separately. A record's mIndex must equal its place in the list, because the storage keys are
 * built from it. After a switch the tool is checked against the new pixel size and a change event
 * is sent. Free functions at the end read and alter the current magnification for the camera, the
 * Halvane values and the OE data.
 */
#include "video/core/Magnification.h"
#include "probes/core/BusNames.h"

#include "clientex/DemoStage.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "programs/core/ProgramManager.h"
#include "services/UnitState.h"
#include "storage/SettingKey.h"
#include "string/String.h"
#include "text/TextList.h"
#include "ui/DesktopWindow.h"
#include "ui/MessageBoxWindow.h"
#include "ui/PaintScheduler.h"
#include "video/core/LiveVideo.h"
#include "video/core/ProgramMagnificationControl.h"
#include "video/core/VideoCoreListener.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

MagnificationList gMagnificationList;

namespace {

constexpr uint16_t kSection = MagnificationList::kSection;
constexpr int32_t kEnterKey = 16;
// A Halvane offset below this on both axes counts as not set.
constexpr double kTiny = 1e-12;

// A magnification's keys of section 7, each under its number ("MagLabel3"); the fence's per axis
// under the axis and the number ("EnableMagFence1_3"). A missing label reads as "M" and the number
// counted from 1.
struct MagKeys {
    // These names are the storage format: a renamed key no longer finds its stored value. A new
    // one has to be used in both loadRecord and saveMag, or it is lost at the next load.
    static constexpr TextKey kLabel{kSection, "MagLabel", ""};
    static constexpr SettingKey<double> kXPixelSize{kSection, "MagXPixelSize", 0.0};
    static constexpr SettingKey<double> kYPixelSize{kSection, "MagYPixelSize", 0.0};
    static constexpr SettingKey<double> kXOffset{kSection, "MagXOffset", 0.0};
    static constexpr SettingKey<double> kYOffset{kSection, "MagYOffset", 0.0};
    static constexpr SettingKey<double> kZOffset{kSection, "MagZOffset", 0.0};
    static constexpr SettingKey<double> kArtifactDiameter{kSection, "MagArtifactDiameter", 1.0};
    static constexpr SettingKey<double> kAutoFocusMaxDist{kSection, "MagAutoFocusMaxDist", 1.0};
    static constexpr SettingKey<double> kAcMaxDiameter{kSection, "MagAcMaxDiameter", 100.0};
    static constexpr SettingKey<double> kHalvaneCircleX{kSection, "MagHalvaneCircleX", 0.0};
    static constexpr SettingKey<double> kHalvaneCircleY{kSection, "MagHalvaneCircleY", 0.0};
    static constexpr SettingKey<double> kHalvaneSquareX{kSection, "MagHalvaneSquareX", 0.0};
    static constexpr SettingKey<double> kHalvaneSquareY{kSection, "MagHalvaneSquareY", 0.0};
    static constexpr SettingKey<double> kOeEdgeZone{kSection, "MagOeEdgeZone", 50.0};
    static constexpr SettingKey<double> kOeArtifactSize{kSection, "MagOeArtifactSize", 50.0};
    static constexpr SettingKey<double> kOeXCcOffset{kSection, "MagOeXCcOffset", 0.0};
    static constexpr SettingKey<double> kOeYCcOffset{kSection, "MagOeYCcOffset", 0.0};
    static constexpr SettingKey<double> kOeXParOffset{kSection, "MagOeXParOffset", 0.0};
    static constexpr SettingKey<double> kOeYParOffset{kSection, "MagOeYParOffset", 0.0};
    static constexpr SettingKey<uint32_t> kZoomPosition{kSection, "MagZoomPosition", 0};
    static constexpr SettingKey<bool> kAcUse8Pts{kSection, "MagAcUse8Pts", false};
    static constexpr SettingKey<uint8_t> kHalvaneType{kSection, "MagHalvaneType", 0};
    static constexpr SettingKey<int32_t> kOeCalibrated{kSection, "MagOeCalibrated", 0};
    static constexpr SettingKey<int32_t> kOeTeachMethod{kSection, "MagOeTeachMethod", 0};
    static constexpr SettingKey<int32_t> kOeScreenPot{kSection, "MagOeScreenPot", 133};
    static constexpr SettingKey<int32_t> kOeReferencePot{kSection, "MagOeReferencePot", 255};
    static constexpr SettingKey<int32_t> kOeScreenGain{kSection, "MagOeScreenGain", 1024};
    static constexpr SettingKey<int32_t> kOeReferenceGain{kSection, "MagOeReferenceGain", 1024};
    static constexpr SettingKey<int32_t> kOeScreenOffset{kSection, "MagOeScreenOffset", 1024};
    static constexpr SettingKey<bool> kUseFence{kSection, "UseMagFence", false};
    static constexpr SettingKey<bool> kEnableFence{kSection, "EnableMagFence", false};
    static constexpr SettingKey<double> kFenceMin{kSection, "MagFenceMin", 0.0};
    static constexpr SettingKey<double> kFenceMax{kSection, "MagFenceMax", 0.0};
    // This key and the two after it belong to the whole list and are read and written without an
    // index.
    static constexpr SettingKey<bool> kWarnOnChange{kSection, "WarnOnMagChange", true};
    static constexpr SettingKey<int32_t> kCount{kSection, "nMags", 0};
    static constexpr SettingKey<int32_t> kCurrent{kSection, "CurrentMag", 0};
};

// A stored double that is not a number falls back to the load default.
double readDouble(const SettingKey<double>& key, int32_t index)
{
    const double value = key.readAt(index);
    // Infinities are turned away as well as NaN. The stored value is not corrected here, just
    // replaced for this load.
    if (std::isfinite(value))
        return value;
    gOtLog << "MagnificationList: " << IndexedKeyText(key.key, index).text << " is not a number, using its default"
           << '\n';
    return key.byDefault;
}

// The same rule for the fence keys, which carry the axis in front of the magnification's number.
double readFenceDouble(const SettingKey<double>& key, int32_t axis, int32_t index)
{
    const double value = key.readAt(axis, index);
    if (std::isfinite(value))
        return value;
    gOtLog << "MagnificationList: " << IndexedKeyText(key.key, axis, index).text
           << " is not a number, using its default" << '\n';
    return key.byDefault;
}

// An edge tool needs a calibrated magnification: otherwise the probe goes back to the crosshair.
void revalidateTool() { vedCheckMagnification(); }

void sendMagChange() { EVT_SendEventName(evt::kMagChangeEvent); }

bool halvaneAvailable() { return gSystemConfig.isHalvaneCalAvailable(); }

void recordStep(uint32_t index)
{
    // Nothing is added while a program runs, so a switch made by a running program does not add a
    // further step.
    if (!gProgramManager.isRunning())
        gProgramManager.addStep(new ProgramMagnificationControl(static_cast<int32_t>(index)));
}

// "M" and a digit 1 to 9, then whatever follows: the number after "M", else 0.
uint32_t labelNumber(const char* label)
{
    // "M12" gives 12 and "M3x" gives 3; "M0" and "Lens" give 0. An empty label fails at the first
    // character, so the second is not read. With labels of at most 7 characters the number has at
    // most 6 digits and fits.
    if (label[0] != 'M' || label[1] < '1' || label[1] > '9')
        return 0;
    return static_cast<uint32_t>(std::strtoul(label + 1, nullptr, 10));
}

// Both are needed: the state says the setup is active, and the pointer must hold a page to call.
bool setupOpen() { return gUnitState.setupActive() && gSetupFrame.isValid(); }

}  // namespace

// Goes before a change of the current magnification, with loadSetupPage after it. Does nothing
// when no setup page is open.
void saveSetupPage(bool enterFirst)
{
    if (!setupOpen())
        return;
    // The page is held by a counted pointer of its own through both calls, even if the key press
    // should change gSetupFrame.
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
    // Clearing the whole field first ends the text, as at most 7 characters are copied:
    // "LENS-100X" becomes "LENS-10". A null label leaves it empty. The argument must not point
    // into mLabel itself, which is already cleared when the copy starts.
    std::memset(mLabel, 0, kLabelSize);
    // Longer labels are cut: the field keeps its terminator.
    if (label != nullptr)
        std::memcpy(mLabel, label, strnlen(label, kLabelSize - 1));
}

// Empties just the memory; the stored settings stay as they are.
void MagnificationList::reset()
{
    mMags.removeAll();
    mCurrent = 0;
    mNextLabel = 1;
    mWarnOnChange = true;
}

void MagnificationList::loadRecord(Magnification& mag) const
{
    // The caller must have set mIndex, since the keys below are read under it.
    const int32_t i = mag.mIndex;
    char fallback[16];
    std::snprintf(fallback, sizeof fallback, "M%d", static_cast<int>(i + 1));
    // A stored label need not end within its 8-byte field: it is read whole and cut to 7.
    char stored[256];
    MagKeys::kLabel.readAt(i, stored, sizeof stored, fallback);
    mag.setLabel(stored);
    mag.mPixelSizeX = readDouble(MagKeys::kXPixelSize, i);
    mag.mPixelSizeY = readDouble(MagKeys::kYPixelSize, i);
    mag.mOffset.set(readDouble(MagKeys::kXOffset, i), readDouble(MagKeys::kYOffset, i),
                    readDouble(MagKeys::kZOffset, i));
    mag.mArtifactDiameter = readDouble(MagKeys::kArtifactDiameter, i);
    mag.mAutoFocusMaxDist = readDouble(MagKeys::kAutoFocusMaxDist, i);
    mag.mZoomPosition = MagKeys::kZoomPosition.readAt(i);
    mag.mAcUse8Pts = MagKeys::kAcUse8Pts.readAt(i);
    mag.mAcMaxDiameter = readDouble(MagKeys::kAcMaxDiameter, i);
    mag.mHalvaneType = MagKeys::kHalvaneType.readAt(i);
    mag.mHalvaneCircleX = readDouble(MagKeys::kHalvaneCircleX, i);
    mag.mHalvaneCircleY = readDouble(MagKeys::kHalvaneCircleY, i);
    mag.mHalvaneSquareX = readDouble(MagKeys::kHalvaneSquareX, i);
    mag.mHalvaneSquareY = readDouble(MagKeys::kHalvaneSquareY, i);
    MagOeData& oe = mag.mOeData;
    oe.mCalibrated = MagKeys::kOeCalibrated.readAt(i);
    oe.mTeachMethod = MagKeys::kOeTeachMethod.readAt(i);
    oe.mScreenPot = MagKeys::kOeScreenPot.readAt(i);
    oe.mReferencePot = MagKeys::kOeReferencePot.readAt(i);
    oe.mScreenGain = MagKeys::kOeScreenGain.readAt(i);
    oe.mReferenceGain = MagKeys::kOeReferenceGain.readAt(i);
    oe.mScreenOffset = MagKeys::kOeScreenOffset.readAt(i);
    oe.mEdgeZone = readDouble(MagKeys::kOeEdgeZone, i);
    oe.mArtifactSize = readDouble(MagKeys::kOeArtifactSize, i);
    oe.mXCcOffset = readDouble(MagKeys::kOeXCcOffset, i);
    oe.mYCcOffset = readDouble(MagKeys::kOeYCcOffset, i);
    oe.mXParOffset = readDouble(MagKeys::kOeXParOffset, i);
    oe.mYParOffset = readDouble(MagKeys::kOeYParOffset, i);
    MagFence& fence = mag.mFence;
    fence.mUse = MagKeys::kUseFence.readAt(i);
    for (int32_t axis = 0; axis < 4; ++axis) {
        fence.mEnable[axis] = MagKeys::kEnableFence.readAt(axis, i);
        fence.mMax[axis] = readFenceDouble(MagKeys::kFenceMax, axis, i);
        fence.mMin[axis] = readFenceDouble(MagKeys::kFenceMin, axis, i);
    }
}

// Gives a magnification a first pixel size from the camera's scale and the encoder resolution.
// Without the video option or the setup settings, or with an unusable result, the record keeps its
// values.
void MagnificationList::factoryCalibrate(Magnification& mag, int32_t zoomCount)
{
    if (!gSystemConfig.isVedEnabled() || !gSetupSettings.isValid())
        return;
    double scaleX = 0, scaleY = 0;
    demoCameraPixelScale(scaleX, scaleY, zoomCount);
    const double resX = gSetupSettings->getEncoderResolution(0);
    const double resY = gSetupSettings->getEncoderResolution(1);
    // Stage units per pixel times millimetres per unit: 4 units at 0.0005 mm make 0.002 mm a
    // pixel.
    const double sizeX = scaleX * resX;
    const double sizeY = scaleY * resY;
    // Both axes are taken or neither, so no record is left calibrated on one axis by this
    // function.
    if (!isPixelSize(sizeX) || !isPixelSize(sizeY))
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
    mWarnOnChange = MagKeys::kWarnOnChange.read();
    // Without the video and OE options the warning is off in memory only; the stored choice is not
    // overwritten.
    if (!gSystemConfig.isVedEnabled() && !gSystemConfig.isOeEnabled())
        mWarnOnChange = false;
    int32_t stored = MagKeys::kCount.read();
    if (stored < 0 || stored > static_cast<int32_t>(kMaxMags)) {
        gOtLog << "MagnificationList: nMags " << stored << " is out of range" << '\n';
        // A count out of range is pulled to the nearest limit. A negative one becomes 0 and leads
        // to the creation of M1 below.
        stored = stored < 0 ? 0 : static_cast<int32_t>(kMaxMags);
    }
    // Taken without a range test: a negative value turns into a very large one, getMag refuses an
    // index at or above the count, and nextMag wraps it back to 0.
    mCurrent = static_cast<uint32_t>(MagKeys::kCurrent.read());
    for (int32_t i = 0; i < stored; ++i) {
        CountPtr<Magnification> mag(new Magnification);
        mag->mIndex = i;
        loadRecord(*mag);
        mMags.append(mag);
        const uint32_t number = labelNumber(mag->mLabel);
        // The next label is kept above the highest number in use: after loading M1 and M4 the next
        // one is M5.
        if (number != 0 && number >= mNextLabel)
            mNextLabel = number + 1;
    }
    // An empty store gets one magnification, so the list has an entry to be current after a load.
    if (stored == 0) {
        CountPtr<Magnification> mag(new Magnification);
        MagKeys::kCount.write(1);
        mag->setLabel("M1");
        factoryCalibrate(*mag);
        // M1 is taken now, so the next label is M2.
        ++mNextLabel;
        saveMag(mag);
        mCurrent = 0;
        writeCurrent();
        revalidateTool();
    }
    sendMagChange();
}

bool MagnificationList::getCurrentMag(CountPtr<Magnification>& out) const { return getMag(mCurrent, out); }

// False for an index past the end and for an empty entry. The functions below that work on the
// current magnification treat this as there being none.
bool MagnificationList::getMag(uint32_t index, CountPtr<Magnification>& out) const
{
    if (index >= mMags.count())
        return false;
    return mMags.get(index, out) && out.isValid();
}

// Puts the record into the list and writes its keys. The count is not written here: a caller that
// appends must store nMags itself.
void MagnificationList::saveMag(const CountPtr<Magnification>& mag)
{
    if (!mag.isValid())
        return;
    const int32_t i = mag->mIndex;
    // An index equal to the count appends and a smaller one replaces; with 3 entries, 3 is
    // accepted and 4 refused. A larger one would leave a gap in the list. When the list is full,
    // replacing still works.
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
    MagKeys::kLabel.writeAt(i, m.mLabel);
    MagKeys::kXPixelSize.writeAt(i, m.mPixelSizeX);
    MagKeys::kYPixelSize.writeAt(i, m.mPixelSizeY);
    MagKeys::kXOffset.writeAt(i, m.mOffset.x());
    MagKeys::kYOffset.writeAt(i, m.mOffset.y());
    MagKeys::kZOffset.writeAt(i, m.mOffset.z());
    MagKeys::kArtifactDiameter.writeAt(i, m.mArtifactDiameter);
    MagKeys::kAutoFocusMaxDist.writeAt(i, m.mAutoFocusMaxDist);
    MagKeys::kZoomPosition.writeAt(i, m.mZoomPosition);
    MagKeys::kAcUse8Pts.writeAt(i, m.mAcUse8Pts);
    MagKeys::kAcMaxDiameter.writeAt(i, m.mAcMaxDiameter);
    const MagOeData& oe = m.mOeData;
    MagKeys::kOeCalibrated.writeAt(i, oe.mCalibrated);
    MagKeys::kOeTeachMethod.writeAt(i, oe.mTeachMethod);
    MagKeys::kOeScreenPot.writeAt(i, oe.mScreenPot);
    MagKeys::kOeReferencePot.writeAt(i, oe.mReferencePot);
    MagKeys::kOeScreenGain.writeAt(i, oe.mScreenGain);
    MagKeys::kOeReferenceGain.writeAt(i, oe.mReferenceGain);
    MagKeys::kOeScreenOffset.writeAt(i, oe.mScreenOffset);
    MagKeys::kOeEdgeZone.writeAt(i, oe.mEdgeZone);
    MagKeys::kOeArtifactSize.writeAt(i, oe.mArtifactSize);
    MagKeys::kOeXCcOffset.writeAt(i, oe.mXCcOffset);
    MagKeys::kOeYCcOffset.writeAt(i, oe.mYCcOffset);
    MagKeys::kOeXParOffset.writeAt(i, oe.mXParOffset);
    MagKeys::kOeYParOffset.writeAt(i, oe.mYParOffset);
    MagKeys::kHalvaneType.writeAt(i, m.mHalvaneType);
    MagKeys::kHalvaneCircleX.writeAt(i, m.mHalvaneCircleX);
    MagKeys::kHalvaneCircleY.writeAt(i, m.mHalvaneCircleY);
    MagKeys::kHalvaneSquareX.writeAt(i, m.mHalvaneSquareX);
    MagKeys::kHalvaneSquareY.writeAt(i, m.mHalvaneSquareY);
    MagKeys::kUseFence.writeAt(i, m.mFence.mUse);
    for (int32_t axis = 0; axis < 4; ++axis) {
        // The axis comes first and the magnification second, the same order as in loadRecord.
        MagKeys::kEnableFence.writeAt(axis, i, m.mFence.mEnable[axis]);
        MagKeys::kFenceMin.writeAt(axis, i, m.mFence.mMin[axis]);
        MagKeys::kFenceMax.writeAt(axis, i, m.mFence.mMax[axis]);
    }
}

void MagnificationList::writeCurrent() const { MagKeys::kCurrent.write(static_cast<int32_t>(mCurrent)); }

void MagnificationList::warnSwitch() const
{
    CountPtr<Magnification> mag;
    // Silent when the warning is switched off or no current magnification can be found.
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
    // The count as index is what makes saveMag append.
    mag->mIndex = static_cast<int32_t>(mMags.count());
    char label[16];
    // The label comes from the running number and not from the count. With M1 to M3 and M2
    // deleted, the count would give M3 a second time; the running number gives M4.
    std::snprintf(label, sizeof label, "M%u", static_cast<unsigned>(mNextLabel));
    mag->setLabel(label);
    ++mNextLabel;
    saveMag(mag);
    // Written after saveMag, when count() includes the new entry.
    MagKeys::kCount.write(static_cast<int32_t>(mMags.count()));
    mCurrent = static_cast<uint32_t>(mag->mIndex);
    writeCurrent();
    // The new magnification is now current and may lack a pixel size, in which case an edge tool
    // has to go.
    revalidateTool();
    sendMagChange();
    videoCoreListener().magnificationChanged();
}

// Adds a copy of ready values under their own label. Unlike addMag it leaves the current
// magnification alone and sends no event. False means the list is full or no copy could be made.
bool MagnificationList::appendMag(const Magnification& values)
{
    if (mMags.count() >= kMaxMags)
        return false;
    CountPtr<Magnification> mag(new Magnification(values));
    if (!mag.isValid())
        return false;
    // The index that came with the values belongs to another place and is replaced.
    mag->mIndex = static_cast<int32_t>(mMags.count());
    saveMag(mag);
    MagKeys::kCount.write(static_cast<int32_t>(mMags.count()));
    // As in load, a numbered label that came in pushes the next one above it.
    const uint32_t number = labelNumber(mag->mLabel);
    if (number != 0 && number >= mNextLabel)
        mNextLabel = number + 1;
    return true;
}

void MagnificationList::deleteCurrentMag()
{
    // The last magnification cannot be deleted, so the list does not become empty this way.
    if (mMags.count() < 2) {
        showMessageBox(currentText("DeleteLastMagError"), MessageBoxWindow::kNoButtons, MessageBoxWindow::kKindYellow,
                       10, nullptr, true, 400, 170);
        return;
    }
    if (showMessageBox(currentText("DeleteMagWarning"), MessageBoxWindow::kYesNo, MessageBoxWindow::kKindYellow, 10,
                       nullptr, true, 400, 170) != MessageBoxWindow::kAnswerYes)
        return;
    // Remembered before nextMag moves the current index on. Switching first means the current
    // index does not point at the entry being removed.
    const uint32_t deleted = mCurrent;
    nextMag();
    if (!mMags.removeAt(deleted))
        return;
    MagKeys::kCount.write(static_cast<int32_t>(mMags.count()));
    // The entries behind the gap move down by one and are written again under their new numbers.
    // Deleting 1 of 0 to 3 turns 2 and 3 into 1 and 2; the old keys of number 3 stay stored but
    // lie beyond the count.
    for (uint32_t i = deleted; i < mMags.count(); ++i) {
        CountPtr<Magnification> mag;
        if (!mMags.get(i, mag) || !mag.isValid())
            continue;
        --mag->mIndex;
        saveMag(mag);
    }
    // nextMag went to the entry after the deleted one, which has since moved down: after deleting
    // 1, 2 becomes 1 again. If the last entry was deleted, nextMag wrapped to 0 and nothing needs
    // shifting.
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
    // Choosing the current magnification again steps its Halvane type where that calibration is
    // available, and otherwise does nothing.
    if (index == mCurrent) {
        if (halvaneAvailable()) {
            cycleCurMagHalvaneType();
            sendMagChange();
        }
        return;
    }
    // The open page is saved while the old magnification is still current, and loaded again once
    // the new one is.
    saveSetupPage(true);
    // Read before the index changes: the Halvane type in use is carried over to the new
    // magnification and stored there.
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

// Steps through the list in a circle. Unlike setCurrentMag it does not carry the Halvane type
// over, and it saves the setup page without sending the key first.
void MagnificationList::nextMag()
{
    if (mMags.count() < 2)
        return;
    saveSetupPage(false);
    // A stored current index at or above the count wraps as well.
    const uint32_t next = mCurrent + 1;
    // With 3 entries, 2 goes to 0, and so does a stored 7. A stored -1 is the largest unsigned
    // value and reaches 0 by the addition itself.
    mCurrent = next >= mMags.count() ? 0 : next;
    writeCurrent();
    revalidateTool();
    sendMagChange();
    warnSwitch();
    loadSetupPage();
    recordStep(mCurrent);
}

// skipIndex leaves one entry out, so a magnification can be checked against the others without
// meeting its own label. An index at or above the count leaves none out. Upper and lower case
// differ.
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
    // Set before the write, so the choice holds until the next load even if it cannot be stored.
    mWarnOnChange = warn;
    if (!MagKeys::kWarnOnChange.write(warn))
        logLine("Unable to save WarnOnMagChange to SRAM");
}

// Both axes must be calibrated. The edge tools depend on this answer through isMagCalibrated.
bool MagnificationList::hasPixelSize() const
{
    CountPtr<Magnification> mag;
    return getCurrentMag(mag) && isPixelSize(mag->mPixelSizeX) && isPixelSize(mag->mPixelSizeY);
}

// Both outputs are written in any case: without a current magnification pixelScale gets
// kNoPixelSize in place of a stored size.
void getCurMagPixelSize(double& x, double& y)
{
    CountPtr<Magnification> mag;
    const bool found = gMagnificationList.getCurrentMag(mag);
    x = pixelScale(found ? mag->mPixelSizeX : kNoPixelSize);
    y = pixelScale(found ? mag->mPixelSizeY : kNoPixelSize);
}

int32_t getCurMagIndex()
{
    CountPtr<Magnification> mag;
    // The index is checked against the list first, so a stored one that points at no entry gives
    // -1.
    return gMagnificationList.getCurrentMag(mag) ? static_cast<int32_t>(gMagnificationList.getCurrentIndex()) : -1;
}

bool getMagLabel(int32_t index, String& label)
{
    CountPtr<Magnification> mag;
    // Negative values are caught before the cast, which would turn -1 into 4294967295. On false
    // the label is not changed.
    if (index < 0 || !gMagnificationList.getMag(static_cast<uint32_t>(index), mag))
        return false;
    label = String(mag->mLabel);
    return true;
}

uint8_t getCurMagHalvaneType()
{
    CountPtr<Magnification> mag;
    // Where the Halvane calibration is not available the answer is 0, whatever type is stored.
    if (!halvaneAvailable() || !gMagnificationList.getCurrentMag(mag))
        return 0;
    return mag->mHalvaneType;
}

// On false neither array is written, so the caller has to test the result.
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
    // Type 1 needs the circle's offset and type 2 the square's; without it, or above 2, the type
    // falls back to 0. One axis is enough: a square of 0 and 0.002 keeps type 2, while 0 and 0
    // does not.
    if (type > 2 || (type == 1 && zero(mag->mHalvaneCircleX, mag->mHalvaneCircleY)) ||
        (type == 2 && zero(mag->mHalvaneSquareX, mag->mHalvaneSquareY)))
        type = 0;
    mag->mHalvaneType = type;
    gMagnificationList.saveMag(mag);
    videoCoreListener().magnificationChanged();
    gPaintScheduler.requestPaintIfNecessary();
}

void cycleCurMagHalvaneType()
{
    CountPtr<Magnification> mag;
    if (!gMagnificationList.getCurrentMag(mag))
        return;
    // Goes 0, 1, 2 and back to 0; a stored value above 2 also returns to 0. The offsets are not
    // looked at here, and telling others of the change is left to the caller.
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
    // The caller gets a copy: changes to it take effect through setCurMagOeData.
    out = mag->mOeData;
    return true;
}

bool setCurMagOeData(const MagOeData& data)
{
    CountPtr<Magnification> mag;
    if (!gMagnificationList.getCurrentMag(mag))
        return false;
    // The whole block is replaced, so a caller that means to change one value should start from
    // getCurMagOeData.
    mag->mOeData = data;
    gMagnificationList.saveMag(mag);
    return true;
}

bool getCurMagCameraValues(CameraMagnification& out)
{
    CountPtr<Magnification> mag;
    if (!gMagnificationList.getCurrentMag(mag))
        return false;
    // The sizes themselves, none when uncalibrated: an image's header records them as they are.
    out.mPixelSizeX = isPixelSize(mag->mPixelSizeX) ? mag->mPixelSizeX : kNoPixelSize;
    // The axes are judged one by one here, so one may be given while the other is none, unlike in
    // hasPixelSize.
    out.mPixelSizeY = isPixelSize(mag->mPixelSizeY) ? mag->mPixelSizeY : kNoPixelSize;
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
