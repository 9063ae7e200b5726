#pragma once
// The handlers of the paint events, which paint the desktop through a fresh screen context
// during the main loop's event dispatch:
// - "Paint" (priority 255): the whole desktop, the screen cleared first unless a modal state is
//   open (the modal window is then drawn over what is there);
// - "Paint If Necessary" (192): the dirty controls only;
// - "Paint DRO Update" (192): the dirty controls in paint mode 1, the live positions;
// - "PaintModalWindow" (192): the whole desktop without clearing, while a modal state is open.
// None allows multiple entries, so a paint already waiting is not queued twice. Until the first
// "Paint" has run, the partial paints draw nothing.

#include "module/ParamList.h"

#include <cstdint>

extern bool gScreenPainted;

constexpr uint16_t kPaintBackground = 0x5995;

int32_t paintEventHandler(ParamList& arguments, ParamList& registered);
int32_t paintIfNecessaryEventHandler(ParamList& arguments, ParamList& registered);
int32_t paintDroUpdateEventHandler(ParamList& arguments, ParamList& registered);
int32_t paintModalWindowEventHandler(ParamList& arguments, ParamList& registered);

// Registers the four events with their handlers; the ids go to ids[0..3] when given.
void registerPaintEvents(uint32_t* ids = nullptr);
