#pragma once
// The extra menu's CNC switches, answered by the CNC layer: the fine speed, the axis lock, part
// following and the motors (CNC on), as the CNC settings hold them and send them to the board.

#include "screens/core/ExtraMenuClient.h"

bool isCncSwitchOn(ExtraMenuClient::CncSwitch which);
void toggleCncSwitch(ExtraMenuClient::CncSwitch which);
