#include "top/Top.h"
#include "base/Base.h"
int topSum() { return topValue() + baseValue(); }
