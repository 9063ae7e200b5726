#pragma once
// The first step of every recorded program: it puts the unit into the state the program was
// recorded in before any other step runs. It carries the program's name and run options (loop
// count, fixturing mode, auto-focus lock, the probe path of optical-edge CNC machines) and the
// state to restore (units, angle format, display mode, a cleared feature list, fresh frames, the
// main screen's view). Its page lets the operator change the options.
//
// The settings block is saved as 36 raw little-endian bytes and the probe path data as 24, the
// latter only on a machine with CNC and the optical edge both enabled.

#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStep.h"

#include <cstdint>

struct ProgramSettingsBlock {
    static constexpr uint32_t kBytes = 36;

    double softwareVersion = 0.0;
    int32_t loopCount = 1;
    int32_t fixturingMode = 2;
    int32_t displayMode = 0;
    int32_t initialFrameId = 1;
    uint8_t clearFeatures = 1;
    uint8_t resetFrames = 1;
    uint8_t inch = 0;
    uint8_t dms = 0;
    uint8_t setView = 1;
    uint8_t autoFocusLock = 1;

    // As the unit stands now, for a new recording.
    static ProgramSettingsBlock fromUnit();
    void encode(uint8_t out[kBytes]) const;
    // False, leaving the block alone, for a value the page could never hold.
    bool decode(const uint8_t in[kBytes]);
};

constexpr uint32_t kProbePathBytes = 24;
void encodeProbePath(const ProbePathData& path, uint8_t out[kProbePathBytes]);
bool decodeProbePath(const uint8_t in[kProbePathBytes], ProbePathData& path);

class ProgramStepProgramSettings : public ProgramStep {
public:
    // Either may be null: without a block (the loader's case) the record is read later.
    ProgramStepProgramSettings(const ProgramSettingsBlock* block, const ProbePathData* path);
    ~ProgramStepProgramSettings() override;

    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    void save() override;
    ScrBitmap* getIcon() override;
    void load() override;
    void runStopped() override;
    void execute(CountPtr<ExecuteStepResult>& result, int32_t tick) override;
    bool rebuild(bool apply, int32_t firstShifted, int32_t shift) override;
    String getTypeName() override { return String("ProgramStepProgramSettings"); }
    String getDisplayName() override;
    bool load(TokenFile& file) override;
    bool save(TokenFile& file) override;

    int32_t getFixturingMode() const { return mBlock.fixturingMode; }
    const String& getName() const { return mName; }
    void setName(const String& name) { mName = name; }
    const ProgramSettingsBlock& getBlock() const { return mBlock; }
    const ProbePathData& getProbePath() const { return mPath; }
    // The edit controls in order: units, DMS, polar, loop count, fixturing mode, probing and
    // non-probing velocity, approach, search, auto-focus lock; empty where the machine has none.
    CountPtr<Control> getEditControl(int32_t index) const;

    static ProgramStep* make();

private:
    void apply(bool rebuilding);
    void buildPage();
    static bool hasProbePath();
    static bool hasAutoFocusLock();

    ProgramSettingsBlock mBlock;
    ProbePathData mPath;
    String mName;
    CountPtr<Control> mControls[10];
};
