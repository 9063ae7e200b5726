#pragma once
// The commands behind the tool bar's eight buttons and its six separators. They keep no state:
// every paint and every press works out the button's meaning from the current tab, the
// measurement and the program manager, so a face and its action always agree; the archive tab's
// buttons are the archive's (ArchiveTabButtons.h).
// The library's table binds them.

#include <cstdint>

class ParamList;

// Commands: (input, output, registered).
int32_t getTbBitmapCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t doTbActionCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t getTbStateCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t getTbState2Command(ParamList& input, ParamList& output, ParamList& registered);
int32_t getProgTbStateCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t getProgTbState2Command(ParamList& input, ParamList& output, ParamList& registered);
int32_t getArchiveTbStateCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t getArchiveTbState2Command(ParamList& input, ParamList& output, ParamList& registered);

// The reset before a level measurement starts a new part: asks first when the list holds
// features; false, with nothing changed, when the operator does not answer Yes.
bool startNewPartViaLevel();
