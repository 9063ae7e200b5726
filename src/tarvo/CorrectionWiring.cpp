// The machine error corrections: the coordinate conversion reaches the error compensation's
// tables, which the shell loads in its post-initialisation step.
#include "errorcomp/ErrorCorrections.h"
#include "services/ErrorCorrection.h"
#include "tarvo/Wiring.h"

void installCorrectionLinks() { setErrorCorrection(&errorCorrectionService()); }

void restoreCorrectionLinks() { setErrorCorrection(nullptr); }
