/*
 * Keeps the installed output behind a pointer that starts at a do-nothing object and returns to it
 * on null.
 */
#include "cnc/EdgePositionOutput.h"

namespace {

EdgePositionOutput gUnattachedOutput;
EdgePositionOutput* gEdgeOutput = &gUnattachedOutput;

}  // namespace

EdgePositionOutput& edgePositionOutput() { return *gEdgeOutput; }

void setEdgePositionOutput(EdgePositionOutput* output)
{
    gEdgeOutput = output != nullptr ? output : &gUnattachedOutput;
}
