#pragma once
// The bus names probes/windows owns: the commands it answers and the events it is the lowest to raise or hear.
// Their texts are the system's own: stored part programs, the host shell and peers use them.
// The optical edge's teach and calibration procedures.
#include "module/BusName.h"

namespace cmd {

inline constexpr CommandName kOeCrossCal{"OeCrossCal"};                        // answered by cmdOeCrossCal
inline constexpr CommandName kOeCrossCalFinish{"OeCrossCalFinish"};            // answered by crossCalFinishCommand
inline constexpr CommandName kOeCrossCalMeasureEdge{"OeCrossCalMeasureEdge"};  // answered by crossCalMeasureEdgeCommand
inline constexpr CommandName kOeDistanceCal{"OeDistanceCal"};                  // answered by cmdOeDistanceCal
inline constexpr CommandName kOeDistanceCalButton{"OeDistanceCalButton"};      // answered by distanceCalButtonCommand
inline constexpr CommandName kOeDistanceCalRepeat{"OeDistanceCalRepeat"};      // answered by distanceCalRepeatCommand
inline constexpr CommandName kOeInstall{"OeInstall"};                          // answered by cmdOeInstall
inline constexpr CommandName kOeTeach{"OeTeach"};                              // answered by cmdOeTeach
inline constexpr CommandName kOeTeachNoSetup{"OeTeachNoSetup"};                // answered by cmdOeTeachNoSetup
inline constexpr CommandName kLocateNow{"Locate Now"};                         // answered by locateNowCommand
inline constexpr CommandName kTeachProbe{"Teach Probe"};                       // answered by teachProbeCommand

}  // namespace cmd
