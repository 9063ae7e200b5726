#pragma once
// The report step of a part program: every print records one (kept only while a program is
// recorded), and running it prints the recorded template over the recorded features on the
// recorded destination, without asking.
//
// The step's record "ReportStep": "template", "destination", "action" (4 bytes each), then the
// marked feature ids under "Ix0", "Ix1", ...

#include "containers/Array.h"
#include "programs/core/ProgramStep.h"

#include <cstdint>

class ProgramStepReport : public ProgramStep {
public:
    static const char* const kTypeName;
    static constexpr int32_t kMaxIds = 4096;

    ProgramStepReport(int32_t action, int32_t destination, int32_t templateIndex);
    ~ProgramStepReport() override;
    static ProgramStep* create();

    // The ids of the marked features in list order; unchanged when none is marked.
    void takeMarkedFeatures();

    int32_t getAction() const { return mAction; }
    int32_t getDestination() const { return mDestination; }
    int32_t getTemplateIndex() const { return mTemplateIndex; }
    const Array<long>& getFeatureIds() const { return mFeatureIds; }

    void execute(CountPtr<ExecuteStepResult>& result, int32_t tick) override;
    String getTypeName() override { return String(kTypeName); }
    String getDisplayName() override;
    ScrBitmap* getIcon() override;
    bool load(TokenFile& file) override;
    bool save(TokenFile& file) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    using ProgramStep::load;
    using ProgramStep::save;

private:
    int32_t mTemplateIndex;
    int32_t mDestination;
    int32_t mAction;
    Array<long> mFeatureIds;
};

// The step of the print just made, handed to the program manager.
void recordReportStep(int32_t destination, int32_t templateIndex);
