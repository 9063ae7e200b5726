#pragma once
// The part program's print of an image feature's archived image; a missing feature, another kind
// of feature or an image missing from the shown folder says "ImagePrintFailure", and the program
// goes on. It comes only from loaded programs.

#include "programs/core/ProgramStep.h"

class ProgramStepPrintImage : public ProgramStep {
public:
    static constexpr const char* kTypeName = "ProgramStepPrintImage";

    ProgramStepPrintImage();

    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    void execute(CountPtr<ExecuteStepResult>& result, int32_t tick) override;
    void getPrompt(String& text) override { text = mName; }
    String getTypeName() override { return mName; }
    String getDisplayName() override;
    bool load(TokenFile& file) override;
    bool save(TokenFile& file) override;
    using ProgramStep::load;
    using ProgramStep::save;

    int32_t getFeatureId() const { return mFeatureId; }
    void setFeatureId(int32_t id) { mFeatureId = id; }

    static ProgramStep* create() { return new ProgramStepPrintImage; }

private:
    String mName;
    int32_t mFeatureId = 0;
    // Always the USB printer: nothing changes it and the record does not hold it.
    int32_t mDestination = 0;
};
