#pragma once
// A change of the display units, the angle format or the DRO display mode made while recording,
// so that the run changes them at the same point. The changes between two feature steps collapse
// into one step: a new one replaces those recorded since the last feature step.

#include "programs/core/ProgramStep.h"

class ProgramStepSystemSettings : public ProgramStep {
public:
    static constexpr const char* kTypeName = "ProgramStepSystemSettings";

    // The loader's: the record fills it.
    ProgramStepSystemSettings();
    // The state after the change; while recording, the superseded steps leave the program.
    ProgramStepSystemSettings(bool inch, bool dms, int32_t displayMode);

    void save() override;
    ScrBitmap* getIcon() override;
    void load() override;
    void execute(CountPtr<ExecuteStepResult>& result, int32_t tick) override;
    bool rebuild(bool apply, int32_t firstShifted, int32_t shift) override;
    String getTypeName() override { return String(kTypeName); }
    String getDisplayName() override;
    bool load(TokenFile& file) override;
    bool save(TokenFile& file) override;

    bool isInch() const { return mInch != 0; }
    bool isDms() const { return mDms != 0; }
    int32_t getDisplayMode() const { return mDisplayMode; }
    // The page's check boxes: 0 millimetres, 1 DMS, 2 polar.
    CountPtr<Control> getBox(int32_t index) const;

    static ProgramStep* make() { return new ProgramStepSystemSettings; }

private:
    void buildPage();
    void apply(bool quiet);
    static void removeSuperseded();

    uint8_t mInch = 0;
    uint8_t mDms = 0;
    int32_t mDisplayMode = 0;
    CountPtr<Control> mUnitsBox;
    CountPtr<Control> mDmsBox;
    CountPtr<Control> mPolarBox;
};

// The display settings as they stand now, as a step of the program being recorded (the units
// toggle and the DRO's display mode call it after their change).
void recordDisplaySettings();
