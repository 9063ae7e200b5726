#pragma once
// The data output on port 0: the displayed position and the probe-hit position that the DRO
// shares, the sending of axis values, positions and feature data as text lines, and the handlers
// of the send events ("SendAll", "SendTwo", "SendThreePlus", "SendFourPlus", "ZeroTwo").

#include "containers/Array.h"
#include "containers/CountPtr.h"
#include "module/CommandBus.h"
#include "posvec/PosVec.h"
#include "string/String.h"

#include <cstdint>

class Feature;
class ProgramStepSend;

// What the output asks of modules above it; the defaults log once "... not connected" and answer
// as if nothing were there.
void getDisplayedPosition(double& x, double& y, double& z);
void getProbeHitPosition(PosVec& out);

void sendAxisValues(const Array<String>& names);
// The marked features' ids in list order; with none marked the current feature's id, and that
// feature is marked and the feature list repainted; with no current feature the list stays empty.
void setSendStepFeatures(ProgramStepSend& step);
// A send by hand: a send step of the names and the features (kept while a program is recorded),
// then the values.
void sendAndRecordValues(const Array<String>& names);
void sendPositionLine(const String& name);
void sendTextLine(const String& text);
void sendFeatureData(const CountPtr<Feature>& feature);
void sendMarkedFeatures();

int32_t sendTwoEvent(ParamList& arguments, ParamList& registered);
int32_t sendThreePlusEvent(ParamList& arguments, ParamList& registered);
int32_t sendFourPlusEvent(ParamList& arguments, ParamList& registered);
int32_t zeroTwoEvent(ParamList& arguments, ParamList& registered);
