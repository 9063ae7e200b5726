#pragma once
// A sending of feature values over the serial data output, repeated by a run: the value names
// that were sent ("X", "Y", "Z", "Q", "R", "D", "L", "W", "A") and the ids of the features they
// were sent for. Made while the operator sends by hand (the extra menu's send icons, "SendTwo"):
// the data output fills the ids from the marked features before the step goes to the manager.

#include "containers/Array.h"
#include "programs/core/ProgramStep.h"

class ProgramStepSend : public ProgramStep {
public:
    static constexpr const char* kTypeName = "ProgramStepSend";

    ProgramStepSend() = default;
    explicit ProgramStepSend(const char* name);
    explicit ProgramStepSend(const String& name);
    explicit ProgramStepSend(const Array<String>& names);

    // Marks the recorded features (leaving other marks alone), sends, and answers the next step.
    void execute(CountPtr<ExecuteStepResult>& result, int32_t tick) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    String getTypeName() override { return String(kTypeName); }
    String getDisplayName() override;
    ScrBitmap* getIcon() override;
    bool load(TokenFile& file) override;
    bool save(TokenFile& file) override;
    using ProgramStep::load;
    using ProgramStep::save;

    // The data output empties and fills the ids.
    Array<int32_t>& featureIds() { return mFeatureIds; }
    const Array<String>& names() const { return mNames; }
    int32_t getAction() const { return mAction; }

    static ProgramStep* make() { return new ProgramStepSend; }

private:
    int32_t mAction = 0;
    Array<int32_t> mFeatureIds;
    Array<String> mNames;
};
