/*
 * Keeps the current motion client in a global pointer that falls back to a static do-nothing
 * instance.
 */
#include "partprograms/RunMotion.h"

namespace {

RunMotion gUnattachedMotion;
RunMotion* gRunMotion = &gUnattachedMotion;

}  // namespace

RunMotion& runMotion() { return *gRunMotion; }

void setRunMotion(RunMotion* motion) { gRunMotion = motion != nullptr ? motion : &gUnattachedMotion; }
