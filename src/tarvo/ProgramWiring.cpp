#include "tarvo/ProgramWiring.h"

#include "misc/SettingsLinks.h"
#include "programs/ProgramCursor.h"
#include "programs/ProgramManager.h"
#include "ui/FeatureLinks.h"
#include "ui/UiLinks.h"

namespace {

class ProgramUiLinks : public UiLinks {
public:
    bool isProgramRunning() override { return gProgramManager.isRunning(); }
    bool isProgramIdle() override { return gProgramManager.isIdle(); }
    void stopProgram() override { gProgramManager.stop(); }
    bool programKeyPress(int32_t key) override { return gProgramManager.keyPress(key); }
};

class ProgramSettingsLinks : public SettingsLinks {
public:
    bool isProgramRunning() override { return gProgramManager.isRunning(); }
    bool isProgramEditing() override { return gProgramManager.isEditing(); }
    bool isProgramIdle() override { return gProgramManager.isIdle(); }
    bool getPrescribedProjection(int32_t& code) override { return gProgramManager.getStepProjection(code); }
};

class ProgramFeatureLinks : public FeatureLinks {
public:
    bool isProgramEditing() override { return gProgramManager.isEditing(); }
    bool isProgramCursorRow(int32_t row) override { return gProgramCursor.isCurrentRow(row); }
};

ProgramUiLinks gUiLinks;
ProgramSettingsLinks gSettingsLinks;
ProgramFeatureLinks gFeatureLinks;

} // namespace

void installProgramLinks()
{
    setUiLinks(&gUiLinks);
    setSettingsLinks(&gSettingsLinks);
    setFeatureLinks(&gFeatureLinks);
}

void removeProgramLinks()
{
    setUiLinks(nullptr);
    setSettingsLinks(nullptr);
    setFeatureLinks(nullptr);
}
