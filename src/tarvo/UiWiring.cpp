// What the devices ask of the toolkit above them: the paint scheduler's display switch and the
// message box.
#include "tarvo/Wiring.h"

#include "ui/ToolkitService.h"

void installUiLinks() { setToolkit(&toolkitService()); }

void restoreUiLinks() { setToolkit(nullptr); }
