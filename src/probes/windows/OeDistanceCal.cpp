/*
 * Calibrates the optical edge's reference channel against a standard of known length. ENTER takes
 * the procedure through steps 1 to 6, alternating dark and light readings that fill gOeTeachData;
 * step 7 measures the standard for the first time and step 8 each further time.
 * OeDistanceCalMeasure() receives each length, corrects the channel and opens a window offering
 * repeat, apply or cancel, until DistCalIterate() reports the end. gOeMode and gOeDistanceCalStep
 * are shared by all stages and go back to 0 on apply and on quit.
 */
#include "probes/windows/OeDistanceCal.h"
#include "probes/windows/BusNames.h"
#include "ui/SetupFrameClient.h"

#include "devices/Sound.h"
#include "geometry/core/FeatureTypes.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "measure/Measurement.h"
#include "misc/DisplaySettings.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "probes/core/OpticalEdge.h"
#include "probes/core/OpticalEdgeHardware.h"
#include "probes/core/OpticalEdgeState.h"
#include "probes/windows/OeSetup.h"
#include "screens/core/MainTopLeftWindow.h"
#include "text/TextList.h"
#include "ui/ButtonFace.h"
#include "ui/DesktopWindow.h"
#include "ui/MessageBoxWindow.h"
#include "ui/ToolkitIcons.h"

#include <cmath>

OeDistanceCalWindow* gOeDistanceCalWindow = nullptr;
// The gain and pot in force when the latest distance was measured; OeDistanceCalApply() stores
// this pair.
OeReferenceChannel gOeDistCalMeasuredWith;

namespace {

constexpr double kDefaultStandard = 5.0;

// The magnification's standard; a size that is no size calibrates against 5.0.
double standardSize()
{
    MagOeData current;
    if (OeGetCurMagOeData(current) && std::isfinite(current.mArtifactSize) && current.mArtifactSize > 1e-6)
        return current.mArtifactSize;
    return kDefaultStandard;
}

// Edges enter and the next distance begins.
void beginDistance()
{
    clearTitleMessages();
    OeSetProbeSelection(0);
    beginMeasurement(featureType::kDistance, false);
}

void endDistanceCal()
{
    gOeMode = 0;
    gOeDistanceCalStep = 0;
}

// 7 is the first distance, 8 a repeated one; lengths arriving in other steps are ignored.
bool isMeasuringStep() { return gOeDistanceCalStep == 7 || gOeDistanceCalStep == 8; }

String formatLength(double mm) { return gDisplaySettings.isValid() ? gDisplaySettings->formatLinear(mm) : String(mm); }

void addButton(Window& window, int16_t id, const char* key, int32_t left)
{
    window.addChild(CountPtr<Control>(new TextButtonIcon(
        ScrRect(left, 310, MessageBoxWindow::kButtonWidth, MessageBoxWindow::kButtonHeight, ScrRect::kOriginSize), id,
        cmd::kOeDistanceCalButton.text, &gMessageBoxButtonBitmap, key, DeviceContext::kCentre, 12, 0, 0xFFFF, nullptr,
        false, false, 0, nullptr, nullptr, false, false)));
}

}  // namespace

bool isOeDistanceCalMeasuring() { return isOeDistanceCalMode() && isMeasuringStep(); }

String oeDistanceCalPrompt()
{
    const String text = currentText("OeDcalPrompt");
    const String measured = formatLength(gOeDistCal.mMeasuredSize);
    const String standard = formatLength(gOeDistCal.mStandardSize);
    String out;
    // Puts the measured length in place of "#" and the standard in place of "~": with lengths
    // shown as 4.998 and 5.000, "# / ~" becomes "4.998 / 5.000". Inserted text is not searched
    // again.
    for (uint32_t i = 0; i < text.length(); ++i) {
        const String::Char c = text[i];
        if (c == '#')
            out += measured;
        else if (c == '~')
            out += standard;
        else
            out += c;
    }
    return out;
}

OeDistanceCalWindow::OeDistanceCalWindow()
    : ModalWindow(ScrRect(kWidth, kHeight, 0, 0, ScrRect::kCentred), 0, false, 0.0)
{
    // Lets OeDistanceCalButton() find the window when a button's command arrives.
    gOeDistanceCalWindow = this;
    addButton(*this, kRepeatId, "Repeat", 80);
    addButton(*this, kApplyId, "Apply", 235);
    addButton(*this, kCancelId, "Cancel", 390);
}

OeDistanceCalWindow::~OeDistanceCalWindow()
{
    // Cleared only if it still points here, so that the end of an old window does not unhook a
    // newer one.
    if (gOeDistanceCalWindow == this)
        gOeDistanceCalWindow = nullptr;
}

bool OeDistanceCalWindow::keyPress(int32_t key)
{
    if (key == kOeQuitKey)
        onButton(kApplyId);
    return true;
}

void OeDistanceCalWindow::close(bool repaint)
{
    if (gOeDistanceCalWindow == this)
        gOeDistanceCalWindow = nullptr;
    ModalWindow::close(repaint);
}

void OeDistanceCalWindow::onButton(int32_t id)
{
    playSound(1);
    // The window closes before the choice is carried out. Repeat needs no branch of its own:
    // gOeMode stays set, and OeDistanceCalMeasure() sees that after the modal run and posts the
    // next round. Apply and cancel both set it to 0.
    close(true);
    if (id == kApplyId)
        OeDistanceCalApply();
    else if (id == kCancelId)
        OeDistanceCalQuit();
}

void OeDistanceCalWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    if (isHidden())
        return;
    ScrRect rect(mRect);
    rect.offset(x, y);
    context.pushState();
    drawRoundedPanel(context, rect.getLeft(), rect.getRight(), rect.getTop(), rect.getBottom(), 0, 1, 15);
    Window::paint(context, x, y, mode);
    context.setFontSize(30);
    context.setJustification(DeviceContext::kCentre);
    context.setColor(0);
    // The text gets the band from 25 to 265 below the panel's top, which ends above the buttons at
    // 310.
    const int32_t top = rect.getTop() + 25;
    drawMultilineText(context, oeDistanceCalPrompt(), rect.getLeft(), rect.getRight(), top, top + 6 * 40, false, 0);
    context.popState();
}

int32_t cmdOeDistanceCal(ParamList&, ParamList&, ParamList&)
{
    gOtLog << "cmdOeDistanceCal" << '\n';
    OeLeaveSetup();
    OePrompt("OeDcalDark");
    gOeMode = 3;
    gOeDistanceCalStep = 1;
    OeSetProbeSelection(3);
    // Teaching starts from fresh data; the magnification's stored data are not written until
    // OeDistanceCalApply().
    gOeTeachData = MagOeData();
    OE_Initialize(gOeTeachData);
    return 1;
}

bool OeDistanceCalEnter()
{
    gOtLog << "OeDistanceCalEnter" << '\n';
    // Each ENTER confirms what the last prompt asked for: the reading for the current step is
    // taken, the step moves on and the next prompt is shown. Only step 6, which starts the first
    // distance, returns true.
    switch (gOeDistanceCalStep) {
    case 1:
        gOtLog << "OeDistanceCalDark1" << '\n';
        TeachInsideDark(gOeTeachData);
        gOeDistanceCalStep = 2;
        OePrompt("OeDcalLight");
        return false;
    case 2: {
        gOtLog << "OeDistanceCalLight1" << '\n';
        // Always two-stage, so that the screen pot is searched.
        bool twoStage = true;
        TeachInsideLight1(gOeTeachData, twoStage);
        gOeDistanceCalStep = 3;
        OePrompt("OeDcalDark");
        return false;
    }
    case 3:
        gOtLog << "OeDistanceCalDark2" << '\n';
        TeachInsideDark(gOeTeachData);
        gOeDistanceCalStep = 4;
        OePrompt("OeDcalLight");
        return false;
    case 4:
        gOtLog << "OeDistanceCalLight2" << '\n';
        TeachInsideLight2(gOeTeachData);
        gOeDistCal.mStandardSize = standardSize();
        // No distance has been measured yet, so the standard stands in as the previous size.
        gOeDistCal.mLastMeasuredSize = gOeDistCal.mStandardSize;
        DistCalGetLightMax();
        gOtLog << "OeDistanceCalLight2 light_max=" << gOeDistCal.mLightMax << '\n';
        gOeDistanceCalStep = 5;
        OePrompt("OeDcalDark");
        return false;
    case 5:
        gOtLog << "OeDistanceCalDark3" << '\n';
        DistCalGetDarkMin(gOeTeachData);
        gOtLog << "OeDistanceCalDark3 dark_min=" << gOeDistCal.mDarkMin << " tot_ref_gain=" << gOeDistCal.mTotalRefGain
               << '\n';
        OE_Initialize(gOeTeachData);
        gOeDistanceCalStep = 6;
        OePrompt("OeDcalWait");
        return false;
    case 6:
        gOtLog << "OeDistanceCalMeasureWait" << '\n';
        // Set before the measurement begins, because OeDistanceCalMeasure() accepts a length only
        // in step 7 or 8.
        gOeDistanceCalStep = 7;
        beginDistance();
        return true;
    default:
        return false;
    }
}

void OeDistanceCalMeasure(double length)
{
    gOtLog << "OeDistanceCalMeasure1: " << length << '\n';
    // A length that is not finite is dropped before it can reach the correction; step and data
    // stay as they are.
    if (!isOeDistanceCalMode() || !isMeasuringStep() || !std::isfinite(length))
        return;
    // The channel in force while the standard was measured, before the correction moves it.
    gOeDistCalMeasuredWith = {gOeTeachData.mReferenceGain, gOeTeachData.mReferencePot};
    // The first distance only yields a correction, so the window always follows it. From step 8
    // on, DistCalIterate() can end the calibration, and the return below then keeps both the
    // window and another round from starting.
    if (gOeDistanceCalStep == 7) {
        DistCalCalculate(gOeTeachData, length);
    } else if (DistCalIterate(gOeTeachData, length)) {
        ModalWindow::repaintDesktop();
        gOtLog << "OeDistanceCalMeasure complete" << '\n';
        showMessageBox(currentText("OeDisCalComplete"), 0, 0, 10, nullptr, true, 400, 170);
        OeDistanceCalApply();
        return;
    }
    gOtLog << "OeDistanceCalMeasure distance=" << gOeDistCal.mMeasuredSize << " std=" << gOeDistCal.mStandardSize
           << '\n';
    if (gDesktop.isValid()) {
        // The local pointer holds the window until runModal() has returned, even though a button
        // closes it during the run.
        CountPtr<Control> window(new OeDistanceCalWindow);
        gDesktop->addChild(window);
        static_cast<OeDistanceCalWindow&>(*window).runModal();
    }
    // Still set after a repeat; apply and cancel have cleared it by now.
    if (gOeMode != 0)
        CMD_Post(cmd::kOeDistanceCalRepeat);
    gOtLog << "OeDistanceCalMeasure3" << '\n';
}

void OeDistanceCalRepeat()
{
    gOtLog << "OeDistanceCalRepeat" << '\n';
    // The calibration may have ended between the posting of the command and its arrival.
    if (!isOeDistanceCalMode())
        return;
    gOeDistanceCalStep = 8;
    beginDistance();
}

void OeDistanceCalApply()
{
    gOtLog << "OeDistanceCalApply" << '\n';
    endDistanceCal();
    // The correction has already changed gain and pot for a further round, so the pair used for
    // the last measured distance is put back first. If that distance was taken with a gain of 40
    // and the correction made it 42, 40 is stored.
    gOeTeachData.mReferenceGain = gOeDistCalMeasuredWith.mGain;
    gOeTeachData.mReferencePot = gOeDistCalMeasuredWith.mPot;
    OeChangeCurMagOeData(gOeTeachData);
    setupFrameClient().toggleSetup();
}

bool OeDistanceCalQuit()
{
    gOtLog << "OeDistanceCalQuit" << '\n';
    // Ends without OeChangeCurMagOeData(), so what was taught is not stored for the magnification.
    endDistanceCal();
    clearTitleMessages();
    setupFrameClient().toggleSetup();
    return false;
}

void OeDistanceCalButton(int32_t id)
{
    // A command that arrives after the window has closed finds no pointer and does nothing.
    if (gOeDistanceCalWindow != nullptr)
        gOeDistanceCalWindow->onButton(id);
}
