/*
 * Adapts three abstract interfaces to the free functions and the global window pointer that do the
 * real work. One object answers queries and requests about probes, one turns holder events into
 * window, title and command-bus actions, and one hands finished measurements to a calibration that
 * is waiting for them. None of them holds state: each call looks at gProbeWindow or the
 * calibration mode afresh, so an event that arrives with no window open falls through harmlessly
 * where it only concerns the window.
 */
#include "probes/windows/ProbesService.h"
#include "probes/windows/BusNames.h"
#include "screens/core/BusNames.h"

#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "probes/core/OpticalEdge.h"
#include "probes/core/OpticalEdgeSources.h"
#include "probes/core/ProbeHolder.h"
#include "probes/core/ProbeHolderEvents.h"
#include "probes/core/ProbeUse.h"
#include "probes/windows/OeCrosshairEntry.h"
#include "probes/windows/OeSetup.h"
#include "probes/windows/ProbeTeachWindow.h"
#include "screens/core/MainState.h"
#include "screens/core/MainTopLeftWindow.h"
#include "screens/core/PadCommands.h"
#include "screens/core/PadIcons.h"
#include "services/MainWindowIds.h"
#include "services/Probes.h"
#include "text/TextList.h"
#include "ui/PaintScheduler.h"

namespace {

class ProbesService final : public Probes {
public:
    bool isCalibrating() override { return isProbeCalibrating(); }
    // The leading :: reaches the free function; without it the member would call itself without
    // end.
    bool isLocatingSphere() override { return ::isLocatingSphere(); }

    bool isProbeWindowOpen() override { return gProbeWindow != nullptr; }
    void probeWindowButton(int32_t page) override
    {
        if (gProbeWindow != nullptr)
            gProbeWindow->showPage(page);
    }
    void changeProbe() override
    {
        // A request is dropped silently, not queued, when a qualification or sphere location is
        // running or a window is already open. Past this test the call blocks, since the window
        // runs modally.
        if (!hasProbeManager() || isProbeCalibrating() || ::isLocatingSphere() || gProbeWindow != nullptr)
            return;
        ::runProbeWindow();
    }

    bool isOpticalEdgeActive() override { return ::isOpticalEdgeActive(); }
    bool opticalEdgeKeyPress(int32_t key) override { return OeKeyPress(key); }
    void drawEdgeIcon(DeviceContext& context, int32_t x, int32_t y) override
    {
        paintCrosshairAutoEnterIcon(context, padIcon(PadIcon::OeProbeTwo), x, y);
    }

    bool isOeDistanceCalMeasuring() override { return ::isOeDistanceCalMeasuring(); }
    void oeDistanceCalMeasure(double xyLength) override { OeDistanceCalMeasure(xyLength); }
    bool isOeCrossCalMeasuring() override { return isOeCrossCalMode(); }
    void oeCrossCalMeasure(double x, double y) override { OeCrossCalMeasure(x, y); }
};

ProbesService gProbesService;

// The holders' events shown on the Teach Probe window, the probe button's pad and the title.
class TeachWindowEvents final : public ProbeHolderEvents {
public:
    void probeButtonChanged() override
    {
        markWindowDirty(WID_TOP_RIGHT_PAD);
        gPaintScheduler.flush();
    }
    void qualificationChanged() override
    {
        if (gProbeWindow != nullptr)
            gProbeWindow->repaintNow();
    }
    void tipTaught() override
    {
        if (gProbeWindow != nullptr)
            gProbeWindow->close(true);
    }
    void tipChangeAsked(const char* promptKey) override
    {
        pushTitleMessage(currentText(promptKey));
        // As a press of the probe button.
        if (gProbeWindow == nullptr)
            changeProbeButton();
        // Tested again because changeProbeButton need not leave a window open; in that case only
        // the title prompt is shown.
        if (gProbeWindow != nullptr)
            gProbeWindow->showPage(0);
    }
    void teachingEnded() override { clearTitleMessages(); }
    void teachProbeAsked(int16_t page) override
    {
        ParamList input;
        // The page travels as a short in slot 0, so the command's handler has to read it with the
        // same type and index.
        input.setShort(0, page);
        CMD_Post(cmd::kTeachProbe, input, ParamList());
    }
    void probeChangeAsked() override { CMD_Post(cmd::kChangeProbeButton); }
    const char* pageButtonCommand(PageButton button) override
    {
        switch (button) {
        case PageButton::Teach:
            return cmd::kTeachProbe.text;
        case PageButton::Locate:
            return cmd::kLocateNow.text;
        case PageButton::Reset:
            return cmd::kResetProbeData.text;
        }
        // Reached only by a value outside the three cases, so a caller has to be ready for null.
        return nullptr;
    }
    void tipQualified() override
    {
        if (gProbeWindow != nullptr)
            gProbeWindow->showPage(1);
    }
    void calibrationCancelled() override
    {
        // Shows the remembered page again, whereas tipQualified forces page 1.
        if (gProbeWindow != nullptr)
            gProbeWindow->showPage(gProbeWindowPage);
    }
    bool isProbeWindowOpen() override { return gProbeWindow != nullptr; }
};

TeachWindowEvents gTeachWindowEvents;

// The result tells the caller whether the value was consumed. On false nothing was stored and the
// caller still has the measurement to deal with.
class ProcedureCalibrations final : public OeCalibrations {
public:
    bool takeCircleCentre(double x, double y) override
    {
        if (!isOeCrossCalMode())
            return false;
        OeCrossCalMeasure(x, y);
        return true;
    }
    bool takeXyLength(double length) override
    {
        // Tested before the hand-over, so a length measured outside the distance calibration never
        // reaches it.
        if (!isOeDistanceCalMeasuring())
            return false;
        OeDistanceCalMeasure(length);
        return true;
    }
};

ProcedureCalibrations gProcedureCalibrations;

}  // namespace

// The accessors return interface references to objects of static storage: callers never delete
// them, and the concrete classes stay private to this file.
Probes& probesService() { return gProbesService; }

ProbeHolderEvents& teachWindowEvents() { return gTeachWindowEvents; }

OeCalibrations& procedureCalibrations() { return gProcedureCalibrations; }
