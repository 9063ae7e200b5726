#pragma once
// The commands behind the program list pane's buttons and the drawing of its store buttons, the handler of a USB drive coming or
// going, the debug window's two commands, the position display toggle, the whole-screen repaint
// and the two events of the foot switch and programmable keys (a circle measurement, send all).
// The library's table binds them.

#include <cstdint>

class ParamList;

// Commands: (input, output, registered).
int32_t getProgramInfoCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t selectProgramCommand(ParamList& input, ParamList& output, ParamList& registered);
// Buttons 6 and 7 of the program view (short id, pointer to the rectangle); answers 1.
int32_t progDrawTabButtonCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t clearDebugWindowCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t isDebugEnabledCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t togglePositionDisplayModeCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t repaintAllCommand(ParamList& input, ParamList& output, ParamList& registered);

// Events: (arguments, registered) -> 0.
int32_t usbDriveInstalledEvent(ParamList& arguments, ParamList& registered);
int32_t measureCircleEvent(ParamList& arguments, ParamList& registered);
int32_t sendAllEvent(ParamList& arguments, ParamList& registered);
