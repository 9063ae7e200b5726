/*
 * Drives the bottom light, the top light and the ring sectors, and records their state as a
 * program step. Each light feeds one or more channels; a channel has an on flag, a bit in the
 * switch mask and an output number. Level and sector changes run through the channels to
 * setMaskBit and output, which compare with the last values sent and call the ring light driver
 * only on a difference. The program step copies levels and sectors from the controller, and when
 * executed sets them again and waits for the lamps to settle.
 */
#include "video/core/LightController.h"

#include "devices/DeviceHost.h"
#include "graphicsapi/core/DeviceContext.h"
#include "misc/LampSettings.h"
#include "misc/SystemConfig.h"
#include "programs/core/ProgramIcons.h"
#include "programs/core/ProgramManager.h"
#include "storage/TokenFile.h"
#include "text/TextList.h"
#include "ui/BarIcons.h"
#include "video/core/RingLightDriver.h"
#include "video/core/StateSteps.h"
#include "video/core/VideoCoreListener.h"

#include <algorithm>

LightController gLightController;

const char* const ProgramStepLightControl::kTypeName = "ProgramStepLights";

namespace {

constexpr int32_t kQuadLight = 2;
constexpr int32_t kFirstSectorChannel = 2;
// LED ranges of the sectors on the ring: (first, count).
constexpr int32_t kSectorLeds[4][2] = {{8, 8}, {0, 8}, {24, 8}, {16, 8}};

bool isLightId(int32_t light) { return light >= 0 && light < LightController::kLightCount; }

}  // namespace

void LightController::setupChannels()
{
    for (int32_t c = 0; c < kChannelCount; ++c) {
        LightChannel& channel = mChannels[c];
        channel.mUsesMaskBit = true;
        // The bottom and top channels stay on for good and are governed by their light's level;
        // the sector channels start off until setSector switches them.
        channel.mOn = c < kFirstSectorChannel;
        channel.mMaskBit = c;
        channel.mOutput = c;
        // Channels 0 and 1 have a light each and the rest share light 2: channel 5 gets light 2
        // and sector 3.
        channel.mLight = &mLights[std::min(c, kQuadLight)];
        channel.mSector = c < kFirstSectorChannel ? 0 : c - kFirstSectorChannel;
    }
    for (int32_t i = 0; i < kLightCount; ++i)
        mLights[i] = Light{false, 0, i};
    mSwitchMask = 0;
    mLastRing = mLastBottom = mLastTop = 0;
    mLastSectorBits = mLastBit0 = mLastBit1 = 0;
}

bool LightController::isUsbLightController() { return gSystemConfig.isLorunLightEnabled(); }

void LightController::initialize()
{
    setupChannels();
    // Nothing is stored here, so the blank start does not overwrite the saved lamp settings that
    // restoreSettings reads later.
    for (int32_t q = 0; q < kSectorCount; ++q)
        setSector(q, false, false);
    for (int32_t i = 0; i < kLightCount; ++i)
        setLevel(i, 0, false);
    initializeRingLight();
}

void LightController::initializeRingLight()
{
    if (!gSystemConfig.isVedEnabled() || !isUsbLightController())
        return;
    gRingLightDriver.initialize();
    // Every output's next level and switch go out, whatever they were.
    mLastRing = ~mLastRing;
    mLastBottom = ~mLastBottom;
    mLastTop = ~mLastTop;
    // A complemented switch byte lies outside its mask: 0 becomes 255, while applyMask compares
    // with 0 or 1, or with bits inside 0x3C. The next applyMask therefore sends all three.
    mLastSectorBits = static_cast<uint8_t>(~mLastSectorBits);
    mLastBit0 = static_cast<uint8_t>(~mLastBit0);
    mLastBit1 = static_cast<uint8_t>(~mLastBit1);
    restoreSettings();
}

// Tries the driver again if it was not present at the first attempt; otherwise the saved settings
// are simply applied once more.
void LightController::startAfterGraphics()
{
    if (!gRingLightDriver.isPresent() && gSystemConfig.isVedEnabled() && isUsbLightController())
        initializeRingLight();
    else
        restoreSettings();
}

void LightController::restoreSettings()
{
    // With a laser pointer fitted, mask bit 0 belongs to the pointer. The bottom channel must then
    // leave it alone, or each level change would switch the pointer.
    if (gSystemConfig.isLaserPointerEnabled())
        mChannels[0].mUsesMaskBit = false;
    if (!gSystemConfig.isVedEnabled())
        return;
    // Sectors come before levels. With every sector off, switchLightOn finds no channel for light
    // 2 and leaves it unlit, and a sector switched on afterwards would stay dark because its light
    // is not lit.
    for (int32_t q = 0; q < kSectorCount; ++q)
        setSector(q, gLampSettings.isQuadEnabled(q), true);
    for (int32_t i = 0; i < kLightCount; ++i)
        setLevel(i, gLampSettings.getLampLevel(i), true);
}

void LightController::setLevel(int32_t light, int32_t percent, bool store)
{
    if (!isLightId(light))
        return;
    Light& target = mLights[light];
    // 130 is kept and stored as 100. Level 0 takes the switch-off path, so the mask bits are
    // cleared as well as the outputs.
    target.mLevel = std::clamp(percent, 0, 100);
    if (target.mLevel > 0)
        switchLightOn(target);
    else
        switchLightOff(target);
    if (store)
        gLampSettings.setLampLevel(light, target.mLevel);
    recordStep();
}

int32_t LightController::getLevel(int32_t light) const { return isLightId(light) ? mLights[light].mLevel : 0; }

void LightController::setSector(int32_t sector, bool on, bool store)
{
    if (sector < 0 || sector >= kSectorCount)
        return;
    setChannelOn(mChannels[kFirstSectorChannel + sector], on);
    if (store)
        gLampSettings.setQuadEnabled(sector, on);
    recordStep();
}

bool LightController::isSectorOn(int32_t sector) const
{
    return sector >= 0 && sector < kSectorCount && mChannels[kFirstSectorChannel + sector].mOn;
}

// Bit q stands for sector q, so sectors 0 and 2 give 5. In mSwitchMask the same sectors sit two
// bits higher.
int32_t LightController::getSectorMask() const
{
    int32_t mask = 0;
    for (int32_t q = 0; q < kSectorCount; ++q)
        if (isSectorOn(q))
            mask |= 1 << q;
    return mask;
}

// Leaves mLevel alone and neither stores nor records, so a light switched off and on again returns
// at its former level.
void LightController::switchLight(int32_t light, bool on)
{
    if (!isLightId(light))
        return;
    if (on)
        switchLightOn(mLights[light]);
    else
        switchLightOff(mLights[light]);
}

bool LightController::isLightOn(int32_t light) const { return isLightId(light) && mLights[light].mLit; }

void LightController::setLaserPointer(bool on)
{
    if (!gSystemConfig.isLaserPointerEnabled())
        return;
    setMaskBit(0, on);
    videoCoreListener().laserPointerChanged();
}

bool LightController::isLaserPointerOn() const
{
    return gSystemConfig.isLaserPointerEnabled() && (mSwitchMask & 1) != 0;
}

// A running light step calls setLevel and setSector itself; without the running test, playback
// would offer new steps.
void LightController::recordStep()
{
    // The manager keeps the step only while it records; outside that none is made.
    if (!gProgramManager.isRunning() && gProgramManager.isTakingSteps())
        gProgramManager.addStep(new ProgramStepLightControl(false));
}

// The light counts as lit only if at least one of its channels is on, so the ring light stays
// unlit while all sectors are off, whatever its level.
void LightController::switchLightOn(Light& light)
{
    bool any = false;
    for (LightChannel& channel : mChannels) {
        if (channel.mLight != &light || !channel.mOn)
            continue;
        any = true;
        if (channel.mUsesMaskBit)
            setMaskBit(channel.mMaskBit, true);
        output(channel.mOutput, levelCounts(light), false);
    }
    light.mLit = any;
}

void LightController::switchLightOff(Light& light)
{
    for (LightChannel& channel : mChannels) {
        if (channel.mLight != &light || !channel.mOn)
            continue;
        if (channel.mUsesMaskBit)
            setMaskBit(channel.mMaskBit, false);
        output(channel.mOutput, 0, false);
    }
    light.mLit = false;
}

void LightController::setChannelOn(LightChannel& channel, bool on)
{
    channel.mOn = on;
    if (on) {
        // For an unlit light only the flag is kept; switchLightOn picks the channel up later.
        if (!channel.mLight->mLit)
            return;
        if (channel.mUsesMaskBit)
            setMaskBit(channel.mMaskBit, true);
        output(channel.mOutput, levelCounts(*channel.mLight), false);
        return;
    }
    if (channel.mUsesMaskBit)
        setMaskBit(channel.mMaskBit, false);
    // On the lamp head all sectors share one ring brightness, so sending 0 for one sector would
    // darken the others. Clearing its mask bit is enough there.
    if (!isUsbLightController())
        output(channel.mOutput, 0, false);
}

void LightController::setMaskBit(int32_t bit, bool on)
{
    if (on)
        mSwitchMask = static_cast<uint8_t>(mSwitchMask | (1 << bit));
    else
        mSwitchMask = static_cast<uint8_t>(mSwitchMask & ~(1 << bit));
    applyMask();
}

void LightController::applyMask()
{
    if (!isUsbLightController())
        return;
    const uint8_t bit0 = mSwitchMask & 1;
    // The bit and the level arrive separately. This side enables the lamp if a level was already
    // sent, and output enables it if the bit was, so the order of the two does not matter.
    if (bit0 != mLastBit0) {
        mLastBit0 = bit0;
        gRingLightDriver.enableBottom(bit0 != 0 && mLastBottom > 0);
    }
    const uint8_t bit1 = (mSwitchMask >> 1) & 1;
    if (bit1 != mLastBit1) {
        mLastBit1 = bit1;
        gRingLightDriver.enableTop(bit1 != 0 && mLastTop > 0);
    }
    // 0x3C covers bits 2 to 5, the mask bits of the four sector channels.
    const uint8_t sectors = mSwitchMask & 0x3C;
    if (sectors != mLastSectorBits) {
        mLastSectorBits = sectors;
        // The LED choice is rebuilt from nothing at every change, since setLeds only adds ranges.
        // Mask 0x14 shifts down to 5, sectors 0 and 2, and so selects LEDs 8 to 15 and 24 to 31.
        gRingLightDriver.clearLeds();
        if (sectors != 0)
            selectSectorLeds(sectors >> 2);
        gRingLightDriver.commit(sectors != 0);
    }
}

void LightController::selectSectorLeds(int32_t sectors)
{
    for (int32_t q = 0; q < kSectorCount; ++q)
        if ((sectors & (1 << q)) != 0)
            gRingLightDriver.setLeds(kSectorLeds[q][0], kSectorLeds[q][1]);
}

void LightController::calibrateLevel(int32_t channel, int32_t& level, bool raw)
{
    if (channel < 0 || channel >= kChannelCount)
        return;
    // The inversion comes first, so the voltage range below is applied to the level already turned
    // round.
    if (gLampSettings.isLampInverted(channel))
        level = kFullScale - level;
    if (raw || !isUsbLightController()) {
        const double low = gLampSettings.getLampVoltageMin(channel);
        const double range = gLampSettings.getLampVoltageMax(channel) - low;
        // Maps 0..kFullScale onto the channel's voltage range as a share of the limit. A minimum
        // of one fifth and a maximum of four fifths of the limit turn level 0 into a fifth of
        // kFullScale and full level into four fifths. A maximum below the minimum leaves the level
        // as it is.
        if (range >= 0.0)
            level = static_cast<int32_t>((low + range * level / kFullScale) * kFullScale / LampSettings::kVoltageLimit);
    }
}

void LightController::output(int32_t number, int32_t level, bool raw)
{
    calibrateLevel(number, level, raw);
    // Without the lamp head the calibrated level has no device to go to.
    if (raw || !isUsbLightController() || number < 0 || number >= kChannelCount)
        return;
    if (number == 0) {
        // Integer division rounds down, so neighbouring levels can give the same value; the
        // comparison then spares the driver a repeat.
        const int32_t value = mBottomScale * level / kFullScale;
        if (value == mLastBottom)
            return;
        mLastBottom = value;
        gRingLightDriver.setBottomLevel(static_cast<uint8_t>(value));
        gRingLightDriver.enableBottom(mLastBit0 != 0 && value > 0);
    } else if (number == 1) {
        const int32_t value = mTopScale * level / kFullScale;
        if (value == mLastTop)
            return;
        mLastTop = value;
        gRingLightDriver.setTopLevel(static_cast<uint8_t>(value));
        gRingLightDriver.enableTop(mLastBit1 != 0 && value > 0);
    } else {
        // Every sector channel ends here with the one shared brightness. When several sectors are
        // switched together at the same calibrated level, the first sends it and the others return
        // at the comparison.
        const int32_t value = mRingScale * level / kFullScale;
        if (value == mLastRing)
            return;
        mLastRing = value;
        gRingLightDriver.setRingBrightness(static_cast<uint8_t>(value));
        gRingLightDriver.commit((mSwitchMask & 0x3C) != 0);
    }
}

ProgramStepLightControl::ProgramStepLightControl(bool fromFile)
{
    if (!fromFile) {
        mAvailable[0] = gSystemConfig.isBottomLightEnabled();
        mAvailable[1] = gSystemConfig.isTopLightEnabled();
        mAvailable[2] = gSystemConfig.isQuadLightEnabled();
        // A light the unit does not have is recorded with level 0 and marked unavailable, and
        // apply leaves it alone.
        for (int32_t i = 0; i < 3; ++i)
            mLevel[i] = mAvailable[i] ? gLightController.getLevel(i) : 0;
        for (int32_t q = 0; q < 4; ++q)
            mSectorOn[q] = mAvailable[kQuadLight] && gLightController.isSectorOn(q);
        removeStateStepsSinceMeasurement(kTypeName);
        // Waits until mAvailable is known, since that decides the rows. A step made for loading
        // builds its controls in load(TokenFile&) instead.
        buildControls();
        load();
    }
}

ProgramStep* ProgramStepLightControl::create() { return new ProgramStepLightControl(true); }

void ProgramStepLightControl::buildControls()
{
    // Loading a step again must not add a second set of child controls.
    if (mControlsBuilt)
        return;
    mControlsBuilt = true;
    static const BarIcon kIcons[3] = {BarIcon::BottomLampOn, BarIcon::TopLampOn, BarIcon::Ring};
    int32_t y = 50;
    for (int32_t i = 0; i < 3; ++i) {
        if (!mAvailable[i])
            continue;
        mIcons[i] = stateStepIcon(y, kIcons[i]);
        mLevelBoxes[i] = stateStepBox(y);
        addChild(mIcons[i]);
        addChild(mLevelBoxes[i]);
        // Only lights that are present take a row: with bottom and ring but no top, the rows are
        // at 50 and 120.
        y += 70;
    }
}

void ProgramStepLightControl::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    Window::paint(context, x, y, mode);
    ScrRect r(mRect);
    r.offset(x, y);
    const int32_t px = r.getLeft() + 84;
    int32_t py = r.getTop() + 62;
    static const BarIcon kSectors[4] = {BarIcon::SegmentUpOn, BarIcon::SegmentRightOn, BarIcon::SegmentDownOn,
                                        BarIcon::SegmentLeftOn};
    static const int32_t kPlace[4][2] = {{0, -15}, {15, 0}, {0, 15}, {-16, 0}};
    for (int32_t i = 0; i < 3; ++i) {
        if (!mAvailable[i])
            continue;
        if (i == kQuadLight)
            for (int32_t q = 0; q < 4; ++q)
                if (mSectorOn[q])
                    context.drawBitmap(barIcon(kSectors[q]), static_cast<uint32_t>(px + kPlace[q][0]),
                                       static_cast<uint32_t>(py + kPlace[q][1]), true, true, 0, false);
        // Moves in the same 70 steps as buildControls, so the sector marks stay beside the ring's
        // row: with all three lights the row is at 190 and the marks centre on 202. Changing one
        // spacing means changing the other.
        py += 70;
    }
}

void ProgramStepLightControl::save()
{
    for (int32_t i = 0; i < 3; ++i)
        if (mAvailable[i])
            mLevel[i] = stateStepBoxValue(mLevelBoxes[i]);
}

void ProgramStepLightControl::load()
{
    for (int32_t i = 0; i < 3; ++i)
        if (mAvailable[i])
            showStateStepBoxValue(mLevelBoxes[i], mLevel[i]);
}

void ProgramStepLightControl::apply()
{
    // Played-back levels are not stored, so running a program does not replace the saved lamp
    // settings.
    for (int32_t i = 0; i < 3; ++i)
        if (mAvailable[i])
            gLightController.setLevel(i, mLevel[i], false);
    if (mAvailable[kQuadLight])
        for (int32_t q = 0; q < 4; ++q)
            gLightController.setSector(q, mSectorOn[q], false);
}

void ProgramStepLightControl::execute(CountPtr<ExecuteStepResult>& result, int32_t tick)
{
    setRunTick(tick);
    // Called again until it sets a result. Only the first call switches the lights and fixes the
    // deadline; later ones just compare the time.
    if (!mDeadlineSet) {
        apply();
        // A negative delay counts as 0. The sum may wrap: tick 0xFFFFFFF0 plus 32 gives 0x10, and
        // the signed difference below is then -32, so the step still waits.
        mDeadline = deviceTickCount() + static_cast<uint32_t>(std::max(gLampSettings.getLightStepDelay(), 0));
        mDeadlineSet = true;
        videoCoreListener().promptShown(lookupText("WaitingForLights"));
    }
    // By the signed difference, so that a deadline past the counter's wrap still waits.
    if (static_cast<int32_t>(deviceTickCount() - mDeadline) < 0)
        return;
    videoCoreListener().promptWithdrawn();
    result = new ExecuteStepResultNextStep;
}

bool ProgramStepLightControl::rebuild(bool apply, int32_t, int32_t)
{
    if (apply)
        notePendingStep(*this);
    else
        this->apply();
    return true;
}

String ProgramStepLightControl::getDisplayName() { return lookupText("ProgStepLight"); }

ScrBitmap* ProgramStepLightControl::getIcon() { return &gLightStepBitmap; }

bool ProgramStepLightControl::load(TokenFile& file)
{
    TokenScope scope(file, "LightControl");
    // All three arrays are read before a member changes, so a record cut short leaves the step as
    // it was.
    uint8_t available[3] = {};
    uint8_t levels[12] = {};
    uint8_t sectors[4] = {};
    if (!scope.entered() || !file.read("available", available, 3) || !file.read("level", levels, 12) ||
        !file.read("qenable", sectors, 4))
        return false;
    for (int32_t i = 0; i < 3; ++i) {
        mAvailable[i] = available[i] != 0;
        const uint8_t* b = levels + 4 * i;
        // Lowest byte first, whatever the processor's own order: bytes 50, 0, 0, 0 give level 50.
        // The casts to unsigned keep the shift by 24 clear of the sign bit.
        mLevel[i] =
            static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    }
    for (int32_t q = 0; q < 4; ++q)
        mSectorOn[q] = sectors[q] != 0;
    // Must follow the loop above, because the rows depend on the availability just read, and must
    // precede load(), which fills the boxes.
    buildControls();
    load();
    return true;
}

bool ProgramStepLightControl::save(TokenFile& file)
{
    TokenScope scope(file, "LightControl");
    uint8_t available[3], levels[12], sectors[4];
    for (int32_t i = 0; i < 3; ++i) {
        available[i] = mAvailable[i] ? 1 : 0;
        // Writes the byte order that load(TokenFile&) puts together again; the two must change
        // together.
        const auto v = static_cast<uint32_t>(mLevel[i]);
        for (int32_t k = 0; k < 4; ++k)
            levels[4 * i + k] = static_cast<uint8_t>(v >> (8 * k));
    }
    for (int32_t q = 0; q < 4; ++q)
        sectors[q] = mSectorOn[q] ? 1 : 0;
    return scope.entered() && file.write("available", available, 3) && file.write("level", levels, 12) &&
           file.write("qenable", sectors, 4);
}

void recordLightControlStep()
{
    if (gSystemConfig.isVedEnabled())
        gProgramManager.addStep(new ProgramStepLightControl(false));
}

void registerLightControlStep()
{
    registerStepKind(ProgramStepLightControl::kTypeName, ProgramStepLightControl::create);
}
