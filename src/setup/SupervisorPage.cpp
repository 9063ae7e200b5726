/*
 * Connects four controls to the access settings and the program lock, and adds two buttons that
 * carry the save and load commands. The constructor ends in load(), which empties the password box
 * and clears mTyped; keyPress() sets mTyped when the box takes input, and save() passes the
 * password on only then. save() compares the password record from before its setters with the one
 * after them, and a difference rebuilds the setup item list, so code that runs after it must not
 * rely on this page.
 */
#include "setup/SupervisorPage.h"

#include "clientex/BusNames.h"
#include "features/core/PartModelService.h"
#include "graphicsapi/core/DeviceContext.h"
#include "misc/SetupSettings.h"
#include "module/CommandBus.h"
#include "programs/core/ProgramManager.h"
#include "screens/core/BusNames.h"
#include "screens/core/MainWindow.h"
#include "setup/PageRows.h"
#include "setup/SetupItemList.h"
#include "setup/SetupPassword.h"
#include "setup/SetupWindow.h"
#include "ui/ButtonFace.h"
#include "ui/CycleListButton.h"
#include "ui/DeepControl.h"
#include "ui/EditBox.h"
#include "ui/ToolkitIcons.h"
#include "video/windows/CrosshairCalibration.h"

#include <new>

namespace {

constexpr int32_t kEnterKey = 16;
constexpr int32_t kLabelSize = 14;
constexpr int32_t kValueLeft = 260;
constexpr int32_t kRowHeight = 30;
constexpr int32_t kFirstRowTop = 170;
const char* const kNoYes[] = {"ListNo", "ListYes", nullptr};

CountPtr<Control> label(int32_t top, const char* key) { return rowLabel(10, top, key); }

CountPtr<Control> noYesChoice(int32_t top)
{
    return CountPtr<Control>(new (std::nothrow)
                                 CycleListButton(ScrRect(kValueLeft, top, 200, kRowHeight, ScrRect::kOriginSize), 0,
                                                 kNoYes, 0, DeviceContext::kLeft, kLabelSize, nullptr, 0, nullptr, 1));
}

// Both buttons take their size from the shared message box bitmap and sit at 170 + 4 * 30 + 10 =
// 300, ten pixels below the last row.
CountPtr<Control> settingsButton(int32_t left, const char* command, const char* key)
{
    ScrBitmap* face = &gMessageBoxButtonBitmap;
    const ScrRect rect(left, kFirstRowTop + 4 * kRowHeight + 10, static_cast<int32_t>(face->width),
                       static_cast<int32_t>(face->height), ScrRect::kOriginSize);
    return CountPtr<Control>(new (std::nothrow) TextButtonIcon(rect, 0, command, face, key, DeviceContext::kCentre, 10,
                                                               0, 0xFFFF, nullptr, false, false, 1, nullptr,
                                                               cmd::kUsbDriveInstalled.text, false, false));
}

}  // namespace

SetupCenterSupervisorWindow::SetupCenterSupervisorWindow()
{
    addIfMade(*this, CountPtr<Control>(new (std::nothrow) ThreeSidedDeepControl(ScrRect(0, 0, 634, 494))));
    addIfMade(*this, label(kFirstRowTop, "SetupPassword"));
    mPassword = new (std::nothrow)
        EditBox(ScrRect(kValueLeft, kFirstRowTop, 144, kRowHeight, ScrRect::kOriginSize), 0, EditBox::kDigits, 12, true,
                false, kLabelSize, DeviceContext::kLeft, 0, 0, nullptr, nullptr, false, false, nullptr, nullptr);
    addIfMade(*this, mPassword);
    addIfMade(*this, label(kFirstRowTop + kRowHeight, "SetupKeepPrivileges"));
    mKeepPrivileges = noYesChoice(kFirstRowTop + kRowHeight);
    addIfMade(*this, mKeepPrivileges);
    addIfMade(*this, label(kFirstRowTop + 2 * kRowHeight, "SetupLockSetup"));
    mLockSetup = noYesChoice(kFirstRowTop + 2 * kRowHeight);
    addIfMade(*this, mLockSetup);
    addIfMade(*this, label(kFirstRowTop + 3 * kRowHeight, "SetupLockPrograms"));
    mLockPrograms = noYesChoice(kFirstRowTop + 3 * kRowHeight);
    addIfMade(*this, mLockPrograms);
    // The save button ends 10 pixels left of the value column.
    addIfMade(*this, settingsButton(kValueLeft - 10 - static_cast<int32_t>(gMessageBoxButtonBitmap.width),
                                    cmd::kSaveSettings.text, "SaveSettings"));
    addIfMade(*this, settingsButton(275, cmd::kLoadSettings.text, "LoadSettings"));
    load();
}

SetupCenterSupervisorWindow::~SetupCenterSupervisorWindow()
{
    mLockPrograms = CountPtr<Control>();
    mLockSetup = CountPtr<Control>();
    mPassword = CountPtr<Control>();
    mKeepPrivileges = CountPtr<Control>();
}

bool SetupCenterSupervisorWindow::keyPress(int32_t key)
{
    // The text is copied before the children see the key, so that a key which changes it without
    // leaving the box in editing is still noticed afterwards.
    EditBox* box = dynamic_cast<EditBox*>(passwordBox());
    const QuickString before = box != nullptr ? box->getText() : QuickString();
    const bool taken = Window::keyPress(key);
    // Sticky: later keys in other controls do not clear it, only load() does.
    if (box != nullptr && (box->isEditing() || !(box->getText() == before)))
        mTyped = true;
    if (key == kEnterKey) {
        setDirty(true);
        // save() may rebuild the item list and replace this page, so only the local result is used
        // after it.
        save();
    }
    return taken;
}

void SetupCenterSupervisorWindow::load()
{
    acceptInput();
    if (!mPassword.isValid() || !mKeepPrivileges.isValid() || !mLockSetup.isValid() || !mLockPrograms.isValid())
        return;
    mPassword->setFocus(true);
    if (gSetupSettings.isValid()) {
        showChoice(*mKeepPrivileges, gSetupSettings->getKeepPrivs());
        showChoice(*mLockSetup, gSetupSettings->getLockSetup());
    }
    // The program lock comes from gProgramManager, so it is shown even when the settings are
    // missing.
    showChoice(*mLockPrograms, gProgramManager.isLocked() ? 1 : 0);
    // Box and flag are reset together, so that the freshly emptied box does not count as typed
    // into.
    mPassword->setValueText(QuickString(""));
    mTyped = false;
}

void SetupCenterSupervisorWindow::save()
{
    if (!gSetupSettings.isValid() || !mPassword.isValid() || !mKeepPrivileges.isValid() || !mLockSetup.isValid() ||
        !mLockPrograms.isValid())
        return;
    SetupSettings& settings = *gSetupSettings;
    // Must be taken before the first setter, since it is compared after the last one to find out
    // whether the stored record changed.
    const PasswordRecord before = storedPasswordRecord();
    settings.setKeepPrivs(QuickString(choiceToStore(*mKeepPrivileges, settings.getKeepPrivs())));
    // For an untouched box setPassword() is not called at all; kAccess then stands in because
    // neither branch below reacts to it.
    const SetupSettings::PasswordCode code =
        mTyped ? settings.setPassword(String(mPassword->getValueText().c_str())) : SetupSettings::PasswordCode::kAccess;
    if (code == SetupSettings::PasswordCode::kTestFeatures)
        addTestPointFeatures();
    if (code == SetupSettings::PasswordCode::kCrosshairCalibration) {
        // Leaves setup for the calibration's pad, which comes back to setup when it ends.
        startCrosshairCalibration();
    }
    settings.setLockSetup(QuickString(choiceToStore(*mLockSetup, settings.getLockSetup())));
    // A non-zero number locks, matching the 1 that load() shows for the locked state.
    gProgramManager.setLocked(mLockPrograms->getValueText().toLong() != 0);
    // Comes after the last read of the controls because the rebuild can replace the page; the two
    // calls below use only class constants.
    if (!(storedPasswordRecord() == before))
        SetupWindow::buildItemList();
    markSetupWindowDirty(SetupLeftSideWindow::kId);
    markSetupWindowDirty(SetupTopLeftWindow::kId);
}

CountPtr<Control> makeSupervisorPage() { return CountPtr<Control>(new (std::nothrow) SetupCenterSupervisorWindow); }
