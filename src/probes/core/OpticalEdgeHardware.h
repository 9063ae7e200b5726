#pragma once
// The thin layer over the CNC board that drives the optical-edge sensor: its two pots (1 the
// screen channel, 0 the reference channel), four DACs (0 dark level, 1 screen gain, 2 run/live
// level, 3 reference gain) and the comparator's input selector. It detects the sensor, programs it
// from a magnification's record and measures thresholds by bisection; the teach and calibration
// procedures are built from these primitives.
//
// The OE-hardware flag is set once by a detection that found the sensor on a PCI CNC board. While
// it is clear every primitive that would touch the sensor does nothing and gives a neutral value,
// so the procedures also run without the sensor. Waits use the devices' host clock.

#include "services/Video.h"

#include <cstdint>

// DAC values of the searches: saturated at or above kOeSaturated, too weak below kOeWeak, the
// reference out of range at or above kOeRefOutOfRange; kOeSearchHold is held while a pot is searched.
constexpr int32_t kOeSaturated = 3968;
constexpr int32_t kOeWeak = 128;
constexpr int32_t kOeRefOutOfRange = 4090;
constexpr int32_t kOeSearchHold = 4000;

extern bool gOeHardware;
// The record the teach and calibration procedures measure into.
extern MagOeData gOeTeachData;

// The distance calibration's values.
struct OeDistCal {
    int32_t mLightMax = 0;
    int32_t mDarkMin = 0;
    int32_t mTotalRefGain = 0;
    int32_t mLastRef = 0;
    int32_t mNewRef = 0;
    double mMeasuredSize = 0.0;
    double mStandardSize = 0.0;
    double mLastMeasuredSize = 0.0;
};
extern OeDistCal gOeDistCal;

int32_t SetEdgePot(int32_t value, int32_t pot);
int32_t SetDACOutput(int32_t channel, int32_t value);
int32_t SetEdgeSelector(int32_t value);
void OeDelayMicroseconds(uint32_t microseconds);
bool OeIsDark();
// True once OeIsDark equals the state, false after 34 ms without.
bool OeWaitForState(bool state);
int32_t OeFindDacThreshold(int32_t channel, bool state);
int32_t OeFindPot(int32_t pot, bool state);
// Kind 1 measures on DAC 0, kind 2 on DAC 1, kind 3 on DAC 3.
int32_t OeMeasureThreshold(int32_t kind, bool state);
int32_t OeMeasureThresholds(int32_t kind, bool state, int32_t& first, int32_t& second);
void OeEnableInput();
void OE_Initialize(const MagOeData& data);
bool OeDetectBoard();
// The stage position in mm on each axis from the board's counts; false, out untouched, without a
// board or a reading.
bool OeReadStagePosition(double out[4]);

void TeachInsideDark(MagOeData& data);
void TeachInsideLight1(MagOeData& data, bool& twoStage);
void TeachInsideLight2(MagOeData& data);
void OeReadLiveSettings(MagOeData& data);

void DistCalGetLightMax();
void DistCalGetDarkMin(const MagOeData& data);
void DistCalApplyRef(MagOeData& data);
void DistCalCalculate(MagOeData& data, double measuredSize);
// True when the measured size is close enough to the standard.
bool DistCalIterate(MagOeData& data, double measuredSize);
void DistCalDump(const MagOeData& data);
