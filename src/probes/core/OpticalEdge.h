#pragma once
// What the system shares about the optical edge: its mode, the rules that decide whether it is
// active and whether an edge event counts, the ENTER and QUIT keys while a calibration runs, and
// the start-up, where the detection decides whether the optical edge is present and the current
// magnification's record programs the sensor. The calibration procedures' commands and the
// automatic circle join as they arrive.

#include "services/Video.h"

#include <cstdint>

// 0 none, 1 teach, 2 install, 3 distance calibration, 4 cross calibration.
extern int32_t gOeMode;
// The steps of the running distance and cross calibrations, which their procedures set.
extern int32_t gOeDistanceCalStep;
extern int32_t gOeCrossCalStep;

constexpr int32_t kOeEnterKey = 16;
constexpr int32_t kOeQuitKey = 19;

// Enabled, "OeProbe" 0 or 1, and no calibration running that keeps edges out (the distance
// calibration takes them in its measuring steps 7 and 8, the cross calibration always).
bool isOpticalEdgeActive();
// The same, but in the cross calibration only its steps 1 and 2 take edge events.
bool isOpticalEdgeEventAccepted();
bool isOeDistanceCalMode();
bool isOeCrossCalMode();

// Start-up step: three detections must succeed for the optical edge to count as present; present,
// the sensor is programmed and its commands and events registered (the setup procedures' join in
// startOpticalEdge). The result is the presence.
bool initializeOpticalEdge();
// The current magnification's record, through "GetCurMagOeData".
bool OeGetCurMagOeData(MagOeData& out);
// "MagChangeEvent": the sensor programmed from the new magnification's record.
bool OeMagChange();
