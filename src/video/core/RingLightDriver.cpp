/*
 * Turns the wanted ring, bottom and top light settings into register writes to four LED chips.
 * setLeds, clearLeds and setRingBrightness only change the wanted state; the ring follows when
 * commit compares it with mLastLedValue and writes the differences. The bottom and top lights are
 * written at once. initialize has to come first, because commit, setEnabled and the bottom and top
 * methods do nothing while mPresent is false.
 */
#include "video/core/RingLightDriver.h"

#include "platform/lamp/SimulatedLamp.h"

#include <algorithm>
#include <iterator>

RingLightDriver gRingLightDriver;

namespace {

constexpr int32_t kAllChips[] = {0, 1, 2, 3};
// The bottom light is wired to three chips, the top light to the fourth.
constexpr int32_t kBottomChips[] = {0, 2, 3};
constexpr uint8_t kControlRegister = 4;
constexpr uint8_t kLedRegister = 22;
constexpr uint8_t kLowEnableRegister = 76;
constexpr uint8_t kHighEnableRegister = 84;
constexpr uint8_t kLevelRegister = 30;
constexpr uint8_t kLevelRegister2 = 31;
constexpr uint8_t kLightEnableRegister = 92;

int32_t chipOfLed(int32_t led) { return ((led + 24) % 32) / 8; }

}  // namespace

void RingLightDriver::writeRegister(int32_t chip, uint8_t reg, uint8_t value)
{
    uint8_t block[platform::lamp::kBlockSize] = {};
    if (chip < 0 || chip > 3)
        return;
    // Each chip has a register byte and a value byte in the block, so chip 2 uses bytes 4 and 5.
    // The pairs of the other chips stay 0.
    block[2 * chip] = reg;
    block[2 * chip + 1] = value;
    platform::lamp::writeBlock(block);
}

void RingLightDriver::toChips(const int32_t chips[], int32_t count, uint8_t reg, uint8_t value)
{
    for (int32_t i = 0; i < count; ++i)
        writeRegister(chips[i], reg, value);
}

void RingLightDriver::initialize()
{
    platform::lamp::open();
    mPresent = true;
    std::fill(std::begin(mLastLedValue), std::end(mLastLedValue), 0);
    clearLeds();
    setEnabled(true);
    // Lights everything once and then turns it off. With 32 LEDs lit the share 15 / 64 is 0, so
    // each LED gets 17, which differs from the stored 0 and makes commit write each LED and enable
    // register. The later commit(false) sets them back to 0.
    mRingBrightness = 15;
    setLeds(0, kLedCount);
    commit(true);
    enableBottom(true);
    enableTop(true);
    setBottomLevel(15);
    setTopLevel(15);
    mRingBrightness = 0;
    clearLeds();
    commit(false);
    setBottomLevel(0);
    setTopLevel(0);
}

void RingLightDriver::reset()
{
    *this = RingLightDriver();
    platform::lamp::reset();
}

void RingLightDriver::setEnabled(bool on)
{
    if (!mPresent)
        return;
    mEnabled = on;
    toChips(kAllChips, 4, kControlRegister, static_cast<uint8_t>(64 + (on ? 1 : 0)));
}

void RingLightDriver::setLeds(int32_t start, int32_t count)
{
    if (start < 0 || start >= kLedCount)
        start = 0;
    count = std::clamp(count, 0, kLedCount);
    // LEDs already marked stay marked, so call clearLeds first for a new pattern. Start 30 with
    // count 4 marks 30, 31, 0 and 1.
    for (int32_t i = 0; i < count; ++i)
        mLedOn[(start + i) % kLedCount] = true;
}

void RingLightDriver::clearLeds() { std::fill(std::begin(mLedOn), std::end(mLedOn), false); }

uint8_t RingLightDriver::ledValue() const
{
    if (!mRingOn || mRingBrightness == 0)
        return 0;
    const int32_t lit = static_cast<int32_t>(std::count(std::begin(mLedOn), std::end(mLedOn), true));
    if (lit == 0)
        return 0;
    // Brightness 255 over 8 LEDs gives 255 / 16 = 15 and the value 255; over 32 LEDs it gives 3
    // and 51. A share of 0 is raised to 17, so a dim ring stays lit.
    const int32_t share = mRingBrightness / (2 * lit);
    return static_cast<uint8_t>(share == 0 ? 17 : 17 * std::min(share, 15));
}

void RingLightDriver::commit(bool ringOn)
{
    if (!mPresent)
        return;
    mRingOn = ringOn;
    const uint8_t lit = ledValue();
    uint8_t enables = 0;
    bool changed = false;
    for (int32_t i = 0; i < kLedCount; ++i) {
        const uint8_t value = mLedOn[i] ? lit : 0;
        if (value != mLastLedValue[i]) {
            mLastLedValue[i] = value;
            writeRegister(chipOfLed(i), static_cast<uint8_t>(kLedRegister + i % 8), value);
            changed = true;
        }
        // Each LED owns two bits of its group's register: the third sets 3 << 4 = 48, and four lit
        // LEDs give 255. Unchanged LEDs are collected too, because the register is written whole.
        if (value != 0)
            enables = static_cast<uint8_t>(enables | (3 << (2 * (i % 4))));
        if (i % 4 == 3) {
            // Group 0 gives (0 + 6) % 8 / 2 = chip 3 and group 2 gives chip 0, which agrees with
            // chipOfLed for LEDs 0 and 8.
            const int32_t group = i / 4;
            if (changed)
                writeRegister(((group + 6) % 8) / 2, group % 2 == 0 ? kLowEnableRegister : kHighEnableRegister,
                              enables);
            enables = 0;
            changed = false;
        }
    }
}

void RingLightDriver::enableBottom(bool on)
{
    if (mPresent)
        toChips(kBottomChips, 3, kLightEnableRegister, on ? 15 : 0);
}

void RingLightDriver::enableTop(bool on)
{
    if (mPresent)
        writeRegister(1, kLightEnableRegister, on ? 1 : 0);
}

void RingLightDriver::setBottomLevel(uint8_t level)
{
    if (!mPresent)
        return;
    // Levels 1 to 31 give step 1, 32 gives 2 and 255 gives 8; only level 0 gives step 0.
    const uint8_t step = level == 0 ? 0 : static_cast<uint8_t>((level / 32) % 8 + 1);
    toChips(kBottomChips, 3, kLevelRegister, step);
    toChips(kBottomChips, 3, kLevelRegister2, step);
}

void RingLightDriver::setTopLevel(uint8_t level)
{
    if (!mPresent)
        return;
    writeRegister(1, kLevelRegister, level);
    writeRegister(1, kLevelRegister2, 0);
}
