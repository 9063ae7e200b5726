#pragma once
// The toolkit's answers to the devices below it: the paint scheduler's display switch and the
// message box. The start-up wiring installs it.

#include "services/Toolkit.h"

Toolkit& toolkitService();
