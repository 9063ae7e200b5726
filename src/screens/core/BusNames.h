#pragma once
// The bus names screens owns: the commands it answers and the events it is the lowest to raise or hear.
// Their texts are the system's own: stored part programs, the host shell and peers use them.
// The main screens' pads, lists, tabs, tool bars, popups and files.
#include "module/BusName.h"

namespace cmd {

inline constexpr CommandName kAboutButton{"AboutButton"};  // answered by aboutButtonCommand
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

}  // namespace cmd

namespace evt {

// heard by mainActiveTabChangedEvent
inline constexpr EventName kMainActiveTabChangedEvent{"Main Active Tab Changed Event"};
inline constexpr EventName kPaintDiagnostics{"Paint Diagnostics"};              // raised only: nobody listens yet
inline constexpr EventName kProbeStateChanged{"Probe State Changed"};           // raised only: nobody listens yet
inline constexpr EventName kSetMachineZero{"Set Machine Zero"};                 // heard by setMachineZeroEvent
inline constexpr EventName kShowVideoArchiveEvent{"Show Video Archive Event"};  // heard by showVideoArchiveEvent
inline constexpr EventName kSendFourPlus{"SendFourPlus"};                       // heard by sendFourPlusEvent

}  // namespace evt
