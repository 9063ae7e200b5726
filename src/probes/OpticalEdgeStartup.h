#pragma once
// The optical edge at start-up and on a magnification change: the detection decides whether the
// optical edge is present, and the current magnification's record programs the sensor. The
// calibration procedures' commands join the registrations as they arrive.

#include "geometry/CameraLinks.h"

#include <cstdint>

// 0 none, 1 teach, 2 install, 3 distance calibration, 4 cross calibration.
extern int32_t gOeMode;

// Start-up step: three detections must succeed for the optical edge to count as present; present,
// the sensor is programmed and the commands and events registered. The result is the presence.
bool initializeOpticalEdge();
// The current magnification's record, through "GetCurMagOeData".
bool OeGetCurMagOeData(MagOeData& out);
// "MagChangeEvent": the sensor programmed from the new magnification's record.
bool OeMagChange();
