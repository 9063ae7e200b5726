#pragma once
// The video core as a unit switched on has it: the run's end puts it back (tarvo/ProgramEntry.cpp),
// so that a later start in the same process begins as a fresh unit does.

// The magnifications, the image and light controllers, the ring-light driver, the edge-detection
// settings, the automatic entry, the drawing, the video probe and the target playback.
void resetVideoToPowerOn();
