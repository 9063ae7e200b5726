#pragma once
// The main commands that keep and bring back files of the unit's state: the copy of the whole
// settings image ("settings.bin" on the drive), the settings image's report to the log, and the
// correction tables' file operations of the grid and linear correction setup pages. Each shows a
// waiting text in the title pane while it works and tells the result in a 400 x 170 box.

#include <cstdint>

class ParamList;

// Commands: (input, output, registered).
int32_t saveSettingsCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t loadSettingsCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t dumpSramCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t importNlecDataCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t handleNlecImportCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t saveSlecCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t loadSlecCommand(ParamList& input, ParamList& output, ParamList& registered);
