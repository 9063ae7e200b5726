#pragma once
// The print job of the "Print" command: the print settings (or the operator's choice when the
// print button asks first), the waiting text, the device of the destination, the selected
// template printed on it, and the device deleted to complete the output.

#include "module/ParamList.h"

#include <cstdint>

// Fills the print job's snapshot from the settings; false when the operator cancelled.
bool loadPrintJobSettings(int32_t& reportIndex);
// The whole print job; a print asked for while one runs is refused (logged).
void runPrintJob();
// "Print": tone 1, then the print job; answers 1.
int32_t printCommand(ParamList& input, ParamList& output, ParamList& registered);
// Registers "Print" and the report step with the program loader.
void registerPrintLibrary();
// Builds the six templates: once, after the start event.
void createReportTemplates();
