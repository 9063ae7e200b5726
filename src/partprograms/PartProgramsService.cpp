#include "partprograms/PartProgramsService.h"

#include "programs/ProgramCursor.h"
#include "programs/ProgramManager.h"

namespace {

class PartProgramsService final : public PartPrograms {
public:
    void stopProgram() override { gProgramManager.stop(); }
    bool programKeyPress(int32_t key) override { return gProgramManager.keyPress(key); }
    bool getPrescribedProjection(int32_t& code) override { return gProgramManager.getStepProjection(code); }
    bool isProgramCursorRow(int32_t row) override { return gProgramCursor.isCurrentRow(row); }
};

PartProgramsService gPartProgramsService;

}  // namespace

PartPrograms& partProgramsService() { return gPartProgramsService; }
