#pragma once
// The program steps of the coordinate-system operations: zero, level and skew on a feature, the
// DRO zero and preset, and saving and selecting a user coordinate system. Each step is recorded
// by its datum operation and repeats it on the next part. Records read from a program file come
// from outside: a code outside the values an operation can record fails the record.

#include "posvec/PosVec.h"
#include "programs/ProgramStep.h"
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
    String getTypeName() override;
    String getDisplayName() override;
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
    String getTypeName() override;
    String getDisplayName() override;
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
    String getTypeName() override;
    String getDisplayName() override;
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
    String getTypeName() override;
    String getDisplayName() override;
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
    String getTypeName() override;
    String getDisplayName() override;
    bool load(TokenFile& file) override;
    bool save(TokenFile& file) override;
    using ProgramStep::load;
    using ProgramStep::save;

    int32_t mId = 0;
};

// Saving and selecting a UCS; both keep their type name and answer it as their prompt too.
class ProgramStepUcs : public ProgramStep {
public:
    void getPrompt(String& text) override { text = mTypeName; }
    String getTypeName() override { return mTypeName; }
    bool load(TokenFile& file) override;
    bool save(TokenFile& file) override;
    using ProgramStep::load;
    using ProgramStep::save;

    int32_t mUcsId = 0;

protected:
    ProgramStepUcs(const char* typeName, const char* record, int32_t ucsId)
        : mUcsId(ucsId), mTypeName(typeName), mRecord(record)
    {}

private:
    String mTypeName;
    const char* mRecord;
};

class ProgramStepSaveUcs : public ProgramStepUcs {
public:
    explicit ProgramStepSaveUcs(int32_t ucsId = 0);
    String getDisplayName() override;
};

class ProgramStepSelectUcs : public ProgramStepUcs {
public:
    explicit ProgramStepSelectUcs(int32_t ucsId = 0);
    String getDisplayName() override;
};

// Registers the seven kinds with the program loader.
void registerDatumSteps();
