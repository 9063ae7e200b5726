#pragma once
// The bus's command and event names, each declared once here: a button, a table, a registration
// and every module that asks or raises one name the same constant, so that a reader (and
// tools/busnames) can follow who sends a name and who answers it. The texts are the system's own:
// stored part programs, the host shell and peers use them, so a text never changes here.
//
// A `CommandName` cannot go where an `EventName` is expected, nor the other way round. A name known
// only at run time (typed at the host shell, read from a file, carried by a control) takes the
// bus's `const char*` road; a control's definition hands it `.text`.
//
// Grouped by the module that answers (a command) or listens (an event), lowest layer first.

struct CommandName {
    const char* text;
};

struct EventName {
    const char* text;
};

namespace cmd {

// clientex: the host shell's entry, the USB drive and printer queries
inline constexpr CommandName kGetPrinterModel{"GetPrinterModel"};            // answered by getPrinterModelCommand
inline constexpr CommandName kIsPrinterTextCapable{"IsPrinterTextCapable"};  // answered by isPrinterTextCapableCommand
inline constexpr CommandName kPaint{"Paint"};                                // asked only: nobody answers it yet
inline constexpr CommandName kTarvoMain{"Tarvo_Main"};                       // answered by Tarvo_Main
inline constexpr CommandName kUsbDriveInstalled{"UsbDriveInstalled"};        // answered by usbDriveInstalledCommand

// ui: the toolkit's keyboard, word list, message box and failure notices
inline constexpr CommandName kDictionary{"Dictionary"};  // answered by noWordList, wordListCommand
// answered by noWordListBitmap, wordListBitmapCommand
inline constexpr CommandName kGetDictionaryBitmap{"Get Dictionary Bitmap"};
inline constexpr CommandName kKeybd{"Keybd"};  // answered by keybdCommand, keybdCommandHandler
// answered by messageBoxHandlerCommand, messageBoxHandler
inline constexpr CommandName kMessageBoxHandler{"Message Box Handler"};
inline constexpr CommandName kScrollDictionary{"Scroll Dictionary"};  // answered by noWordList, wordListCommand
// answered by signalChangeTypeFailure, signalChangeTypeFailureCommand
inline constexpr CommandName kSignalChangeTypeFailure{"Signal Change Type Failure"};
// answered by signalConstructionFailure, signalConstructionFailureCommand
inline constexpr CommandName kSignalConstructionFailure{"Signal Construction Failure"};
// answered by signalMeasurementFailure, signalMeasurementFailureCommand
inline constexpr CommandName kSignalMeasurementFailure{"Signal Measurement Failure"};

// geometry/windows: the projection and reference pickers, rotate and offset
// answered by getProjectionBitmapCommand, getProjectionBitmap
inline constexpr CommandName kGetProjectionBitmap{"Get Projection Bitmap"};
inline constexpr CommandName kGetRefBitmap{"Get Ref Bitmap"};  // answered by getRefBitmapCommand, getRefBitmap
inline constexpr CommandName kOffsetLine{"Offset Line"};       // answered by offsetLineCommand
inline constexpr CommandName kOffsetPlane{"Offset Plane"};     // answered by offsetPlaneCommand
// answered by promptForProjectionCommand, promptForProjection
inline constexpr CommandName kPromptForProjection{"Prompt For Projection"};
inline constexpr CommandName kPromptForRef{"Prompt For Ref"};   // answered by promptForRefCommand, promptForRef
inline constexpr CommandName kRotateAxis{"Rotate Axis"};        // answered by rotateAxisCommand
inline constexpr CommandName kSetProjection{"Set Projection"};  // answered by setProjectionCommand, setProjection
inline constexpr CommandName kSetRef{"Set Ref"};                // answered by setRefCommand, setRef

// axisbd/windows: encoder calibration and the single axis counter
inline constexpr CommandName kCalibrateEncoder{"Calibrate Encoder"};   // answered by calibrateEncoderCommand
inline constexpr CommandName kEcCounterButton{"EC Counter Button"};    // answered by ecCounterButtonCommand
inline constexpr CommandName kEncoderCalButton{"Encoder Cal Button"};  // answered by encoderCalButtonCommand

// probes/core: the optical edge's switches
inline constexpr CommandName kOeDisable{"OeDisable"};          // answered by oeDisable
inline constexpr CommandName kOeTeachEnable{"OeTeachEnable"};  // answered by oeTeachEnable

// errorcomp: the correction tables' import, export and calibration
inline constexpr CommandName kCalibrateNlec{"Calibrate Nlec"};            // answered by calibrateNlecCommand
inline constexpr CommandName kExport3DErrorComp{"Export 3D Error Comp"};  // answered by exportErrorMap
inline constexpr CommandName kImport3DErrorComp{"Import 3D Error Comp"};  // answered by importErrorMap

// video/core: magnifications and their calibration data
inline constexpr CommandName kChangeMagButton{"Change Mag Button"};          // answered by changeMagButton
inline constexpr CommandName kDeleteMag{"Delete Mag"};                       // answered by deleteMag
inline constexpr CommandName kGetArtifactDiameter{"Get Artifact Diameter"};  // answered by getArtifactDiameter
inline constexpr CommandName kGetCurMagOeData{"GetCurMagOeData"};            // answered by getCurMagOeDataCommand
inline constexpr CommandName kGetPixelRes{"Get Pixel Res"};                  // answered by getPixelRes
inline constexpr CommandName kNewMag{"New Mag"};                             // answered by newMag
inline constexpr CommandName kSetCurMagOeData{"SetCurMagOeData"};            // answered by setCurMagOeData
inline constexpr CommandName kSetHalvaneRes{"Set Halvane Res"};              // answered by setHalvaneRes
inline constexpr CommandName kSetPixelRes{"Set Pixel Res"};                  // answered by setPixelRes
// answered by vedCanChangeThresholdCommand
inline constexpr CommandName kVedCanChangeThreshold{"VedCanChangeThreshold"};
inline constexpr CommandName kVedSetupData{"VedSetupData"};            // answered by vedSetupDataCommand
inline constexpr CommandName kVedSetupNumPoints{"VedSetupNumPoints"};  // answered by vedSetupNumPointsCommand
inline constexpr CommandName kVedTeachEnable{"VedTeachEnable"};        // answered by vedTeachEnableCommand

// screens: the main screens' pads, lists, tabs, tool bars, popups and files
inline constexpr CommandName kAboutButton{"AboutButton"};  // answered by aboutButtonCommand
// answered by calibrateTouchScreenCommand
inline constexpr CommandName kCalibrateTouchScreen{"Calibrate Touch Screen"};
// answered by calibrateTouchScreenFromSetupCommand
inline constexpr CommandName kCalibrateTouchScreenFromSetup{"Calibrate Touch Screen From Setup"};
// answered by changeFitRoutineButtonCommand
inline constexpr CommandName kChangeFitRoutineButton{"Change Fit Routine Button"};
// answered by changeMagicTypeButtonCommand
inline constexpr CommandName kChangeMagicTypeButton{"Change Magic Type Button"};
inline constexpr CommandName kChangeProbeButton{"Change Probe Button"};     // answered by changeProbeButtonCommand
inline constexpr CommandName kChangeTol{"Change Tol"};                      // answered by changeTolCommand
inline constexpr CommandName kChangeTolButton{"Change Tol Button"};         // answered by changeTolButtonCommand
inline constexpr CommandName kChangeType{"Change Type"};                    // answered by changeTypeCommand
inline constexpr CommandName kChangeTypeButton{"Change Type Button"};       // answered by changeTypeButtonCommand
inline constexpr CommandName kClearDebugWindow{"Clear Debug Window"};       // answered by clearDebugWindowCommand
inline constexpr CommandName kConfigureExtraMenu{"ConfigureExtraMenu"};     // answered by configureExtraMenuCommand
inline constexpr CommandName kDoPagedScroll{"Do Paged Scroll"};             // answered by doPagedScrollCommand
inline constexpr CommandName kDoScroll{"Do Scroll"};                        // answered by doScrollCommand
inline constexpr CommandName kDoTbAction{"Do TB Action"};                   // answered by doTbActionCommand
inline constexpr CommandName kDumpSram{"Dump Sram"};                        // answered by dumpSramCommand
inline constexpr CommandName kEmiConfigButton{"EmiConfigButton"};           // answered by emiConfigButtonCommand
inline constexpr CommandName kGetArchiveTbState{"Get Archive TB State"};    // answered by getArchiveTbStateCommand
inline constexpr CommandName kGetArchiveTbState2{"Get Archive TB State2"};  // answered by getArchiveTbState2Command
inline constexpr CommandName kGetCurrentProbe{"Get Current Probe"};         // answered by getCurrentProbeCommand
// answered by getCurrentProjectionCommand
inline constexpr CommandName kGetCurrentProjection{"Get Current Projection"};
inline constexpr CommandName kGetCurrentUcs{"Get Current UCS"};               // answered by getCurrentUcsCommand
inline constexpr CommandName kGetEdgeXhairBitmap{"Get Edge / Xhair Bitmap"};  // answered by getEdgeXhairBitmapCommand
inline constexpr CommandName kGetFeatureInfo{"Get Feature Info"};             // answered by getFeatureInfoCommand
inline constexpr CommandName kGetInchMmBitmap{"Get Inch / MM Bitmap"};        // answered by getInchMmBitmapCommand
// answered by getMeasureButtonInfoCommand
inline constexpr CommandName kGetMeasureButtonInfo{"Get Measure Button Info"};
inline constexpr CommandName kGetProgTbState{"Get Prog TB State"};    // answered by getProgTbStateCommand
inline constexpr CommandName kGetProgTbState2{"Get Prog TB State2"};  // answered by getProgTbState2Command
inline constexpr CommandName kGetProgramInfo{"Get Program Info"};     // answered by getProgramInfoCommand
// answered by getQuestionMarkBitmapCommand
inline constexpr CommandName kGetQuestionMarkBitmap{"Get Question Mark Bitmap"};
inline constexpr CommandName kGetTabName{"Get Tab Name"};                     // answered by getTabNameCommand
inline constexpr CommandName kGetTbBitmap{"Get TB Bitmap"};                   // answered by getTbBitmapCommand
inline constexpr CommandName kGetTbState{"Get TB State"};                     // answered by getTbStateCommand
inline constexpr CommandName kGetTbState2{"Get TB State2"};                   // answered by getTbState2Command
inline constexpr CommandName kGetUndoBitmap{"Get Undo Bitmap"};               // answered by getUndoBitmapCommand
inline constexpr CommandName kHandleNlecImport{"Handle Nlec Import"};         // answered by handleNlecImportCommand
inline constexpr CommandName kHelp{"Help"};                                   // answered by helpCommand
inline constexpr CommandName kImportNlecData{"Import Nlec Data"};             // answered by importNlecDataCommand
inline constexpr CommandName kIsDebugEnabled{"Is Debug Enabled"};             // answered by isDebugEnabledCommand
inline constexpr CommandName kLoadSettings{"Load Settings"};                  // answered by loadSettingsCommand
inline constexpr CommandName kLoadSlec{"Load Slec"};                          // answered by loadSlecCommand
inline constexpr CommandName kLocateNow{"Locate Now"};                        // answered by locateNowCommand
inline constexpr CommandName kNewPartEvent{"New Part Event"};                 // answered by newPartCommand
inline constexpr CommandName kNewPartEventUser{"New Part Event User"};        // answered by newPartUserCommand
inline constexpr CommandName kNotImplemented{"Not Implemented"};              // answered by notImplementedCommand
inline constexpr CommandName kOeProbeChangeButton{"OE Probe Change Button"};  // answered by oeProbeChangeButtonCommand
inline constexpr CommandName kProgDrawTabButton{"Prog Draw Tab Button"};      // answered by progDrawTabButtonCommand
// answered by projectionChangeButtonCommand
inline constexpr CommandName kProjectionChangeButton{"Projection Change Button"};
inline constexpr CommandName kRepaintAll{"RepaintAll"};                    // answered by repaintAllCommand
inline constexpr CommandName kResetProbeData{"Reset Probe Data"};          // answered by resetProbeDataCommand
inline constexpr CommandName kSaveSettings{"Save Settings"};               // answered by saveSettingsCommand
inline constexpr CommandName kSaveSlec{"Save Slec"};                       // answered by saveSlecCommand
inline constexpr CommandName kSelectFeature{"Select Feature"};             // answered by selectFeatureCommand
inline constexpr CommandName kSelectMainTab{"Select Main Tab"};            // answered by selectMainTabCommand
inline constexpr CommandName kSelectProgram{"Select Program"};             // answered by selectProgramCommand
inline constexpr CommandName kSetMzPos{"Set MZ Pos"};                      // answered by setMzPosCommand
inline constexpr CommandName kShowDro{"Show DRO"};                         // answered by showDroCommand
inline constexpr CommandName kTeachProbe{"Teach Probe"};                   // answered by teachProbeCommand
inline constexpr CommandName kTeachQResolution{"Teach Q Resolution"};      // answered by teachQResolutionCommand
inline constexpr CommandName kTeachRefMark{"Teach Ref Mark"};              // answered by teachRefMarkCommand
inline constexpr CommandName kToggleAngleTypeFlag{"ToggleAngleTypeFlag"};  // answered by toggleAngleTypeCommand
inline constexpr CommandName kToggleArcRadDiaFlag{"ToggleArcRadDiaFlag"};  // answered by toggleArcRadDiaCommand
// answered by toggleCircleRadDiaCommand
inline constexpr CommandName kToggleCircleRadDiaFlag{"ToggleCircleRadDiaFlag"};
// answered by toggleCylinderRadDiaCommand
inline constexpr CommandName kToggleCylinderRadDiaFlag{"ToggleCylinderRadDiaFlag"};
inline constexpr CommandName kToggleInchMm{"Toggle Inch / MM"};  // answered by toggleInchMmCommand
// answered by togglePositionDisplayModeCommand
inline constexpr CommandName kTogglePositionDisplayMode{"TogglePositionDisplayMode"};
// answered by toggleSphereRadDiaCommand
inline constexpr CommandName kToggleSphereRadDiaFlag{"ToggleSphereRadDiaFlag"};
inline constexpr CommandName kUcsChangeButton{"UCS Change Button"};  // answered by ucsChangeButtonCommand
inline constexpr CommandName kUndo{"Undo"};                          // answered by undoCommand
// answered by updateViewModeButtonsCommand
inline constexpr CommandName kUpdateViewModeButtons{"Update View Mode Buttons"};
inline constexpr CommandName kViewMode{"View Mode"};  // answered by viewModeCommand
inline constexpr CommandName kZeroAxis{"Zero Axis"};  // answered by zeroAxisCommand

// partprograms: recording and the running program
inline constexpr CommandName kDeleteProgArea{"DeleteProgArea"};  // answered by deleteProgArea, deleteProgAreaCommand
// answered by progGotoPosition, progGotoPositionCommand
inline constexpr CommandName kProgGotoPosition{"ProgGotoPosition"};
inline constexpr CommandName kStartRecording{"Start Recording"};  // answered by startRecording, startRecordingCommand

// probes/windows: the optical edge's teach and calibration procedures
inline constexpr CommandName kOeCrossCal{"OeCrossCal"};                        // answered by cmdOeCrossCal
inline constexpr CommandName kOeCrossCalFinish{"OeCrossCalFinish"};            // answered by crossCalFinishCommand
inline constexpr CommandName kOeCrossCalMeasureEdge{"OeCrossCalMeasureEdge"};  // answered by crossCalMeasureEdgeCommand
inline constexpr CommandName kOeDistanceCal{"OeDistanceCal"};                  // answered by cmdOeDistanceCal
inline constexpr CommandName kOeDistanceCalButton{"OeDistanceCalButton"};      // answered by distanceCalButtonCommand
inline constexpr CommandName kOeDistanceCalRepeat{"OeDistanceCalRepeat"};      // answered by distanceCalRepeatCommand
inline constexpr CommandName kOeInstall{"OeInstall"};                          // answered by cmdOeInstall
inline constexpr CommandName kOeTeach{"OeTeach"};                              // answered by cmdOeTeach
inline constexpr CommandName kOeTeachNoSetup{"OeTeachNoSetup"};                // answered by cmdOeTeachNoSetup

// video/windows: the video window, its calibrations and options
inline constexpr CommandName kGetCurrentMag{"Get Current Mag"};      // answered by getCurrentMagCommand
inline constexpr CommandName kHalvaneCal{"HalvaneCal"};              // answered by halvaneCalCommand
inline constexpr CommandName kMagChangeButton{"Mag Change Button"};  // answered by magChangeButtonCommand
// answered by vedCalibrateCameraSkewCommand
inline constexpr CommandName kVedCalibrateCameraSkew{"VedCalibrateCameraSkew"};
inline constexpr CommandName kVedHalvaneCalButton{"VedHalvaneCalButton"};  // answered by vedHalvaneCalButtonCommand
inline constexpr CommandName kVedIsMeasuring{"VedIsMeasuring"};            // answered by vedIsMeasuringCommand
inline constexpr CommandName kVedOptionsButton{"VedOptionsButton"};        // answered by vedOptionsButtonCommand
inline constexpr CommandName kVedPixelCal{"Ved Pixel Cal"};                // answered by vedPixelCalCommand
inline constexpr CommandName kVedPixelCalX{"Ved Pixel Cal X"};             // answered by vedPixelCalXCommand
inline constexpr CommandName kVedPixelCalY{"Ved Pixel Cal Y"};             // answered by vedPixelCalYCommand
inline constexpr CommandName kVedXhairCal{"VedXhairCal"};                  // answered by vedXhairCalCommand
inline constexpr CommandName kVedXhairCalMove{"VedXhairCalMove"};          // answered by vedXhairCalMove
inline constexpr CommandName kVideoConfigButton{"Video Config Button"};    // answered by videoConfigButtonCommand
inline constexpr CommandName kVideoDisable{"VideoDisable"};                // answered by videoDisableCommand

// cnc: motion, auto focus and the CNC setup pages
inline constexpr CommandName kAutoFocus{"AutoFocus"};                           // answered by autoFocusCommand
inline constexpr CommandName kAutoFocusTeach{"AutoFocus Teach"};                // answered by autoFocusTeachCommand
inline constexpr CommandName kCncProgrammableKey{"CNC Programmable Key"};       // answered by cncProgrammableKeyCommand
inline constexpr CommandName kCncTestButtonHandler{"Cnc Test Button Handler"};  // answered by cncTestButtonCommand
inline constexpr CommandName kGotoHere{"Goto Here"};                            // answered by gotoHereCommand
inline constexpr CommandName kGotoPositionDialog{"Goto Position Dialog"};       // answered by gotoPositionDialogCommand
inline constexpr CommandName kGotoRotaryDialog{"Goto Rotary Dialog"};           // answered by gotoRotaryDialogCommand
inline constexpr CommandName kGotoSelectedFeature{"Goto Selected Feature"};  // answered by gotoSelectedFeatureCommand
// answered by incrementZoomPositionCommand
inline constexpr CommandName kIncrementZoomPosition{"Increment Zoom Position"};
inline constexpr CommandName kJogDown{"Jog Down"};  // answered by jogDownCommand
inline constexpr CommandName kJogUp{"Jog Up"};      // answered by jogUpCommand
// answered by joystickPidButtonCommand
inline constexpr CommandName kJoystickPidButtonHandler{"Joystick Pid Button Handler"};
inline constexpr CommandName kLoadCncPidSetup{"Load Cnc Pid Setup"};       // answered by loadCncPidSetupCommand
inline constexpr CommandName kPidButtonHandler{"PID Button Handler"};      // answered by pidButtonCommand
inline constexpr CommandName kSoftwareFenceButton{"SoftwareFenceButton"};  // answered by softwareFenceButtonCommand
inline constexpr CommandName kTeachJoystick{"Teach Joystick"};             // answered by teachJoystickCommand
inline constexpr CommandName kZoomButtonHandler{"Zoom Button Handler"};    // answered by zoomButtonCommand

// reports: printing
inline constexpr CommandName kPrint{"Print"};  // answered by printCommand

// programs/send: the send prompt
inline constexpr CommandName kSendPromptButton{"SendPromptButton"};  // answered by sendPromptButtonCommand

// archive: the image archive's viewer, folders and data bar
// answered by getVaFolderViewBitmapCommand
inline constexpr CommandName kGetVaFolderViewBitmap{"Get VA Folder View Bitmap"};
inline constexpr CommandName kGetVaTextEditBitmap{"Get VA Text Edit Bitmap"};  // answered by getVaTextEditBitmapCommand
inline constexpr CommandName kLoadJpegImage{"LoadJpegImage"};                  // answered by loadJpegImageCommand
inline constexpr CommandName kVaAddMarkupText{"VA Add Markup Text"};           // answered by vaAddMarkupTextCommand
inline constexpr CommandName kVaCheckItem{"VA Check Item"};                    // answered by vaCheckItemCommand
inline constexpr CommandName kVaClearFeatureData{"VA Clear Feature Data"};     // answered by vaClearFeatureDataCommand
inline constexpr CommandName kVaDrawAttribute{"VA Draw Attribute"};            // answered by vaDrawAttributeCommand
inline constexpr CommandName kVaDrawTabButton{"VA Draw Tab Button"};           // answered by vaDrawTabButtonCommand
inline constexpr CommandName kVaGetColumnName{"VA Get Column Name"};           // answered by vaGetColumnNameCommand
// answered by vaGetCurrentFileNameCommand
inline constexpr CommandName kVaGetCurrentFileName{"VA Get Current File Name"};
inline constexpr CommandName kVaGetDataTabName{"VA Get Data Tab Name"};  // answered by vaGetDataTabNameCommand
inline constexpr CommandName kVaGetFileName{"VA Get File Name"};         // answered by vaGetFileNameCommand
// answered by vaHandleDataTabPressCommand
inline constexpr CommandName kVaHandleDataTabPress{"VA Handle Data Tab Press"};
inline constexpr CommandName kVaHandleFolderPress{"VA Handle Folder Press"};  // answered by vaHandleFolderPressCommand
// answered by vaHandleTextEditPressCommand
inline constexpr CommandName kVaHandleTextEditPress{"VA Handle Text Edit Press"};
inline constexpr CommandName kVaMetadataChange{"VA Metadata Change"};  // answered by vaMetadataChangeCommand
inline constexpr CommandName kVaPropButton{"VA Prop Button"};          // answered by vaPropButtonCommand
inline constexpr CommandName kVideoArchive{"VideoArchive"};            // answered by videoArchiveCommand

// setup: the setup frame and its pages
inline constexpr CommandName kDecNlecXStation{"Dec Nlec X Station"};      // answered by decNlecXStationCommand
inline constexpr CommandName kDecNlecYStation{"Dec Nlec Y Station"};      // answered by decNlecYStationCommand
inline constexpr CommandName kEncoderTypeChange{"Encoder Type Change"};   // answered by encoderTypeChangeCommand
inline constexpr CommandName kGetActualNlecData{"Get Actual Nlec Data"};  // answered by getActualNlecDataCommand
inline constexpr CommandName kGetOffsetNlecData{"Get Offset Nlec Data"};  // answered by getOffsetNlecDataCommand
inline constexpr CommandName kGetSetupItem{"Get Setup Item"};             // answered by getSetupItemCommand
// answered by nlecErrorTypeChangeCommand
inline constexpr CommandName kHandleNlecErrorTypeChange{"Handle Nlec Error Type Change"};
inline constexpr CommandName kHandleNlecGridChange{"Handle Nlec Grid Change"};  // answered by nlecGridChangeCommand
// answered by nlecInterpolatedChangeCommand
inline constexpr CommandName kHandleNlecInterpolatedChange{"Handle Nlec Interpolated Change"};
inline constexpr CommandName kIncNlecXStation{"Inc Nlec X Station"};        // answered by incNlecXStationCommand
inline constexpr CommandName kIncNlecYStation{"Inc Nlec Y Station"};        // answered by incNlecYStationCommand
inline constexpr CommandName kLanguageTypeChange{"Language Type Change"};   // answered by languageTypeChangeCommand
inline constexpr CommandName kPageScrollSetup{"Page Scroll Setup"};         // answered by pageScrollSetupCommand
inline constexpr CommandName kRefMarkChange{"Ref Mark Change"};             // answered by refMarkChangeCommand
inline constexpr CommandName kReloadEncoderSetup{"Reload Encoder Setup"};   // answered by reloadEncoderSetupCommand
inline constexpr CommandName kReloadSlecSetup{"Reload Slec Setup"};         // answered by reloadSlecSetupCommand
inline constexpr CommandName kScrollDebugWindow{"Scroll Debug Window"};     // answered by scrollDebugWindowCommand
inline constexpr CommandName kScrollSetup{"Scroll Setup"};                  // answered by scrollSetupCommand
inline constexpr CommandName kSelectSetupItem{"Select Setup Item"};         // answered by selectSetupItemCommand
inline constexpr CommandName kSetup{"Setup"};                               // answered by setupCommand
inline constexpr CommandName kSetupSelectNextMag{"Setup Select Next Mag"};  // answered by cmdSetupSelectNextMag
inline constexpr CommandName kSlecUseFeature{"Slec Use Feature"};           // answered by slecUseFeatureCommand
inline constexpr CommandName kVaSetImageNumber{"VA Set Image Number"};      // answered by setImageNumberCommand

}  // namespace cmd

namespace evt {

// ui: painting
inline constexpr EventName kPaint{"Paint"};                          // heard by paintEventHandler
inline constexpr EventName kPaintDroUpdate{"Paint DRO Update"};      // heard by paintDroUpdateEventHandler
inline constexpr EventName kPaintIfNecessary{"Paint If Necessary"};  // heard by paintIfNecessaryEventHandler
inline constexpr EventName kPaintModalWindow{"PaintModalWindow"};    // heard by paintModalWindowEventHandler

// geometry/windows: the projection and the reference
// heard by onProjectionStateChangedEvent, onProjectionStateChanged
inline constexpr EventName kProjectionStateChanged{"Projection State Changed"};
inline constexpr EventName kRefStateChanged{"Ref State Changed"};  // heard by onRefStateChangedEvent, onRefStateChanged

// axisbd/windows: reference marks and homing
inline constexpr EventName kAutoHomeNext{"AutoHomeNext"};  // heard by onAutoHomeNextEvent

// probes/core: the optical edge's mode
inline constexpr EventName kOeProbeChange{"OeProbeChange"};  // heard by oeProbeChange
inline constexpr EventName kResetOeMode{"ResetOeMode"};      // heard by resetOeMode

// video/core: a magnification change
inline constexpr EventName kMagChangeEvent{"MagChangeEvent"};  // heard by magChangeEvent, onMagChangeEvent, onMagChange

// measure: the measurement
inline constexpr EventName kRestartCreateFeature{"Restart Create Feature"};    // heard by restartCreateFeature
inline constexpr EventName kUndoConstructionEvent{"Undo Construction Event"};  // heard by undoConstructionEvent

// screens: the main screens' views, units, tolerances and start
inline constexpr EventName kBeginMeasurementEvent{"Begin Measurement Event"};     // heard by beginMeasurementEvent
inline constexpr EventName kEdgeXhairStateChanged{"Edge / Xhair State Changed"};  // heard by edgeXhairStateChangedEvent
inline constexpr EventName kInchMmStateChanged{"Inch / MM State Changed"};        // heard by inchMmStateChangedEvent
// heard by mainActiveTabChangedEvent
inline constexpr EventName kMainActiveTabChangedEvent{"Main Active Tab Changed Event"};
inline constexpr EventName kMeasureCircle{"MeasureCircle"};                     // heard by measureCircleEvent
inline constexpr EventName kPaintDiagnostics{"Paint Diagnostics"};              // raised only: nobody listens yet
inline constexpr EventName kProbeStateChanged{"Probe State Changed"};           // raised only: nobody listens yet
inline constexpr EventName kRefMarksComplete{"RefMarksComplete"};               // heard by refMarksCompleteEvent
inline constexpr EventName kSendAll{"SendAll"};                                 // heard by sendAllEvent
inline constexpr EventName kSetMachineZero{"Set Machine Zero"};                 // heard by setMachineZeroEvent
inline constexpr EventName kShowDroEvent{"Show DRO Event"};                     // heard by showDroEvent
inline constexpr EventName kShowFlEvent{"Show FL Event"};                       // heard by showFlEvent
inline constexpr EventName kShowProgEvent{"Show Prog Event"};                   // heard by showProgEvent
inline constexpr EventName kShowVideoArchiveEvent{"Show Video Archive Event"};  // heard by showVideoArchiveEvent
inline constexpr EventName kStartTarvoEvent{"Start Tarvo Event"};      // heard by loadProgramSettings, startTarvoEvent
inline constexpr EventName kTolerancesChanged{"Tolerances Changed"};   // heard by tolerancesChangedEvent
inline constexpr EventName kUsbDriveInstalled{"Usb Drive Installed"};  // heard by usbDriveInstalledEvent

// partprograms: the running program
inline constexpr EventName kShowProgEndMsg{"ShowProgEndMsg"};  // heard by showEndMessage, showProgEndMsgEvent

// video/windows: the video window's panels and DRO
inline constexpr EventName kHalvaneCalEvent{"Halvane Cal Event"};       // heard by onHalvaneEvent
inline constexpr EventName kVideoConfigEvent{"Video Config Event"};     // heard by onConfigEvent
inline constexpr EventName kVideoDroMoveEvent{"Video DRO Move Event"};  // heard by onVideoDroMove
inline constexpr EventName kVideoOptionsEvent{"Video Options Event"};   // heard by onOptionsEvent

// cnc: the board's reports
inline constexpr EventName kCncEventCallback{"Cnc Event Callback"};  // heard by cncEventDispatcher

// serial: data output
inline constexpr EventName kSendFourPlus{"SendFourPlus"};    // heard by sendFourPlusEvent
inline constexpr EventName kSendThreePlus{"SendThreePlus"};  // heard by sendThreePlusEvent
inline constexpr EventName kSendTwo{"SendTwo"};              // heard by sendTwoEvent
inline constexpr EventName kZeroTwo{"ZeroTwo"};              // heard by zeroTwoEvent

// archive: the archive's properties
inline constexpr EventName kVideoArchivePropEvent{"Video Archive Prop Event"};  // heard by onPropEvent

}  // namespace evt

// Every name above once, for the tests and tools that go through them all.
inline constexpr CommandName kAllCommandNames[] = {
    cmd::kGetPrinterModel,
    cmd::kIsPrinterTextCapable,
    cmd::kPaint,
    cmd::kTarvoMain,
    cmd::kUsbDriveInstalled,
    cmd::kDictionary,
    cmd::kGetDictionaryBitmap,
    cmd::kKeybd,
    cmd::kMessageBoxHandler,
    cmd::kScrollDictionary,
    cmd::kSignalChangeTypeFailure,
    cmd::kSignalConstructionFailure,
    cmd::kSignalMeasurementFailure,
    cmd::kGetProjectionBitmap,
    cmd::kGetRefBitmap,
    cmd::kOffsetLine,
    cmd::kOffsetPlane,
    cmd::kPromptForProjection,
    cmd::kPromptForRef,
    cmd::kRotateAxis,
    cmd::kSetProjection,
    cmd::kSetRef,
    cmd::kCalibrateEncoder,
    cmd::kEcCounterButton,
    cmd::kEncoderCalButton,
    cmd::kOeDisable,
    cmd::kOeTeachEnable,
    cmd::kCalibrateNlec,
    cmd::kExport3DErrorComp,
    cmd::kImport3DErrorComp,
    cmd::kChangeMagButton,
    cmd::kDeleteMag,
    cmd::kGetArtifactDiameter,
    cmd::kGetCurMagOeData,
    cmd::kGetPixelRes,
    cmd::kNewMag,
    cmd::kSetCurMagOeData,
    cmd::kSetHalvaneRes,
    cmd::kSetPixelRes,
    cmd::kVedCanChangeThreshold,
    cmd::kVedSetupData,
    cmd::kVedSetupNumPoints,
    cmd::kVedTeachEnable,
    cmd::kAboutButton,
    cmd::kCalibrateTouchScreen,
    cmd::kCalibrateTouchScreenFromSetup,
    cmd::kChangeFitRoutineButton,
    cmd::kChangeMagicTypeButton,
    cmd::kChangeProbeButton,
    cmd::kChangeTol,
    cmd::kChangeTolButton,
    cmd::kChangeType,
    cmd::kChangeTypeButton,
    cmd::kClearDebugWindow,
    cmd::kConfigureExtraMenu,
    cmd::kDoPagedScroll,
    cmd::kDoScroll,
    cmd::kDoTbAction,
    cmd::kDumpSram,
    cmd::kEmiConfigButton,
    cmd::kGetArchiveTbState,
    cmd::kGetArchiveTbState2,
    cmd::kGetCurrentProbe,
    cmd::kGetCurrentProjection,
    cmd::kGetCurrentUcs,
    cmd::kGetEdgeXhairBitmap,
    cmd::kGetFeatureInfo,
    cmd::kGetInchMmBitmap,
    cmd::kGetMeasureButtonInfo,
    cmd::kGetProgTbState,
    cmd::kGetProgTbState2,
    cmd::kGetProgramInfo,
    cmd::kGetQuestionMarkBitmap,
    cmd::kGetTabName,
    cmd::kGetTbBitmap,
    cmd::kGetTbState,
    cmd::kGetTbState2,
    cmd::kGetUndoBitmap,
    cmd::kHandleNlecImport,
    cmd::kHelp,
    cmd::kImportNlecData,
    cmd::kIsDebugEnabled,
    cmd::kLoadSettings,
    cmd::kLoadSlec,
    cmd::kLocateNow,
    cmd::kNewPartEvent,
    cmd::kNewPartEventUser,
    cmd::kNotImplemented,
    cmd::kOeProbeChangeButton,
    cmd::kProgDrawTabButton,
    cmd::kProjectionChangeButton,
    cmd::kRepaintAll,
    cmd::kResetProbeData,
    cmd::kSaveSettings,
    cmd::kSaveSlec,
    cmd::kSelectFeature,
    cmd::kSelectMainTab,
    cmd::kSelectProgram,
    cmd::kSetMzPos,
    cmd::kShowDro,
    cmd::kTeachProbe,
    cmd::kTeachQResolution,
    cmd::kTeachRefMark,
    cmd::kToggleAngleTypeFlag,
    cmd::kToggleArcRadDiaFlag,
    cmd::kToggleCircleRadDiaFlag,
    cmd::kToggleCylinderRadDiaFlag,
    cmd::kToggleInchMm,
    cmd::kTogglePositionDisplayMode,
    cmd::kToggleSphereRadDiaFlag,
    cmd::kUcsChangeButton,
    cmd::kUndo,
    cmd::kUpdateViewModeButtons,
    cmd::kViewMode,
    cmd::kZeroAxis,
    cmd::kDeleteProgArea,
    cmd::kProgGotoPosition,
    cmd::kStartRecording,
    cmd::kOeCrossCal,
    cmd::kOeCrossCalFinish,
    cmd::kOeCrossCalMeasureEdge,
    cmd::kOeDistanceCal,
    cmd::kOeDistanceCalButton,
    cmd::kOeDistanceCalRepeat,
    cmd::kOeInstall,
    cmd::kOeTeach,
    cmd::kOeTeachNoSetup,
    cmd::kGetCurrentMag,
    cmd::kHalvaneCal,
    cmd::kMagChangeButton,
    cmd::kVedCalibrateCameraSkew,
    cmd::kVedHalvaneCalButton,
    cmd::kVedIsMeasuring,
    cmd::kVedOptionsButton,
    cmd::kVedPixelCal,
    cmd::kVedPixelCalX,
    cmd::kVedPixelCalY,
    cmd::kVedXhairCal,
    cmd::kVedXhairCalMove,
    cmd::kVideoConfigButton,
    cmd::kVideoDisable,
    cmd::kAutoFocus,
    cmd::kAutoFocusTeach,
    cmd::kCncProgrammableKey,
    cmd::kCncTestButtonHandler,
    cmd::kGotoHere,
    cmd::kGotoPositionDialog,
    cmd::kGotoRotaryDialog,
    cmd::kGotoSelectedFeature,
    cmd::kIncrementZoomPosition,
    cmd::kJogDown,
    cmd::kJogUp,
    cmd::kJoystickPidButtonHandler,
    cmd::kLoadCncPidSetup,
    cmd::kPidButtonHandler,
    cmd::kSoftwareFenceButton,
    cmd::kTeachJoystick,
    cmd::kZoomButtonHandler,
    cmd::kPrint,
    cmd::kSendPromptButton,
    cmd::kGetVaFolderViewBitmap,
    cmd::kGetVaTextEditBitmap,
    cmd::kLoadJpegImage,
    cmd::kVaAddMarkupText,
    cmd::kVaCheckItem,
    cmd::kVaClearFeatureData,
    cmd::kVaDrawAttribute,
    cmd::kVaDrawTabButton,
    cmd::kVaGetColumnName,
    cmd::kVaGetCurrentFileName,
    cmd::kVaGetDataTabName,
    cmd::kVaGetFileName,
    cmd::kVaHandleDataTabPress,
    cmd::kVaHandleFolderPress,
    cmd::kVaHandleTextEditPress,
    cmd::kVaMetadataChange,
    cmd::kVaPropButton,
    cmd::kVideoArchive,
    cmd::kDecNlecXStation,
    cmd::kDecNlecYStation,
    cmd::kEncoderTypeChange,
    cmd::kGetActualNlecData,
    cmd::kGetOffsetNlecData,
    cmd::kGetSetupItem,
    cmd::kHandleNlecErrorTypeChange,
    cmd::kHandleNlecGridChange,
    cmd::kHandleNlecInterpolatedChange,
    cmd::kIncNlecXStation,
    cmd::kIncNlecYStation,
    cmd::kLanguageTypeChange,
    cmd::kPageScrollSetup,
    cmd::kRefMarkChange,
    cmd::kReloadEncoderSetup,
    cmd::kReloadSlecSetup,
    cmd::kScrollDebugWindow,
    cmd::kScrollSetup,
    cmd::kSelectSetupItem,
    cmd::kSetup,
    cmd::kSetupSelectNextMag,
    cmd::kSlecUseFeature,
    cmd::kVaSetImageNumber,
};
inline constexpr EventName kAllEventNames[] = {
    evt::kPaint,
    evt::kPaintDroUpdate,
    evt::kPaintIfNecessary,
    evt::kPaintModalWindow,
    evt::kProjectionStateChanged,
    evt::kRefStateChanged,
    evt::kAutoHomeNext,
    evt::kOeProbeChange,
    evt::kResetOeMode,
    evt::kMagChangeEvent,
    evt::kRestartCreateFeature,
    evt::kUndoConstructionEvent,
    evt::kBeginMeasurementEvent,
    evt::kEdgeXhairStateChanged,
    evt::kInchMmStateChanged,
    evt::kMainActiveTabChangedEvent,
    evt::kMeasureCircle,
    evt::kPaintDiagnostics,
    evt::kProbeStateChanged,
    evt::kRefMarksComplete,
    evt::kSendAll,
    evt::kSetMachineZero,
    evt::kShowDroEvent,
    evt::kShowFlEvent,
    evt::kShowProgEvent,
    evt::kShowVideoArchiveEvent,
    evt::kStartTarvoEvent,
    evt::kTolerancesChanged,
    evt::kUsbDriveInstalled,
    evt::kShowProgEndMsg,
    evt::kHalvaneCalEvent,
    evt::kVideoConfigEvent,
    evt::kVideoDroMoveEvent,
    evt::kVideoOptionsEvent,
    evt::kCncEventCallback,
    evt::kSendFourPlus,
    evt::kSendThreePlus,
    evt::kSendTwo,
    evt::kZeroTwo,
    evt::kVideoArchivePropEvent,
};
