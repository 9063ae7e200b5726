#pragma once
// The program steps of the coordinate-system operations: zero, level and skew on a feature, the
// DRO zero and preset, and saving and selecting a user coordinate system. Each step is recorded
// by its datum operation and repeats it on the next part: the feature steps at once, the DRO steps
// once the operator has brought the machine to the new part's zero point and pressed ENTER (the
// recorded positions are only shown as the target). Records read from a program file come from
// outside: a code outside the values an operation can record fails the record.

#include "graphicsapi/core/Forward.h"
#include "posvec/PosVec.h"
#include "programs/core/ProgramStep.h"
#include "string/String.h"

#include <cstdint>

class TokenFile;

// The type names the undo of a coordinate-system change looks for.
namespace datumStepNames {
extern const char* const kDroZero;
extern const char* const kDroPreset;
extern const char* const kZero;
extern const char* const kSkew;
extern const char* const kLevel;
extern const char* const kSaveUcs;
extern const char* const kSelectUcs;
}  // namespace datumStepNames

// Axis-set codes: 0 X, 1 Y, 2 Z, 3 X/Y, 4 Y/Z, 5 Z/X, 6 X/Y/Z, 7 chosen from the feature, 8 Q.
bool axisSetHasAxis(int32_t code, int32_t axis);

class ProgramStepZero : public ProgramStep {
public:
    ProgramStepZero() = default;
    ProgramStepZero(int32_t id, int32_t code) : mId(id), mWatz(code) {}
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    void execute(CountPtr<ExecuteStepResult>& result, int32_t tick) override;
    bool rebuild(bool apply, int32_t firstShifted, int32_t shift) override;
    // Zeroes on the feature again; false when it is gone or the datum refused.
    bool perform();
    String getTypeName() override;
    String getDisplayName() override;
    ScrBitmap* getIcon() override;
    bool load(TokenFile& file) override;
    bool save(TokenFile& file) override;
    using ProgramStep::load;
    using ProgramStep::save;

    int32_t mId = 0;
    int32_t mWatz = 0;
};

class ProgramStepDroZero : public ProgramStep {
public:
    ProgramStepDroZero() = default;
    ProgramStepDroZero(int32_t code, const PosVec& part, const PosVec& world)
        : mWatz(code), mPartZeroPos(part), mWorldZeroPos(world)
    {}
    ProgramStepDroZero(int32_t code, double partQ, double worldQ) : mWatz(code), mPartQ(partQ), mWorldQ(worldQ) {}
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    bool keyPress(int32_t key) override;
    void prepareForRun() override { mPhase = 0; }
    void runStopped() override { mPhase = 0; }
    void execute(CountPtr<ExecuteStepResult>& result, int32_t tick) override;
    bool rebuild(bool apply, int32_t firstShifted, int32_t shift) override;
    bool needsReference() override;
    String getTypeName() override;
    String getDisplayName() override;
    ScrBitmap* getIcon() override;
    bool load(TokenFile& file) override;
    bool save(TokenFile& file) override;
    using ProgramStep::load;
    using ProgramStep::save;

    bool hasWorldZero(const PosVec& world) const { return mWorldZeroPos == world; }
    // Widens the code by one axis; a combination that does not widen leaves it.
    void addAxis(int32_t axis);

    int32_t mWatz = 0;
    PosVec mPartZeroPos;
    PosVec mWorldZeroPos;
    double mPartQ = 0.0;
    double mWorldQ = 0.0;
    int32_t mPhase = 0;
};

class ProgramStepDroPreset : public ProgramStep {
public:
    ProgramStepDroPreset() = default;
    ProgramStepDroPreset(int32_t code, const double values[3], const PosVec& part, const PosVec& world);
    ProgramStepDroPreset(int32_t code, double value, double partQ, double worldQ)
        : mWatz(code), mQval(value), mPartPresetQ(partQ), mWorldPresetQ(worldQ)
    {}
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    bool keyPress(int32_t key) override;
    void prepareForRun() override { mPhase = 0; }
    void runStopped() override { mPhase = 0; }
    void execute(CountPtr<ExecuteStepResult>& result, int32_t tick) override;
    bool rebuild(bool apply, int32_t firstShifted, int32_t shift) override;
    bool needsReference() override;
    // Presets at the position reached; false when the new frame did not become current.
    bool perform();
    String getTypeName() override;
    String getDisplayName() override;
    ScrBitmap* getIcon() override;
    bool load(TokenFile& file) override;
    bool save(TokenFile& file) override;
    using ProgramStep::load;
    using ProgramStep::save;

    int32_t mWatz = 0;
    double mPval[3] = {0.0, 0.0, 0.0};
    double mQval = 0.0;
    PosVec mPartPresetPos;
    PosVec mWorldPresetPos;
    double mPartPresetQ = 0.0;
    double mWorldPresetQ = 0.0;
    int32_t mPhase = 0;
};

class ProgramStepSkew : public ProgramStep {
public:
    ProgramStepSkew() = default;
    ProgramStepSkew(int32_t id, bool rotated, int32_t projection, int32_t largestAxis)
        : mId(id), mLargestAxis(largestAxis), mRotated(rotated), mProjection(projection)
    {}
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    void execute(CountPtr<ExecuteStepResult>& result, int32_t tick) override;
    bool rebuild(bool apply, int32_t firstShifted, int32_t shift) override;
    bool perform();
    String getTypeName() override;
    String getDisplayName() override;
    ScrBitmap* getIcon() override;
    bool load(TokenFile& file) override;
    bool save(TokenFile& file) override;
    using ProgramStep::load;
    using ProgramStep::save;

    int32_t mId = 0;
    int32_t mLargestAxis = -1;
    bool mRotated = false;
    int32_t mProjection = 0;
};

class ProgramStepLevel : public ProgramStep {
public:
    ProgramStepLevel() = default;
    explicit ProgramStepLevel(int32_t id) : mId(id) {}
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    void execute(CountPtr<ExecuteStepResult>& result, int32_t tick) override;
    bool rebuild(bool apply, int32_t firstShifted, int32_t shift) override;
    bool perform();
    String getTypeName() override;
    String getDisplayName() override;
    ScrBitmap* getIcon() override;
    bool load(TokenFile& file) override;
    bool save(TokenFile& file) override;
    using ProgramStep::load;
    using ProgramStep::save;

    int32_t mId = 0;
};

// Saving and selecting a UCS; both keep their type name and answer it as their prompt too. Their
// page shows the UCS id beside its label.
class ProgramStepUcs : public ProgramStep {
public:
    void getPrompt(String& text) override { text = mTypeName; }
    String getTypeName() override { return mTypeName; }
    void execute(CountPtr<ExecuteStepResult>& result, int32_t tick) override;
    bool rebuild(bool apply, int32_t firstShifted, int32_t shift) override;
    bool load(TokenFile& file) override;
    bool save(TokenFile& file) override;
    using ProgramStep::load;
    using ProgramStep::save;

    int32_t mUcsId = 0;

protected:
    ProgramStepUcs(const char* typeName, const char* record, int32_t ucsId);
    // The datum call that repeats the step.
    virtual bool perform() = 0;

    CountPtr<Control> mValue;

private:
    String mTypeName;
    const char* mRecord;
};

class ProgramStepSaveUcs : public ProgramStepUcs {
public:
    explicit ProgramStepSaveUcs(int32_t ucsId = 0);
    String getDisplayName() override;
    ScrBitmap* getIcon() override;
    // Shows the UCS id on the value button.
    void load() override;
    using ProgramStepUcs::load;

protected:
    // Always into the next free slot: the recorded id is not used.
    bool perform() override;
};

class ProgramStepSelectUcs : public ProgramStepUcs {
public:
    explicit ProgramStepSelectUcs(int32_t ucsId = 0);
    String getDisplayName() override;
    ScrBitmap* getIcon() override;
    // The edit box and the UCS id, one way each.
    void load() override;
    void save() override;
    using ProgramStepUcs::load;
    using ProgramStepUcs::save;

protected:
    bool perform() override;
};

// Registers the seven kinds with the program loader.
void registerDatumSteps();
