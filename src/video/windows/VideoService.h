#pragma once
// The video module's answers to the modules below it.

#include "services/Video.h"

// The product's video, installed by the program's wiring.
Video& videoService();
