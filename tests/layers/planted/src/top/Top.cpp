#include "base/Base.h"
#include "top/Top.h"
int topSum() { return topValue() + baseValue(); }
