#pragma once
// The part-program step of a feature typed in through a create window. The window hands a step
// holding its new feature to the program manager, which keeps it while a program is recorded;
// the loader builds an empty one for the type tag. A run puts a constructed copy of the recorded
// feature into the list (a skew line also skews the coordinate system) and moves on at once.
//
// The step's record "CreatedFeature": "featureType" (4 bytes, the type code, 12 for a skew line),
// then the feature's own record. A loaded feature is not listed.

#include "containers/CountPtr.h"
#include "programs/core/ProgramStep.h"

class Feature;

class ProgramStepCreateFeature : public ProgramStep {
public:
    static const char* const kTypeName;

    ProgramStepCreateFeature() = default;
    explicit ProgramStepCreateFeature(const CountPtr<Feature>& feature);
    ~ProgramStepCreateFeature() override;

    static ProgramStep* create();

    void execute(CountPtr<ExecuteStepResult>& result, int32_t tick) override;
    bool rebuild(bool apply, int32_t firstShifted, int32_t shift) override;
    String getTypeName() override { return String(kTypeName); }
    String getDisplayName() override;
    ScrBitmap* getIcon() override;
    const String* getFeatureName() override;
    bool getFeature(CountPtr<Feature>& out) override;
    bool featureId(int32_t& id) override;
    bool load(TokenFile& file) override;
    bool save(TokenFile& file) override;
    bool getFeatureKind(int32_t& code) override;
    using ProgramStep::load;
    using ProgramStep::save;

private:
    CountPtr<Feature> mFeatPtr;
};

// After a creation: the last feature becomes current, a running program's feature of the same
// name lends it its tolerances, and "Show FL Event" (1) is queued.
void finishCreatedFeature();

// Registers the step kind with the program loader.
void registerCreateSteps();
