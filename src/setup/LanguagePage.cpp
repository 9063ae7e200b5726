/*
 * Shows the offered languages as ten separate yes/no buttons that together act as one radio group.
 * load() puts the stored code on the page, a press comes back through languageTypeChangeCommand to
 * selectLanguage(), and save() looks for the row on Yes and stores its code. Between load and save
 * the selection lives only in the buttons' value texts, "1" for Yes and "0" for No.
 */
#include "setup/LanguagePage.h"

#include "graphicsapi/core/DeviceContext.h"
#include "misc/SetupSettings.h"
#include "module/ParamList.h"
#include "screens/core/MainState.h"
#include "setup/BusNames.h"
#include "setup/PageParts.h"
#include "text/TextList.h"
#include "ui/CycleListButton.h"
#include "ui/DeepControl.h"
#include "ui/EditBox.h"
#include "ui/MessageBoxWindow.h"
#include "ui/PaintScheduler.h"

#include <new>

// The command handler is a free function and reaches the page only through this pointer, so it is
// null-checked there. The constructor sets it and the destructor hands it to releasePagePointer.
SetupCenterLanguageWindow* gSetupLanguageWindow = nullptr;

namespace {

struct OfferedLanguage {
    int32_t code;
    const char* label;
};
// The row index is not the language code: row 9 holds code 11. Code that goes from a row to a
// language must read kOffered[k].code, and mChoices uses the same row order.
constexpr OfferedLanguage kOffered[SetupCenterLanguageWindow::kChoices] = {
    {0, "LanguageEnglish"},  {1, "LanguageGerman"},  {2, "LanguageFrench"},  {3, "LanguageItalian"},
    {4, "LanguageCzech"},    {5, "LanguageSpanish"}, {6, "LangSimpChinese"}, {7, "LangTradChinese"},
    {8, "LanguageJapanese"}, {11, "LanguageRussian"}};

const char* const kLanguageNoYes[] = {"ListNo", "ListYes", nullptr};

}  // namespace

SetupCenterLanguageWindow::SetupCenterLanguageWindow()
{
    addPart(*this, CountPtr<Control>(new (std::nothrow) ThreeSidedDeepControl(ScrRect(0, 0, 634, 494))));
    for (int32_t k = 0; k < kChoices; ++k) {
        const int32_t y = 70 + 30 * k;
        addPart(*this,
                pageLabel(ScrRect(10, y, 250, 30, ScrRect::kOriginSize), kOffered[k].label, DeviceContext::kRight, 14));
        mChoices[k] = new (std::nothrow)
            CycleListButton(ScrRect(260, y, 250, 30, ScrRect::kOriginSize), static_cast<int16_t>(kOffered[k].code),
                            kLanguageNoYes, 0, DeviceContext::kLeft, 14, cmd::kLanguageTypeChange.text, 0, nullptr, 0);
        addPart(*this, mChoices[k]);
    }
    gSetupLanguageWindow = this;
    load();
}

SetupCenterLanguageWindow::~SetupCenterLanguageWindow() { releasePagePointer(gSetupLanguageWindow, this); }

// Without a settings object code 0 is assumed, so English shows Yes. A stored 11 puts "1" in row 9
// and "0" in the other nine.
void SetupCenterLanguageWindow::load()
{
    acceptInput();
    const int32_t stored = gSetupSettings.isValid() ? gSetupSettings->getLanguage() : 0;
    for (int32_t k = 0; k < kChoices; ++k)
        if (Control* c = choice(k))
            c->setValueText(QuickString(kOffered[k].code == stored ? "1" : "0"));
    setDirty(true);
}

// Changes the buttons only; the setting stays as it was until save(). Every row is rewritten, so
// the former Yes goes off in the same pass.
void SetupCenterLanguageWindow::selectLanguage(int32_t code)
{
    for (int32_t k = 0; k < kChoices; ++k)
        if (Control* c = choice(k))
            c->setValueText(QuickString(kOffered[k].code == code ? "1" : "0"));
    setDirty(true);
    gPaintScheduler.flush();
}

void SetupCenterLanguageWindow::save()
{
    if (!gSetupSettings.isValid())
        return;
    // With no choice on Yes (a stored code not offered here) the stored code stays.
    int32_t code = -1;
    for (int32_t k = 0; k < kChoices; ++k)
        if (Control* c = choice(k); c != nullptr && c->getValueText().toLong() == 1)
            code = kOffered[k].code;
    // An unchanged code ends here, so the message appears only after a real change.
    if (code < 0 || code == gSetupSettings->getLanguage())
        return;
    gSetupSettings->setLanguage(code);
    showMessageBox(currentText("LanguageChangedMessage"), MessageBoxWindow::kNoButtons, MessageBoxWindow::kKindYellow,
                   EditBox::kLength, nullptr, true, 400, 170);
    setDirty(true);
    gPaintScheduler.flush();
}

CountPtr<Control> makeLanguagePage() { return CountPtr<Control>(new (std::nothrow) SetupCenterLanguageWindow); }

int32_t languageTypeChangeCommand(ParamList& input, ParamList&, ParamList&)
{
    // Outside setup, or with no language page, the command does nothing and still returns 0.
    if (gSetupActive && gSetupLanguageWindow != nullptr)
        gSetupLanguageWindow->selectLanguage(readShortOr(input, 0, 0));
    return 0;
}
