#include "services/Chime.h"
#include "top/Top.h"
int callerValue() { return topValue() + chime().ring(); }
