// The probes' links: the holder manager, the teach window and the optical edge. The checks run
// inside the one run of the program (WiringRun.h).
#include "WiringRun.h"

#include "archive/ArchiveSideBar.h"
#include "archive/VAFolderViewWindow.h"
#include "archive/VAMetadataWindow.h"
#include "archive/VideoArchiveImageStore.h"
#include "axisbd/core/ManualBoardClient.h"
#include "cnc/CncSettings.h"
#include "features/core/FeatureList.h"
#include "features/core/SphereFeature.h"
#include "geometry/core/ConversionSources.h"
#include "geometry/core/CoordinateConverter.h"
#include "graphicsapi/core/ScrContext.h"
#include "misc/DisplaySettings.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "probes/core/ConversionProbeAnswer.h"
#include "probes/core/OpticalEdge.h"
#include "probes/core/OpticalEdgeSources.h"
#include "probes/core/OpticalEdgeState.h"
#include "probes/core/ProbeHolderEvents.h"
#include "probes/core/ProbeHolderManager.h"
#include "probes/core/ProbeSettings.h"
#include "probes/core/ProbeUse.h"
#include "probes/windows/OeCrosshairEntry.h"
#include "probes/windows/OeSetup.h"
#include "probes/windows/ProbeTeachWindow.h"
#include "probes/windows/ProbesService.h"
#include "programs/core/ProgramStep.h"
#include "screens/core/ExtraMenuClient.h"
#include "screens/core/MainFLCenterWindow.h"
#include "screens/core/MainTopLeftWindow.h"
#include "services/Archive.h"
#include "services/Probes.h"
#include "services/Video.h"
#include "string/String.h"
#include "support/TestSupport.h"
#include "ui/Control.h"
#include "ui/DesktopWindow.h"
#include "video/core/Magnification.h"

#include <gtest/gtest.h>

namespace wiring {
namespace {

// The probes: "Start Tarvo Event" made the holder manager (a zero holder on this two-dimensional
// unit); the screens, the measurement, the geometry and the sphere's prompt ask it and the probe
// settings; the bring-up of a three-dimensional unit loads the settings.
void probesAnswerFromTheManager()
{
    EXPECT_FALSE(gProbeSettings.getProbeAutoSensing()) << "a two-dimensional unit does not load them";
    ASSERT_TRUE(gProbeHolderManager.isValid());
    CountPtr<ProbeHolder> holder;
    gProbeHolderManager->getCurrentHolder(holder);
    String type;
    holder->getTypeName(type);
    EXPECT_EQ(utf8(type), "ZeroProbeHolder");
    CountPtr<ProbeTip> tip;
    gProbeHolderManager->getCurrentTip(tip);
    CountPtr<ProbeTip> answered;
    EXPECT_TRUE(currentProbeTip(answered)) << "a point carries the manager's tip";
    EXPECT_EQ(&*answered, &*tip);
    CountPtr<ProbeTip> converted;
    EXPECT_EQ(&conversionProbe(), &holderConversionProbe());
    EXPECT_TRUE(conversionProbe().currentTip(converted)) << "the conversion offsets by the same tip";
    EXPECT_EQ(&*converted, &*tip);
    const ProbeSettings kept = gProbeSettings;
    gProbeSettings.setQualificationSphereDiameter(12.5);
    gProbeSettings.setHardProbe(true);
    setLocatingSphere(true);
    EXPECT_TRUE(gProbeHolderManager->isLocatingSphere());
    SphereFeature sphere;
    EXPECT_STREQ(sphere.getProbePrompt().c_str(), "LocateSphere");
    setLocatingSphere(false);
    gProbeSettings.load();
    EXPECT_TRUE(gProbeSettings.getProbeAutoSensing()) << "loaded with its default";
    EXPECT_EQ(gProbeSettings.getQualificationSphereDiameter(), 12.5) << "the stored value";
    gProbeSettings = kept;
    gProbeSettings.setQualificationSphereDiameter(kept.getQualificationSphereDiameter());
    gProbeSettings.setHardProbe(kept.getHardProbe());
}

// The Teach Probe window answers the main screens: open on its selector page, switched to the
// properties, one at a time, closed again.
void teachProbeWindowAnswersTheMainScreens()
{
    EXPECT_FALSE(probes().isProbeWindowOpen());
    const CountPtr<Control> window = openProbeWindow();
    ASSERT_TRUE(window.isValid());
    EXPECT_TRUE(probes().isProbeWindowOpen());
    EXPECT_TRUE(gDesktop->hasChild(window));
    runProbeWindow();  // one is open: returns at once
    probes().probeWindowButton(1);
    EXPECT_EQ(gProbeWindowPage, 1);
    gProbeWindow->close(true);
    EXPECT_FALSE(probes().isProbeWindowOpen());
    EXPECT_FALSE(gDesktop->hasChild(window));
    EXPECT_EQ(gProbeWindowPage, 0);

    // The holders' events reach the same window and the title: a qualified tip shows the result
    // page, a taught tip closes it, teaching's end takes its prompt away.
    const CountPtr<Control> again = openProbeWindow();
    ASSERT_TRUE(again.isValid());
    probeHolderEvents().tipQualified();
    EXPECT_EQ(gProbeWindowPage, 1);
    probeHolderEvents().tipTaught();
    EXPECT_FALSE(probes().isProbeWindowOpen());
    EXPECT_FALSE(gDesktop->hasChild(again));
    const int32_t messages = titleMessageCount();
    pushTitleMessage(String("prompt"));
    EXPECT_EQ(titleMessageCount(), messages + 1);
    probeHolderEvents().teachingEnded();
    EXPECT_EQ(titleMessageCount(), 0);
}

// The automatic circle's speeds and travel, the sensor's record, the idle tick's crosshair entry and the probe button's
// dial reach the optical edge.
void checkOpticalEdgeCircleAndCrosshair()
{
    EXPECT_EQ(oeMachine().axisVelocity(0), gCncSettings.getVelocity(0));
    EXPECT_EQ(oeMachine().probingSpeed(), gCncSettings.getProbingSpeed());
    EXPECT_EQ(oeMachine().nonProbingSpeed(), gCncSettings.getNonProbingSpeed());
    CountPtr<Magnification> mag;
    ASSERT_TRUE(gMagnificationList.getCurrentMag(mag));
    EXPECT_TRUE(oeCamera().hasMagnification());
    EXPECT_EQ(oeCamera().circleTravel(), mag->mAcMaxDiameter);
    EXPECT_EQ(oeCamera().isEightPointCircle(), mag->mAcUse8Pts);
    // The sensor's record is the current magnification's.
    MagOeData record;
    record.mScreenPot = mag->mOeData.mScreenPot + 1;
    ASSERT_TRUE(oeCamera().currentOeData(record));
    EXPECT_EQ(record.mScreenPot, mag->mOeData.mScreenPot);
    EXPECT_EQ(record.mReferenceGain, mag->mOeData.mReferenceGain);

    ASSERT_TRUE(gDisplaySettings.isValid());
    const int32_t keptProbe = gDisplaySettings->getOeProbe();
    const int32_t keptX = gSettleDial.getCentreX();
    const int32_t keptY = gSettleDial.getCentreY();
    gDisplaySettings->setOeProbe(2);
    OeIdleTick();
    EXPECT_TRUE(gCrosshairAutoEnter.mArmed) << "the idle tick arms the crosshair entry";
    ScrContext screen;
    probes().drawEdgeIcon(screen, 300, 300);
    int32_t x = 0;
    int32_t y = 0;
    gSettleDial.dotCentre(9, x, y);
    EXPECT_EQ(screen.getPixel(uint32_t(x), uint32_t(y)), SettleDial::makeColour(255, 0, 0));
    gDisplaySettings->setOeProbe(keptProbe);
    OeIdleTick();
    EXPECT_FALSE(gCrosshairAutoEnter.mArmed);
    gSettleDial.setCentre(keptX, keptY);
}

// The step kinds, the optical edge's commands and rules, the archive's commands, after every link.
void closingChecksAnswer()
{
    // Step kinds the modules register at start-up, for the program loader.
    EXPECT_TRUE(makeStep(String("ProgramStepDeleteFeatures")).isValid());
    EXPECT_TRUE(makeStep(String("ProgramStepPrintImage")).isValid());
    // The optical edge's start-up step registered its commands.
    ParamList oeInput;
    ParamList oeOutput;
    EXPECT_EQ(CMD_Execute("OeTeachEnable", oeInput, oeOutput), 1);
    // Its mode and rules answer the boards, the main screens and the measurement.
    const int32_t keptMode = gOeMode;
    gOeMode = 0;
    EXPECT_EQ(probes().isOpticalEdgeActive(), isOpticalEdgeActive());
    EXPECT_EQ(manualBoardClient().isOpticalEdgeActive(), isOpticalEdgeActive());
    gOeMode = 2;
    EXPECT_FALSE(probes().opticalEdgeKeyPress(kOeQuitKey));
    EXPECT_EQ(gOeMode, 0) << "QUIT outside a calibration ends the mode";
    // The calibrations take the distance of their measuring steps and the circle; the setup
    // procedures' commands are there, and a finish outside a calibration stores nothing.
    const int32_t keptDistanceStep = gOeDistanceCalStep;
    gOeMode = 3;
    gOeDistanceCalStep = 7;
    EXPECT_TRUE(probes().isOeDistanceCalMeasuring());
    gOeDistanceCalStep = 6;
    EXPECT_FALSE(probes().isOeDistanceCalMeasuring());
    gOeDistanceCalStep = keptDistanceStep;
    gOeMode = 4;
    EXPECT_TRUE(probes().isOeCrossCalMeasuring());
    // A fitted circle's centre, which the measurement hands on, reaches the cross calibration's
    // first circle; outside the calibration nobody takes it.
    EXPECT_EQ(&oeCalibrations(), &procedureCalibrations());
    const OeCrossCentres keptCentres = gOeCrossCentres;
    const int32_t keptCrossStep = gOeCrossCalStep;
    gOeCrossCalStep = 1;
    EXPECT_TRUE(oeCalibrations().takeCircleCentre(3.5, -2.25));
    EXPECT_EQ(gOeCrossCentres.mFirstX, 3.5);
    EXPECT_EQ(gOeCrossCentres.mFirstY, -2.25);
    gOeCrossCentres = keptCentres;
    gOeCrossCalStep = keptCrossStep;
    gOeMode = 0;
    EXPECT_FALSE(oeCalibrations().takeCircleCentre(3.5, -2.25));
    EXPECT_FALSE(probes().isOeCrossCalMeasuring());
    EXPECT_EQ(CMD_Execute("OeCrossCalFinish"), 1);
    EXPECT_EQ(gOeMode, 0);
    // The extra menu's teach starts outside setup, not to come back to it; QUIT ends it.
    const bool keptFromSetup = gOeTeachFromSetup;
    gOeTeachFromSetup = true;
    extraMenuClient().teachOpticalEdge();
    EXPECT_EQ(gOeMode, 1);
    EXPECT_EQ(gOeTeachStep, 1);
    EXPECT_FALSE(gOeTeachFromSetup);
    EXPECT_FALSE(probes().opticalEdgeKeyPress(kOeQuitKey));
    EXPECT_EQ(gOeMode, 0);
    gOeTeachFromSetup = keptFromSetup;
    // The idle step's optical-edge service.
    OeIdleTick();
    gOeMode = keptMode;
    checkOpticalEdgeCircleAndCrosshair();
    // The video library's next image number is the setup centre's: it asks, and No keeps it.
    const uint32_t nextImage = gVideoArchiveImageStore.getNextId();
    LogCapture imageNumberLog;
    EXPECT_EQ(CMD_Execute("VA Set Image Number"), 1);
    EXPECT_FALSE(imageNumberLog.contains("Not built yet"));
    EXPECT_EQ(gVideoArchiveImageStore.getNextId(), nextImage);
    // The centre pane's metadata view is the archive's, and its change command is answered.
    ASSERT_NE(gFLCenterWindow, nullptr);
    EXPECT_EQ(&*gFLCenterWindow->metadataWindow(), gVAMetadataWindow);
    ParamList metadataInput;
    metadataInput.setShort(0, 1);
    ParamList metadataOutput;
    EXPECT_EQ(CMD_Execute("VA Metadata Change", metadataInput, metadataOutput), 1);
    // The properties dialog's button paint is the archive's; with no dialog open it draws nothing.
    ScrRect attributeRect(120, 60, 69, 66, ScrRect::kOriginSize);
    ParamList attributeInput;
    attributeInput.setShort(0, 5);
    attributeInput.setPointer(1, &attributeRect);
    EXPECT_EQ(CMD_Execute("VA Draw Attribute", attributeInput, metadataOutput), 1);
    // The archive screen's folder view is the archive's, and the main scroll buttons reach it.
    EXPECT_EQ(gFolderViewWindow != nullptr, gSystemConfig.isVedEnabled());
    const int32_t folderTop = gFolderViewWindow != nullptr ? gFolderViewWindow->getTopIndex() : 0;
    if (gFolderViewWindow != nullptr)
        gFolderViewWindow->scroll(0);
    EXPECT_EQ(gFolderViewWindow != nullptr ? gFolderViewWindow->getTopIndex() : 0, folderTop);
    EXPECT_EQ(CMD_Execute("VA Check Item"), 1);
    String currentName("kept");
    ParamList nameInput;
    nameInput.setPointer(0, &currentName);
    ParamList nameOutput;
    EXPECT_EQ(CMD_Execute("VA Get Current File Name", nameInput, nameOutput), 1);
    // The side bar's image commands are the archive's: without a selected image they do nothing.
    const int32_t featuresBefore = gFeatureList.isValid() ? gFeatureList->getCount() : 0;
    if (gFolderViewWindow != nullptr) {
        openArchiveImagesAsFeatures();
        renameArchiveImages();
    }
    EXPECT_EQ(gFeatureList.isValid() ? gFeatureList->getCount() : 0, featuresBefore);
    EXPECT_FALSE(imageNumberLog.contains("Not built yet"));
}

const Links kProbeLinks{
    {"probes", probesAnswerFromTheManager},
    {"teach probe window", teachProbeWindowAnswersTheMainScreens},
    {"step kinds, optical edge and archive commands", closingChecksAnswer},
};

}  // namespace
}  // namespace wiring
