// What the main screens' face asks of the windows above it: the video's panes, the probes'
// windows, the part programs and the outputs, each answered by its module's own functions.
#include "tarvo/Wiring.h"

#include "partprograms/PartProgramsService.h"
#include "probes/windows/ProbesService.h"
#include "reports/ReportsService.h"
#include "screens/core/ScreenClients.h"
#include "serial/SerialService.h"
#include "services/PartPrograms.h"
#include "services/Probes.h"
#include "services/Reports.h"
#include "services/Serial.h"
#include "services/Video.h"
#include "video/windows/VideoService.h"

namespace {

// Stateless: each call fetches the service again with videoService() and passes arguments and
// results on unchanged, so the object can be handed out before a pane is wanted.
class UnitVideoPanes final : public VideoPaneClient {
public:
    // The service fills out through the reference, and its bool goes back to the caller as it is.
    bool makePane(VideoPane pane, CountPtr<Control>& out) override { return videoService().makeVideoPane(pane, out); }
    void videoAreaChosen(bool fullScreen) override { videoService().selectVideoArea(fullScreen); }
    void continueTargets() override { videoService().continueVideoTargets(); }
};

class UnitProbePanes final : public ProbePaneClient {
public:
    bool opticalEdgeKey(int32_t key) override { return probesService().opticalEdgeKeyPress(key); }
    void drawEdgeIcon(DeviceContext& context, int32_t x, int32_t y) override
    {
        probesService().drawEdgeIcon(context, x, y);
    }
    void changeProbe() override { probesService().changeProbe(); }
    bool isProbeWindowOpen() override { return probesService().isProbeWindowOpen(); }
    void probeWindowButton(int32_t page) override { probesService().probeWindowButton(page); }
};

class UnitProgramPanes final : public ProgramPaneClient {
public:
    void runProgram() override { partProgramsService().runProgram(); }
    void recordProgram() override { partProgramsService().recordProgram(); }
    void finishRecording(bool alsoEndEditing) override { partProgramsService().finishRecording(alsoEndEditing); }
};

class UnitOutputs final : public OutputClient {
public:
    // The coordinates come back through x, y and z; the bool is the serial service's own answer.
    bool displayedPosition(double& x, double& y, double& z) override
    {
        return serialService().displayedPosition(x, y, z);
    }
    // The pixels stay the caller's: the pointer is passed on, and nothing here copies or frees
    // them. rowLength travels apart from width, so the two must not be swapped.
    bool printScreenPage(const uint16_t* pixels, int32_t width, int32_t height, int32_t rowLength) override
    {
        return reportsService().printScreenPage(pixels, width, height, rowLength);
    }
};

// File-level objects, because the setters below receive their addresses: they must outlive the
// time between install and restore.
UnitVideoPanes gVideoPanes;
UnitProbePanes gProbePanes;
UnitProgramPanes gProgramPanes;
UnitOutputs gOutputs;

}  // namespace

// Only hands over addresses; no service is called until a client's method runs.
void installPaneClients()
{
    setVideoPaneClient(&gVideoPanes);
    setProbePaneClient(&gProbePanes);
    setProgramPaneClient(&gProgramPanes);
    setOutputClient(&gOutputs);
}

// Takes the links out in the reverse order of installPaneClients. A client added there needs its
// null here, or its pointer stays behind after the run.
void restorePaneClients()
{
    setOutputClient(nullptr);
    setProgramPaneClient(nullptr);
    setProbePaneClient(nullptr);
    setVideoPaneClient(nullptr);
}
