#include "cnc/AutoHome.h"

AutoHome gAutoHome;

void AutoHome::handleInConZoneMessage(int32_t) {}
