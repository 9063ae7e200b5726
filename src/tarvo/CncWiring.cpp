// The CNC module answers the machine's questions of the modules below it (part following, the
// motion settings, the zoom, the start-up), the video core's (the focus search's Z speed, the
// zoom) and a part program run's asks of the motion. The CNC setup pages join the setup item list;
// the optical edge's automatic circle takes its speeds from the CNC settings; the keypad's
// programmable inputs go to the CNC while it is enabled; the main screens' motion icons and the
// recording tool bar's moves run the CNC's commands.
#include "tarvo/Wiring.h"

#include "cnc/BusNames.h"
#include "cnc/CncCommands.h"
#include "cnc/CncPages.h"
#include "cnc/CncSettings.h"
#include "cnc/GotoWindows.h"
#include "cnc/MachineService.h"
#include "cnc/Zoom.h"
#include "devices/Keypad.h"
#include "module/CommandBus.h"
#include "partprograms/RunMotion.h"
#include "probes/core/OpticalEdgeSources.h"
#include "screens/core/MotionClient.h"
#include "services/Machine.h"
#include "video/core/VideoMotionClient.h"

namespace {

// The keypad's programmable inputs go to the CNC's command, posted as a key's work is.
class CncKeypadClient final : public KeypadClient {
public:
    void cncProgrammableInput(int32_t input) override
    {
        ParamList arguments;
        ParamList output;
        arguments.setInt(0, input);
        CMD_Post(cmd::kCncProgrammableKey, arguments, output);
    }
};

CncKeypadClient gKeypadClient;

// The screens' moves are the CNC's own functions, which its commands of the same names run.
class CncMotionClient final : public MotionClient {
public:
    void gotoSelectedFeature() override { ::gotoSelectedFeature(); }
    void gotoHere() override
    {
        // The command by name read the stage afresh first; the recorded go-to keeps that position.
        runBoardServiceHook();
        ::gotoHere();
    }
    void openGotoPosition() override { openGotoPositionDialog(); }
    void autoFocus() override { ::autoFocus(); }
    void jogUp() override { ::jogUp(); }
    void jogDown() override { ::jogDown(); }
};

CncMotionClient gMotionClient;

class CncVideoMotionClient final : public VideoMotionClient {
public:
    double zVelocity() override { return gCncSettings.getVelocity(2); }
    bool isZoomMoving() override { return gZoom.isMoving(); }
};

CncVideoMotionClient gVideoMotionClient;

// A run's moves take the CNC settings; handing part following back gives a following board the
// part's new frame.
class CncRunMotion final : public RunMotion {
public:
    double axisVelocity(int32_t axis) override { return gCncSettings.getVelocity(axis); }
    double inPositionZone(int32_t axis) override { return gCncSettings.getConZone(axis); }
    double settleDelay() override { return gCncSettings.getVedMoveDelay(); }
    void partFramesReplaced() override { gCncSettings.setPartFollow(gCncSettings.isPartFollow()); }
};

CncRunMotion gRunMotion;

}  // namespace

void installCncLinks()
{
    setMachine(&machineService());
    registerCncSetupPages(true);
    setOeMachine(&cncOeMachine());
    setKeypadClient(&gKeypadClient);
    setMotionClient(&gMotionClient);
    setVideoMotionClient(&gVideoMotionClient);
    setRunMotion(&gRunMotion);
}

void restoreCncLinks()
{
    setVideoMotionClient(nullptr);
    setRunMotion(nullptr);
    setMotionClient(nullptr);
    setKeypadClient(nullptr);
    setOeMachine(nullptr);
    setMachine(nullptr);
    registerCncSetupPages(false);
}
