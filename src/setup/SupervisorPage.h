#pragma once
// The supervisor page: the password that sets the access level 0 to 3, whether the level
// survives leaving setup (Keep Privileges), whether entering setup asks for the setup password
// (Lock Setup), whether part programs are locked, and the settings copy to and from the USB drive.
//
// The password is never kept: the box loads empty and a password is stored only once the box was
// typed into, so a visit never drops the level. A changed stored password rebuilds the item list;
// the page is then replaced by a new one in the new list.

#include "containers/CountPtr.h"
#include "screens/core/SetupPage.h"

class SetupCenterSupervisorWindow : public SetupPage {
public:
    SetupCenterSupervisorWindow();
    ~SetupCenterSupervisorWindow() override;

    // Children first; ENTER then stores the page, whatever the children did.
    bool keyPress(int32_t key) override;
    void save() override;
    void load() override;

    Control* passwordBox() const { return mPassword.isValid() ? &*mPassword : nullptr; }

private:
    CountPtr<Control> mKeepPrivileges;
    CountPtr<Control> mPassword;
    CountPtr<Control> mLockSetup;
    CountPtr<Control> mLockPrograms;
    bool mTyped = false;
};

CountPtr<Control> makeSupervisorPage();
