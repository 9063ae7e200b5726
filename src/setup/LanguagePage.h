#pragma once
// The language page: one yes/no choice per offered language, of which the pressed one is the only
// Yes. The chosen code is stored as "Language" and takes effect at the next start-up. A stored
// code the page does not offer (Korean 9, Polish 10) shows no Yes and is kept while none is.

#include "containers/CountPtr.h"
#include "screens/core/SetupPage.h"

#include <cstdint>

class ParamList;

class SetupCenterLanguageWindow : public SetupPage {
public:
    static constexpr int32_t kChoices = 10;

    SetupCenterLanguageWindow();
    ~SetupCenterLanguageWindow() override;

    void save() override;
    void load() override;

    void selectLanguage(int32_t code);
    Control* choice(int32_t index) const
    {
        return index >= 0 && index < kChoices && mChoices[index].isValid() ? &*mChoices[index] : nullptr;
    }

private:
    CountPtr<Control> mChoices[kChoices];
};

extern SetupCenterLanguageWindow* gSetupLanguageWindow;

CountPtr<Control> makeLanguagePage();

// "Language Type Change" (short: the language code): only in setup with a page; returns 0.
int32_t languageTypeChangeCommand(ParamList& input, ParamList& output, ParamList& registered);
