/*
 * Answers the PartPrograms interface by passing the calls on to gProgramControl, and the cursor
 * row question to gProgramCursor.
 */
#include "partprograms/PartProgramsService.h"

#include "partprograms/ProgramControl.h"
#include "programs/core/ProgramCursor.h"
#include "programs/core/ProgramManager.h"

namespace {

// Keeps no state of its own, so what a caller sees is the state those two globals hold at the
// moment of the call.
class PartProgramsService final : public PartPrograms {
public:
    void stopProgram() override { gProgramControl.stop(); }
    bool programKeyPress(int32_t key) override { return gProgramControl.keyPress(key); }
    bool isProgramCursorRow(int32_t row) override { return gProgramCursor.isCurrentRow(row); }
    void handleRunEvent(int32_t event) override { gProgramControl.handleRunEvent(event); }
    bool isTargetInEdgeView() override { return gProgramControl.isTargetInEdgeView(); }
    void recordProgram() override { gProgramControl.record(); }
    void finishRecording(bool alsoEndEditing) override { gProgramControl.finishRecording(alsoEndEditing); }
    void runProgram() override { gProgramControl.runButton(); }
};

// One object for the whole process; partProgramsService() hands out a reference to it, and no
// caller owns it.
PartProgramsService gPartProgramsService;

}  // namespace

PartPrograms& partProgramsService() { return gPartProgramsService; }
