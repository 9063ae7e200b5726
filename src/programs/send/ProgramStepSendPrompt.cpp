/*
 * Repeats a recorded choice of report values as one program step, and lets the operator change
 * that choice in the editor. Handled touches are copied from the selection into the step's own
 * fields, and save writes those fields out. load goes the other way: it reads into locals, and
 * only a fully accepted record replaces the fields, attaches the selection and lays out its rows.
 * execute sends the rows that are laid out at that moment, after looking the feature up again by
 * its id.
 */
#include "programs/send/ProgramStepSendPrompt.h"

#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "module/OtLog.h"
#include "programs/core/ProgramIcons.h"
#include "storage/TokenFile.h"
#include "text/TextList.h"

#include <cstdio>

namespace {

// No selection has more rows than the choice table; a larger count is not a record this unit
// wrote.
constexpr int32_t kMaxCommands = 1000;

CountPtr<Feature> featureOf(int32_t id)
{
    // Stays empty when there is no feature list, so callers have to test it with isValid.
    CountPtr<Feature> feature;
    if (gFeatureList.isValid())
        gFeatureList->findById(id, feature);
    return feature;
}

}  // namespace

ProgramStepSendPrompt::ProgramStepSendPrompt(int32_t featureId, int32_t dataMode, bool sendLabels)
    : mTypeName(kTypeName), mFeatureId(featureId), mDataMode(dataMode), mSendLabels(sendLabels ? 1 : 0)
{}

ProgramStepSendPrompt::~ProgramStepSendPrompt()
{
    mCommands.removeAll();
    // The selection's controls are this window's children: let them go before the selection.
    removeAllChildren();
}

String ProgramStepSendPrompt::getDisplayName() { return lookupText("ProgStepSendPrompt"); }

ScrBitmap* ProgramStepSendPrompt::getIcon() { return &gSendPromptStepBitmap; }

bool ProgramStepSendPrompt::touchPress(const ScrPoint& point, int32_t touchFlag)
{
    // The tab buttons act on the current selection: the page touched is this step's.
    mSelection.makeCurrent();
    if (!Window::touchPress(point, touchFlag))
        return false;
    // The base class has now run the tab or box that was touched, so the selection holds the new
    // state; copying it here is what makes the change reach save.
    mDataMode = mSelection.getDataMode();
    mSendLabels = mSelection.getSendLabels() ? 1 : 0;
    mSelection.collectCommands(mCommands);
    return true;
}

void ProgramStepSendPrompt::execute(CountPtr<ExecuteStepResult>& result, int32_t tick)
{
    setRunTick(tick);
    // A run measures the feature anew: send the one the id names now, not the one found at load.
    mSelection.setFeature(featureOf(mFeatureId));
    mSelection.sendSelected();
    // The run goes on to the next step even if no feature was found and sendSelected sent nothing.
    result = new ExecuteStepResultNextStep;
}

bool ProgramStepSendPrompt::save(TokenFile& file)
{
    mNumCmds = mCommands.count();
    TokenScope scope(file, "SendPrompt");
    if (!scope.entered() || !file.writeInt("mFeatureId", mFeatureId) || !file.writeInt("mDataMode", mDataMode) ||
        !file.write("mSendLabels", &mSendLabels, 1) || !file.writeInt("mNumCmds", mNumCmds))
        return false;
    int32_t i = 0;
    for (auto* node = mCommands.firstPos(); mCommands.validPos(node) && i < mNumCmds;
         node = mCommands.nextPos(node), ++i) {
        CountPtr<String> command;
        mCommands.getPos(node, command);
        char name[24];
        std::snprintf(name, sizeof name, "Cmd%d", i);
        // An empty pointer is written as an empty text, so the names Cmd0, Cmd1 and so on have no
        // gap and agree with the count, which load relies on.
        if (!file.writeString(name, command.isValid() ? *command : String()))
            return false;
    }
    return true;
}

bool ProgramStepSendPrompt::load(TokenFile& file)
{
    TokenScope scope(file, "SendPrompt");
    if (!scope.entered())
        return false;
    int32_t featureId = 0;
    int32_t dataMode = 0;
    char sendLabels = 1;
    int32_t count = 0;
    if (!file.readInt("mFeatureId", featureId, 0) || !file.readInt("mDataMode", dataMode, 0) ||
        !file.readInt("mSendLabels", sendLabels, char(1)) || !file.readInt("mNumCmds", count, 0))
        return false;
    // The mode is an index into arrays of kModeCount entries, so 0 to 4 pass.
    if (dataMode < 0 || dataMode >= SendPromptSelection::kModeCount) {
        gOtLog << "SendPrompt: data mode " << dataMode << " refused" << '\n';
        return false;
    }
    // A negative count passes this test, runs the loop below zero times and is stored as 0.
    if (count > kMaxCommands) {
        gOtLog << "SendPrompt: " << count << " commands refused" << '\n';
        return false;
    }
    SendCommands commands;
    for (int32_t i = 0; i < count; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "Cmd%d", i);
        String text;
        if (!file.readString(name, text))
            return false;
        commands.append(CountPtr<String>(new String(text)));
    }
    // Checked whole: now the step changes.
    mFeatureId = featureId;
    mDataMode = dataMode;
    mSendLabels = sendLabels != 0 ? 1 : 0;
    mNumCmds = count < 0 ? 0 : count;
    mCommands = commands;
    // The order matters: attach creates the label box that setSendLabels ticks, and rebuild reads
    // the feature, mode and commands set before it.
    mSelection.attach(this, false);
    CountPtr<Feature> feature = featureOf(mFeatureId);
    if (feature.isValid())
        mSelection.setFeature(feature);
    mSelection.setDataMode(mDataMode);
    mSelection.setSendLabels(mSendLabels != 0);
    mSelection.setCommands(mCommands);
    mSelection.rebuild();
    return true;
}
