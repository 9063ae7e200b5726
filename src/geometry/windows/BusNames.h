#pragma once
// The bus names geometry/windows owns: the commands it answers and the events it is the lowest to raise or hear.
// Their texts are the system's own: stored part programs, the host shell and peers use them.
// The projection and reference pickers, rotate and offset.
#include "module/BusName.h"

namespace cmd {

// answered by getProjectionBitmapCommand, getProjectionBitmap
inline constexpr CommandName kGetProjectionBitmap{"Get Projection Bitmap"};
inline constexpr CommandName kGetRefBitmap{"Get Ref Bitmap"};  // answered by getRefBitmapCommand, getRefBitmap
inline constexpr CommandName kOffsetLine{"Offset Line"};       // answered by offsetLineCommand
inline constexpr CommandName kOffsetPlane{"Offset Plane"};     // answered by offsetPlaneCommand
// answered by promptForProjectionCommand, promptForProjection
inline constexpr CommandName kPromptForProjection{"Prompt For Projection"};
inline constexpr CommandName kPromptForRef{"Prompt For Ref"};   // answered by promptForRefCommand, promptForRef
inline constexpr CommandName kRotateAxis{"Rotate Axis"};        // answered by rotateAxisCommand
inline constexpr CommandName kSetProjection{"Set Projection"};  // answered by setProjectionCommand, setProjection
inline constexpr CommandName kSetRef{"Set Ref"};                // answered by setRefCommand, setRef

}  // namespace cmd

namespace evt {

// heard by onProjectionStateChangedEvent, onProjectionStateChanged
inline constexpr EventName kProjectionStateChanged{"Projection State Changed"};
inline constexpr EventName kRefStateChanged{"Ref State Changed"};  // heard by onRefStateChangedEvent, onRefStateChanged

}  // namespace evt
