#pragma once
// The windows of the geometry: the drop-down pickers of the reference symbol and the system
// projection. They live above the toolkit, which the geometry library itself does not use.
//
// registerGeometryWindows is the one start-up call that registers their commands and events.

void registerGeometryWindows();
