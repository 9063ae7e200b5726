#pragma once
// The one place that connects the program's modules. A lower module asks a higher one through a
// links object whose defaults stand in until this wiring installs the product's implementation;
// each links object has one row in the table of Wiring.cpp, installed in table order before the
// start-up and put back to its defaults, in reverse order, at shut-down. Putting a link back
// resets nothing else: each module's power-on state is a step of the run's end of its own
// (tarvo/ProgramEntry.cpp).
//
// A module that builds a provider installs its link here in the same change: it fills the
// override in the links object's file beside this one (or adds a row for a new links object)
// and adds the effect to the wiring test file of that links object (tests/e2e/wiring).

// Installs every links object and turns on the notices of the defaults still reached.
void installLinks();
// Puts every default back and turns the notices off.
void restoreLinks();

// One links object each; defined in the file of that name.
void installDeviceLinks();
void restoreDeviceLinks();
void installBoardLinks();
void restoreBoardLinks();
void installUiLinks();
void restoreUiLinks();
void installDatumLinks();
void restoreDatumLinks();
void installFeatureLinks();
void restoreFeatureLinks();
void installCorrectionLinks();
void restoreCorrectionLinks();
void installScreenParts();
void restoreScreenParts();
void installPaneClients();
void restorePaneClients();
void installMeasureLinks();
void restoreMeasureLinks();
// The USB printer's settings ("tarvo.ini", section "Printer") and its Printer service.
void installPrinter();
void restorePrinter();
void installReportLinks();
void restoreReportLinks();
void installPartPrograms();
void restorePartPrograms();
void installSetupLinks();
void restoreSetupLinks();
void installSendLinks();
void restoreSendLinks();
void installVideoLinks();
void restoreVideoLinks();
void installCncLinks();
void restoreCncLinks();
void installProbeLinks();
void restoreProbeLinks();
void installArchiveLinks();
void restoreArchiveLinks();
void installSerialLinks();
void restoreSerialLinks();
// The work of the modules above the host shell at its moments, and its printer queries' answers.
void installShellStages();
void restoreShellStages();
