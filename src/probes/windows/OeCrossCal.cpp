/*
 * Finds the offset between two probe selections by measuring a circle twice, first with selection
 * 3 and then with selection 0. The command starts the first circle; OeCrossCalMeasure() keeps each
 * centre and posts the command for the next stage, and OeCrossCalComplete() stores the second
 * centre minus the first for the current magnification. gOeCrossCalStep tells which circle is
 * running, and together with gOeMode it turns away commands that arrive after a quit.
 */
#include "geometry/core/FeatureTypes.h"
#include "measure/Measurement.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "probes/core/OpticalEdge.h"
#include "probes/core/OpticalEdgeState.h"
#include "probes/windows/BusNames.h"
#include "probes/windows/OeSetup.h"
#include "text/TextList.h"
#include "ui/MessageBoxWindow.h"
#include "ui/SetupFrameClient.h"

OeCrossCentres gOeCrossCentres;

namespace {

void notice(const char* key) { showMessageBox(currentText(key), 0, 0, 10, nullptr, true, 400, 170); }

void endCrossCal()
{
    // With the step at 0, a stage command still waiting on the bus fails the step test in
    // OeCrossCalRepeat() or OeCrossCalComplete(). The centres are kept, so they can still be read
    // afterwards.
    gOeMode = 0;
    gOeCrossCalStep = 0;
}

}  // namespace

int32_t cmdOeCrossCal(ParamList&, ParamList&, ParamList&)
{
    gOtLog << "cmdOeCrossCal" << '\n';
    notice("OeCrossCal1");
    OeLeaveSetup();
    OeClearCurMagCrossCal();
    gOeMode = 4;
    gOeCrossCalStep = 1;
    OeSetProbeSelection(3);
    beginMeasurement(featureType::kCircle, false);
    return 1;
}

void OeCrossCalMeasure(double x, double y)
{
    gOtLog << "OeCrossCalMeasure1: " << x << '\n';
    // The step decides which centre is filled. It stays 1 until OeCrossCalRepeat() runs, and the
    // next stage is posted rather than called from within this result.
    if (gOeCrossCalStep == 1) {
        gOeCrossCentres.mFirstX = x;
        gOeCrossCentres.mFirstY = y;
        CMD_Post(cmd::kOeCrossCalMeasureEdge);
    } else {
        gOeCrossCentres.mSecondX = x;
        gOeCrossCentres.mSecondY = y;
        CMD_Post(cmd::kOeCrossCalFinish);
    }
    gOtLog << "OeCrossCalMeasure3" << '\n';
}

void OeCrossCalRepeat()
{
    gOtLog << "OeCrossCalRepeat" << '\n';
    // Posted by the first circle; a calibration quit meanwhile takes no second one.
    if (!isOeCrossCalMode() || gOeCrossCalStep != 1)
        return;
    // Set before the measurement begins, so that its result is kept as the second centre.
    gOeCrossCalStep = 2;
    OeSetProbeSelection(0);
    notice("OeCrossCal2");
    beginMeasurement(featureType::kCircle, false);
}

void OeCrossCalComplete()
{
    gOtLog << "OeCrossCalRepeat" << '\n';
    // Only the second circle of a running calibration has offsets to store.
    if (!isOeCrossCalMode() || gOeCrossCalStep != 2)
        return;
    endCrossCal();
    // First centre (10.000, 5.000) and second centre (10.012, 4.995) give the offsets 0.012 and
    // -0.005.
    OeChangeCurMagCrossCal(gOeCrossCentres.mSecondX - gOeCrossCentres.mFirstX,
                           gOeCrossCentres.mSecondY - gOeCrossCentres.mFirstY);
    setupFrameClient().toggleSetup();
}

bool OeCrossCalQuit()
{
    gOtLog << "OeCrossCalQuit" << '\n';
    endCrossCal();
    setupFrameClient().toggleSetup();
    return false;
}

bool OeCrossCalEnter()
{
    gOtLog << "OeCrossCalEnter" << '\n';
    return false;
}
