/*
 * Keeps the current motion client, which starts as, and on null returns to, a built-in do-nothing
 * object.
 */
#include "screens/core/MotionClient.h"

namespace {

MotionClient gUnattachedMotion;
MotionClient* gMotionClient = &gUnattachedMotion;

}  // namespace

MotionClient& motionClient() { return *gMotionClient; }

void setMotionClient(MotionClient* client) { gMotionClient = client != nullptr ? client : &gUnattachedMotion; }
