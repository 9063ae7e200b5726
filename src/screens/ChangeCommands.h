#pragma once
// Changing how the selected feature was obtained without measuring again: another construction
// from the parents it has, another angle type, fit routine or recognised type, or another of its
// tolerances as the current one. The commands open a choice popup and apply the choice.

#include "containers/Array.h"
#include "containers/CountPtr.h"
#include "string/String.h"
#include "ui/Window.h"

#include <cstdint>

class Construction;
class ParamList;

int32_t changeTypeCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t changeTypeButtonCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t changeMagicTypeButtonCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t changeFitRoutineButtonCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t changeTolCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t changeTolButtonCommand(ParamList& input, ParamList& output, ParamList& registered);

// Rebuilds the selected feature from copies of its parents' results in its measurement frame;
// the result and the construction change only when the construction succeeds.
bool reconstructSelected(const CountPtr<Construction>& construction);

// The least choice popup until the toolkit's selection windows arrive: the two groups of choices
// with their current entries and commands, not run modally. A touch on an entry executes its
// command with the entry's index (a candidate's type code) as the short at position 0; a touch
// outside closes it. However it closes, stage movement may switch to the DRO again.
class ChangeChoicePopup : public Window {
public:
    ChangeChoicePopup(const Array<int32_t>& candidates, int32_t currentCandidate, const char* candidateCommand,
                      const Array<CountPtr<String>>& options, int32_t currentOption, const char* optionCommand);
    ~ChangeChoicePopup() override;

    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    // Takes the popup off the desktop.
    void dismiss();

    const Array<int32_t>& candidates() const { return mCandidates; }
    int32_t currentCandidate() const { return mCurrentCandidate; }
    const Array<CountPtr<String>>& options() const { return mOptions; }
    int32_t currentOption() const { return mCurrentOption; }
    const String& optionCommand() const { return mOptionCommand; }
    // The screen rectangle of an entry: candidates first, then options.
    ScrRect entryRect(int32_t entry) const;

private:
    Array<int32_t> mCandidates;
    int32_t mCurrentCandidate;
    String mCandidateCommand;
    Array<CountPtr<String>> mOptions;
    int32_t mCurrentOption;
    String mOptionCommand;
};
