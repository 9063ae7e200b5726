#pragma once
// The settings image of a ready-made machine: "tarvo --machine NAME" writes, through the settings
// objects' own setters, what a unit of the machine class needs in "sram.bin" of $TARVO_HOME (an
// image found there is kept and changed), and ends. The names: "video", "video-cnc", "probe-3d",
// "optical-edge", "manual". scripts/machine writes the unit's "tarvo.ini" and firmware files
// first: the video classes' first magnification takes its pixel size from the camera it names.

#include <cstddef>

// 0 when written; 2 for an unknown name, 1 when the image could not be read or written (said on
// the log's failure lines, which the terminal shows).
int writeMachineSettings(const char* name);

bool isMachineName(const char* name);
// The names, ", " between them, into out (cut to size).
void listMachineNames(char* out, std::size_t size);
