#pragma once
// A send made in the send value selection window, repeated by a run: the feature, the data mode,
// the labels flag and the labels of the ticked values. In the program editor the step shows the
// same tabs and boxes, so the choice can be changed there.

#include "programs/core/ProgramStep.h"
#include "programs/send/SendPromptSelection.h"

class ProgramStepSendPrompt : public ProgramStep {
public:
    static constexpr const char* kTypeName = "ProgramStepSendPrompt";

    ProgramStepSendPrompt(int32_t featureId, int32_t dataMode, bool sendLabels);
    ~ProgramStepSendPrompt() override;

    void setCommands(const SendCommands& commands) { mCommands = commands; }
    const SendCommands& getCommands() const { return mCommands; }

    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    void execute(CountPtr<ExecuteStepResult>& result, int32_t tick) override;
    void getPrompt(String& text) override { text = mTypeName; }
    String getTypeName() override { return String(kTypeName); }
    String getDisplayName() override;
    ScrBitmap* getIcon() override;
    bool load(TokenFile& file) override;
    bool save(TokenFile& file) override;
    using ProgramStep::load;
    using ProgramStep::save;

    int32_t getFeatureId() const { return mFeatureId; }
    int32_t getDataMode() const { return mDataMode; }
    bool getSendLabels() const { return mSendLabels != 0; }
    SendPromptSelection& selection() { return mSelection; }

    static ProgramStep* make() { return new ProgramStepSendPrompt(1, 0, false); }

private:
    String mTypeName;
    SendPromptSelection mSelection;
    SendCommands mCommands;
    int32_t mFeatureId;
    int32_t mDataMode;
    int32_t mNumCmds = 0;
    uint8_t mSendLabels;
};
