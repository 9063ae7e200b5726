#pragma once
// The print of a feature's view recorded in a part program (the PRINT key while recording); its
// run prints the view of the feature of that id again, or goes on without it when the feature is
// gone. Its page shows where the print goes.

#include "programs/core/ProgramStep.h"

class ProgramStepPrintFeatureView : public ProgramStep {
public:
    static constexpr const char* kTypeName = "ProgramStepPrintFeatView";

    ProgramStepPrintFeatureView();
    explicit ProgramStepPrintFeatureView(int32_t featureId);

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

    int32_t getFeatureId() const { return mFeatureId; }

    static ProgramStep* create() { return new ProgramStepPrintFeatureView; }

private:
    String mName;
    int32_t mFeatureId = 0;
    // Always the USB printer: no page changes it and the record does not hold it.
    int32_t mDestination = 0;
};

// The loader's maker for the tag.
void registerFeatureViewSteps();

class TokenFile;
// What the print steps share: "Destination:" and the destination's name on the step's page, and
// their record of the one key "mFeatureId".
void paintPrintDestination(DeviceContext& context, const ScrRect& stepRect, int32_t destination);
bool saveFeatureIdRecord(TokenFile& file, const char* record, int32_t featureId);
bool loadFeatureIdRecord(TokenFile& file, const char* record, int32_t& featureId);
