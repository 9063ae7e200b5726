/*
 * Puts one number box on a setup page and ties it to the volume in gSetupSettings: the constructor
 * ends by loading the stored value into the box, and saving checks the text and writes it back.
 */
#include "setup/SoundPage.h"

#include "graphicsapi/core/DeviceContext.h"
#include "misc/SetupSettings.h"
#include "setup/PageParts.h"
#include "ui/DeepControl.h"
#include "ui/EditBox.h"

#include <new>

SetupCenterSoundWindow::SetupCenterSoundWindow()
{
    addPart(*this, CountPtr<Control>(new (std::nothrow) ThreeSidedDeepControl(ScrRect(0, 0, 634, 494))));
    addPart(*this,
            pageLabel(ScrRect(10, 70, 250, 30, ScrRect::kOriginSize), "SetupSoundVolume", DeviceContext::kRight, 14));
    mVolume =
        new (std::nothrow) EditBox(ScrRect(260, 70, 36, 26, ScrRect::kOriginSize), 0, EditBox::kWholeNumber, 2, false,
                                   false, 14, DeviceContext::kLeft, 0, 0, nullptr, nullptr, false, false, "0", "10");
    addPart(*this, mVolume);
    load();
}

void SetupCenterSoundWindow::load()
{
    acceptInput();
    clearChildFocus();
    // The box comes from a non-throwing new, so it can be missing.
    if (!mVolume.isValid())
        return;
    mVolume->setFocus(true);
    if (gSetupSettings.isValid())
        mVolume->setValueText(QuickString(static_cast<int>(gSetupSettings->getVolume())));
}

void SetupCenterSoundWindow::save()
{
    QuickString text;
    if (!mVolume.isValid() || !gSetupSettings.isValid() || !typedValue(*mVolume, text))
        return;
    // Kept as a long until the range test has passed, so the narrowing cast cannot change the
    // value: 10 is set, 11 leaves the setting alone.
    const long volume = text.toLong();
    if (volume >= 0 && volume <= 10)
        gSetupSettings->setVolume(static_cast<int32_t>(volume));
}

CountPtr<Control> makeSoundPage() { return CountPtr<Control>(new (std::nothrow) SetupCenterSoundWindow); }
