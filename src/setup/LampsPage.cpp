/*
 * Edits the inversion and the voltage limits of the bottom, top and quad lamps. The constructor
 * builds a block of controls for each lamp type enabled at that moment and then loads the values.
 * The parts of a disabled block stay empty, and load and save recognise it by its absent check box
 * and skip it, which leaves its settings alone. With the Lorun light enabled only the inversion is
 * shown and stored.
 */
#include "setup/LampsPage.h"

#include "graphicsapi/core/DeviceContext.h"
#include "misc/LampSettings.h"
#include "misc/SystemConfig.h"
#include "setup/PageParts.h"
#include "ui/CheckBoxButton.h"
#include "ui/DeepControl.h"
#include "ui/EditBox.h"

#include <cmath>
#include <initializer_list>
#include <new>

namespace {

using Lamps = SetupCenterLampsWindow;

constexpr int32_t kLampsFont = 14;
// The quad block's number is also its first lamp number: blocks 0 and 1 are one lamp each, block 2
// covers lamps 2 to 5.
constexpr int32_t kQuadFirst = 2;
constexpr int32_t kQuadLast = 5;

const char* const kHeadings[Lamps::kBlocks] = {"BottomLamp", "TopLamp", "QuadLamp"};

bool isBlockEnabled(int32_t block)
{
    switch (block) {
    case 0:
        return gSystemConfig.isBottomLightEnabled();
    case 1:
        return gSystemConfig.isTopLightEnabled();
    default:
        return gSystemConfig.isQuadLightEnabled();
    }
}

CountPtr<Control> voltageBox(int32_t top)
{
    return CountPtr<Control>(new (std::nothrow) EditBox(
        ScrRect(260, top, 60, 26, ScrRect::kOriginSize), 0, EditBox::kDecimalText, 5, false, false, kLampsFont,
        DeviceContext::kLeft, 0, 1, nullptr, nullptr, false, true, "0.0", "5.0"));
}

CountPtr<Control> lampLabel(int32_t top, const char* key)
{
    return pageLabel(ScrRect(10, top, 250, 30, ScrRect::kOriginSize), key, DeviceContext::kRight, kLampsFont);
}

// A voltage box's typed volts with a point or a comma, or false for an emptied box.
bool typedVolts(Control* box, double& volts)
{
    QuickString text;
    // On failure volts is left untouched, so the caller must go by the result and not by the
    // number.
    if (box == nullptr || !SetupPage::typedValue(*box, text))
        return false;
    // Text that gives no finite number is treated like an emptied box, which keeps infinities and
    // NaN out of the lamp settings.
    const double typed = typedNumber(text);
    if (!std::isfinite(typed))
        return false;
    volts = typed;
    return true;
}

}  // namespace

SetupCenterLampsWindow::SetupCenterLampsWindow()
{
    addPart(*this, CountPtr<Control>(new (std::nothrow) ThreeSidedDeepControl(ScrRect(0, 0, 634, 494))));
    // y advances only for a block that is built, so no gap is left for a disabled one. Three
    // blocks start at 25, 175 and 325, and the last box ends at 325 + 90 + 26 = 441, inside the
    // page's 494.
    int32_t y = 25;
    for (int32_t block = 0; block < kBlocks; ++block) {
        if (!isBlockEnabled(block))
            continue;
        addPart(*this, pageLabel(ScrRect(50, y, 400, 30, ScrRect::kOriginSize), kHeadings[block],
                                 DeviceContext::kCentre, kLampsFont));
        addPart(*this, lampLabel(y + 30, "Inverted"));
        mParts[kInverted][block] = new (std::nothrow)
            CheckBoxButton(ScrRect(260, y + 30, 25, 25, ScrRect::kOriginSize), 0, kLampsFont, 22, false, 1, nullptr);
        addPart(*this, mParts[kInverted][block]);
        // mParts is indexed by part and then block, whereas part() takes the block first. The
        // labels are kept as well because load hides them together with their boxes.
        mParts[kMaxLabel][block] = lampLabel(y + 60, "MaxVoltage");
        mParts[kMaxVoltage][block] = voltageBox(y + 60);
        mParts[kMinLabel][block] = lampLabel(y + 90, "MinVoltage");
        mParts[kMinVoltage][block] = voltageBox(y + 90);
        for (Part p : {kMaxLabel, kMaxVoltage, kMinLabel, kMinVoltage})
            addPart(*this, mParts[p][block]);
        y += 150;
    }
    load();
}

void SetupCenterLampsWindow::load()
{
    acceptInput();
    clearChildFocus();
    bool focused = false;
    const bool usb = gSystemConfig.isLorunLightEnabled();
    for (int32_t block = 0; block < kBlocks; ++block) {
        if (part(block, kInverted) == nullptr)
            continue;
        // The focus goes to the maximum voltage of the first block present, which need not be
        // block 0.
        if (!focused && part(block, kMaxVoltage) != nullptr) {
            part(block, kMaxVoltage)->setFocus(true);
            focused = true;
        }
        part(block, kInverted)->setChecked(gLampSettings.isLampInverted(block));
        // The hidden state is set both ways, so a reload after the light type has changed brings
        // the voltage rows back.
        for (Part p : {kMaxLabel, kMaxVoltage, kMinLabel, kMinVoltage})
            if (Control* control = part(block, p))
                control->setHidden(usb);
        if (usb)
            continue;
        if (Control* box = part(block, kMaxVoltage))
            box->setValueText(fifteenDecimals(gLampSettings.getLampVoltageMax(block)));
        // For the quad block this reads lamp 2 alone, which stands for all four outputs on the
        // page.
        if (Control* box = part(block, kMinVoltage))
            box->setValueText(fifteenDecimals(gLampSettings.getLampVoltageMin(block)));
    }
}

void SetupCenterLampsWindow::save()
{
    acceptInput();
    const bool usb = gSystemConfig.isLorunLightEnabled();
    for (int32_t block = 0; block < kBlocks; ++block) {
        Control* inverted = part(block, kInverted);
        if (inverted == nullptr)
            continue;
        const bool invert = inverted->isChecked();
        double maximum = 0.0;
        double minimum = 0.0;
        // Maximum and minimum are judged separately: emptying one box keeps that stored voltage
        // while the other is still updated. In USB mode neither is read, so the stored voltages
        // survive a save.
        const bool hasMaximum = !usb && typedVolts(part(block, kMaxVoltage), maximum);
        const bool hasMinimum = !usb && typedVolts(part(block, kMinVoltage), minimum);
        // The quad block stands for its four outputs.
        const int32_t last = block == kQuadFirst ? kQuadLast : block;
        // A maximum of 4.5 in the quad block is written to lamps 2, 3, 4 and 5, which makes them
        // equal even if they differed before; for the bottom and top blocks the loop runs once.
        for (int32_t lamp = block; lamp <= last; ++lamp) {
            gLampSettings.setLampInverted(lamp, invert);
            if (hasMaximum)
                gLampSettings.setLampVoltageMax(lamp, maximum);
            if (hasMinimum)
                gLampSettings.setLampVoltageMin(lamp, minimum);
        }
    }
}

CountPtr<Control> makeLampsPage() { return CountPtr<Control>(new (std::nothrow) SetupCenterLampsWindow); }
