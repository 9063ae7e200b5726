#pragma once
// Deleting features, undoably and as a part-program step. Every deletion goes through
// FeatureList::deleteFeature: the feature leaves the list and the current coordinate system's
// roles, an UndoDeleteFeature brings it back (at the end of the list, current, with its id, name
// and roles), and while a program is recorded a run of deletions shares one delete step of up to
// 32 ids. Running the step deletes its features again, the last first.
//
// The step's record "DeleteFeatures": "mHowMany" (4 bytes), then "mIds" (4 bytes per entry).

#include "containers/CountPtr.h"
#include "programs/core/ProgramStep.h"
#include "programs/core/UndoAction.h"

#include <cstdint>

class Feature;

class UndoDeleteFeature : public UndoAction {
public:
    // Takes the coordinate system's feature ids as they are now, the feature still listed.
    explicit UndoDeleteFeature(const CountPtr<Feature>& feature);
    ~UndoDeleteFeature() override;
    void undo() override;

private:
    CountPtr<Feature> mFeature;
    int32_t mPrimary = 0;
    int32_t mSecondary = 0;
    int32_t mZero = 0;
    int32_t mYZero = 0;
    int32_t mZZero = 0;
};

class ProgramStepDeleteFeatures : public ProgramStep {
public:
    static constexpr int32_t kMaxIds = 32;
    static const char* const kTypeName;

    ProgramStepDeleteFeatures();
    ProgramStepDeleteFeatures(int32_t id, ScrBitmap* icon);
    ~ProgramStepDeleteFeatures() override;

    static ProgramStep* create();

    // False when the step is full.
    bool addId(int32_t id, ScrBitmap* icon);
    // False when the step is empty or ends with another id.
    bool removeLastId(int32_t id);
    // Deletes the features from the last entry to the first and makes the row before the first
    // current; quiet leaves out "Show DRO Event" when the list ends up empty.
    void deleteAll(bool quiet);

    int32_t getHowMany() const { return mHowMany; }
    int32_t getId(int32_t index) const { return index >= 0 && index < mHowMany ? mIds[index] : -1; }
    ScrBitmap* getEntryIcon(int32_t index) const { return index >= 0 && index < mHowMany ? mIcons[index] : nullptr; }

    void execute(CountPtr<ExecuteStepResult>& result, int32_t tick) override;
    bool rebuild(bool apply, int32_t firstShifted, int32_t shift) override;
    String getTypeName() override { return String(kTypeName); }
    String getDisplayName() override;
    ScrBitmap* getIcon() override;
    bool load(TokenFile& file) override;
    bool save(TokenFile& file) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    using ProgramStep::load;
    using ProgramStep::save;

private:
    int32_t mIds[kMaxIds];
    ScrBitmap* mIcons[kMaxIds];
    int32_t mHowMany = 0;
};

// Registers the feature model's step kinds with the program loader.
void registerFeatureSteps();
