#pragma once
// The windows of the geometry: the drop-down pickers of the reference symbol and the system
// projection, the rotate-axis and offset windows, and the program steps and undo actions of the
// coordinate-system operations. They live above the toolkit and the part programs, which the
// geometry library itself does not use.
//
// registerGeometryWindows is the one start-up call that registers their commands, events and
// step kinds.

void registerGeometryWindows();
