#pragma once
// The program step of a measured or constructed feature: recorded at the finish, saved as the
// record "MeasureStep" and replayed on the next part. The step shares the feature object of the
// feature list; a feature deleted from the list is held here alone and saved in full ("hidden").

#include "features/core/FeatureFit.h"
#include "measure/MeasureReplay.h"
#include "programs/core/ProgramStep.h"

#include <cstdint>

class ProgramStepMeasure : public ProgramStep {
public:
    ProgramStepMeasure();
    // Records the feature and the unit's crosshair, view, optical-edge and Halvane state.
    explicit ProgramStepMeasure(const CountPtr<Feature>& feature);
    ~ProgramStepMeasure() override;

    bool rebuild(bool apply, int32_t firstShifted, int32_t shift) override;
    void getPrompt(String& text) override;
    String getTypeName() override { return mType; }
    String getDisplayName() override;
    ScrBitmap* getIcon() override;
    const String* getFeatureName() override;
    bool getFeature(CountPtr<Feature>& out) override;
    bool featureId(int32_t& id) override;
    bool load(TokenFile& file) override;
    bool save(TokenFile& file) override;
    bool canDelete() override;
    void onDelete() override;
    int32_t getStepValue() override { return mHalvane; }
    bool getFeatureKind(int32_t& code) override;
    void execute(CountPtr<ExecuteStepResult>& result, int32_t tick) override;
    void prepareForRun() override;
    void runStopped() override;
    bool needsReference() override;

    // An empty pointer changes nothing.
    void setFeature(const CountPtr<Feature>& feature);
    int32_t getViewMode() const { return mViewMode; }
    int32_t getOeProbe() const { return mOeProbe; }
    int32_t getCrosshairMode() const { return mMode; }
    uint16_t getCrosshairColor() const { return mColor; }

    using ProgramStep::load;
    using ProgramStep::save;

private:
    CountPtr<Feature> mFeatPtr;
    String mType;
    int32_t mMode = 0;
    uint16_t mColor = 0;
    int32_t mViewMode = 0;
    int32_t mOeProbe = 3;
    int32_t mHalvane = 0;
    MeasureReplayRun mRun;
};

// The "ProgramStepProbed" and "ProgramStepConstructed" kinds for the program loader.
void registerMeasurement();
// The step of the current program that holds that very feature object.
bool findStepOfFeature(const CountPtr<Feature>& feature, CountPtr<ProgramStep>& out);
// The last feature, measured as magic, fitted again as a feature of the chosen type; the change
// carries the fit's status.
FitChange changeMagicType(int32_t type);
