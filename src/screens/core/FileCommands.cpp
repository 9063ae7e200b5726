/*
 * Main commands for the settings image, its report and the correction tables. The settings
 * commands show a waiting text, call the storage function, and tell the result through one shared
 * message box. The correction import takes two commands: importNlecDataCommand saves the open
 * setup frame and puts up a choice window, whose button runs handleNlecImportCommand with the
 * index of the choice. That index selects a row of kNlecChoices, which holds the question, the
 * texts and the operation. The two Slec commands pass straight to gSlecSet.
 */
#include "screens/core/FileCommands.h"

#include "devices/AxisMotion.h"
#include "devices/Sound.h"
#include "errorcomp/AcfGrid.h"
#include "errorcomp/Nlec.h"
#include "errorcomp/Slec.h"
#include "module/ParamList.h"
#include "screens/core/BusNames.h"
#include "screens/core/MainTopLeftWindow.h"
#include "screens/core/MainWindow.h"
#include "screens/core/SelectionWindows.h"
#include "storage/File.h"
#include "storage/SramApi.h"
#include "text/TextList.h"
#include "ui/DesktopWindow.h"
#include "ui/MessageBoxWindow.h"

#include <initializer_list>

namespace {

constexpr int32_t kFileEditTypeLinear = 10;
constexpr int32_t kEnterKey = 16;
constexpr const char* kSettingsFile = "settings.bin";

// The one place where kind and size of the boxes are set. It returns the box's answer code, which
// askedYes() compares and tell() ignores.
int32_t ask(const char* key, int32_t buttonSet)
{
    return showMessageBox(lookupText(key), buttonSet, MessageBoxWindow::kKindBlue, kFileEditTypeLinear, nullptr, true,
                          400, 170);
}

bool askedYes(const char* key) { return ask(key, MessageBoxWindow::kYesNo) == MessageBoxWindow::kAnswerYes; }

void tell(bool ok, const char* success, const char* failure) { ask(ok ? success : failure, MessageBoxWindow::kOk); }

void waitingText(const char* key) { pushTitleMessage(lookupText(key)); }

// One of the choice window's file operations: its question (none for a save), its waiting text,
// the operation and the two result texts; the operation may name a failure text of its own.
struct NlecChoice {
    // Null skips the question, so the operation starts as soon as its button is touched.
    const char* question;
    const char* waiting;
    bool (*operation)(const char*& failure);
    const char* success;
    const char* failure;
};

// A cut file is refused like any other, but the operator is told why: the old table stays.
bool loadNlec(const char*& failure)
{
    bool cut = false;
    const bool ok = nlecFileForMagnification(cut);
    // The flag changes the text the operator sees, not the result: ok still comes from the load
    // itself.
    if (cut)
        failure = "NlecFileCut";
    return ok;
}

bool loadAcf(const char*& failure)
{
    bool cut = false;
    const bool ok = gAcfGrid.load(cut);
    if (cut)
        failure = "AcfFileCut";
    return ok;
}

bool saveNlec(const char*&) { return nlecFileForZoom(); }

const NlecChoice kNlecChoices[] = {
    {"LoadNlecQuery", "LoadingNlec", loadNlec, "LoadNlecSuccess", "LoadNlecFailure"},
    {"LoadAcfQuery", "LoadingAcf", loadAcf, "LoadAcfSuccess", "LoadAcfFailure"},
    {nullptr, "SavingNlec", saveNlec, "SaveNlecSuccess", "SaveNlecFailure"},
};
// Taken from the table, so a new row is accepted by the range check in handleNlecImportCommand
// without a second edit.
constexpr int16_t kNlecChoiceCount = sizeof kNlecChoices / sizeof kNlecChoices[0];

}  // namespace

int32_t saveSettingsCommand(ParamList&, ParamList&, ParamList&)
{
    waitingText("SavingSettings");
    // The question is asked just when the file exists. A "no" skips the save and its result box,
    // and the waiting text is still cleared below.
    if (!fileExists(kSettingsFile, true) || askedYes("OverwriteSettingsQuery"))
        tell(saveSettingsFile(), "SaveSettingsSuccess", "SaveSettingsFailure");
    clearTitleMessages();
    return 1;
}

// The loaded image takes effect at the next start: the shut-down writes it out as it is.
int32_t loadSettingsCommand(ParamList&, ParamList&, ParamList&)
{
    if (!askedYes("LoadSettingsQuery"))
        return 1;
    waitingText("LoadingSettings");
    if (loadSettingsFile()) {
        // Success leaves without a result box, because the main window is closed; the title text
        // is cleared on failure.
        closeMainWindow();
        return 1;
    }
    clearTitleMessages();
    ask("LoadSettingsFailure", MessageBoxWindow::kOk);
    return 1;
}

int32_t dumpSramCommand(ParamList&, ParamList&, ParamList&)
{
    waitingText("DumpSramWait");
    sramReport();
    clearTitleMessages();
    return 1;
}

int32_t importNlecDataCommand(ParamList&, ParamList&, ParamList&)
{
    // The Enter key goes in before save(), so that an entry still open in the frame can be
    // finished and is part of what is stored.
    if (gSetupFrame.isValid()) {
        gSetupFrame->keyPress(kEnterKey);
        gSetupFrame->save();
    }
    SelectionEntries choices;
    // The order must match kNlecChoices: the button's position comes back as the index into that
    // table.
    for (const char* key : {"LoadNlec", "LoadAcf", "SaveNlec"})
        choices.append(CountPtr<String>(new String(lookupText(key))));
    if (gDesktop.isValid())
        gDesktop->addChild(CountPtr<Control>(new ButtonSelectionWindow(choices, -1, cmd::kHandleNlecImport.text)));
    return 1;
}

int32_t handleNlecImportCommand(ParamList& input, ParamList&, ParamList&)
{
    playSound(1);
    // The choice window is taken down first, so that the question and result boxes don't stand
    // over it.
    if (gDesktop.isValid())
        gDesktop->removeTopChild();
    // A missing parameter reads as -1, which fails the range check below and runs no operation.
    const int16_t choice = readShortOr(input, 0, -1);
    if (choice >= 0 && choice < kNlecChoiceCount) {
        const NlecChoice& chosen = kNlecChoices[choice];
        if (chosen.question == nullptr || askedYes(chosen.question)) {
            waitingText(chosen.waiting);
            // Starts as the row's general text; the operation may put a more exact key in its
            // place.
            const char* failure = chosen.failure;
            const bool ok = chosen.operation(failure);
            clearTitleMessages();
            tell(ok, chosen.success, failure);
        }
    }
    // Runs after a refusal or a failure too, so that the frame shows the stored values again.
    if (gSetupFrame.isValid())
        gSetupFrame->load();
    return 1;
}

int32_t saveSlecCommand(ParamList&, ParamList&, ParamList&)
{
    gSlecSet.saveXml();
    return 0;
}

int32_t loadSlecCommand(ParamList&, ParamList&, ParamList&)
{
    gSlecSet.loadXml();
    return 0;
}
