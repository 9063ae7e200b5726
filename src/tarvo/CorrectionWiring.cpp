// The machine error corrections: the coordinate conversion applies the error compensation's
// tables, which the shell loads in its post-initialisation step.
#include "errorcomp/ErrorCorrections.h"
#include "geometry/ConversionSources.h"
#include "services/ErrorCorrection.h"
#include "tarvo/Wiring.h"

void installCorrectionLinks()
{
    setStageCorrection(&stageCorrectionService());
    setErrorCorrection(&errorCorrectionService());
}

void restoreCorrectionLinks()
{
    setErrorCorrection(nullptr);
    setStageCorrection(nullptr);
}
