#pragma once
// A text shown to the operator when the run reaches it (load the next part, turn it over, check
// a fixture); the run goes on once the box is closed. Typed on the keyboard while recording; its
// page shows the text and a touch on it opens the keyboard to change it.

#include "programs/core/ProgramStep.h"

class ProgramStepUserMessage : public ProgramStep {
public:
    static constexpr const char* kTypeName = "ProgramStepUserMessage";
    static constexpr uint32_t kMaxLength = 256;

    ProgramStepUserMessage();
    explicit ProgramStepUserMessage(const String& message);

    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    void execute(CountPtr<ExecuteStepResult>& result, int32_t tick) override;
    ScrBitmap* getIcon() override;
    void getPrompt(String& text) override { text = mName; }
    String getTypeName() override { return mName; }
    String getDisplayName() override;
    bool load(TokenFile& file) override;
    bool save(TokenFile& file) override;
    using ProgramStep::load;
    using ProgramStep::save;

    const String& getMessage() const { return mMessage; }

    static ProgramStep* make() { return new ProgramStepUserMessage; }

private:
    String mName;
    String mMessage;
};
