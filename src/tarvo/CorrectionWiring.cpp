// The machine error corrections: the coordinate conversion applies the error compensation's
// tables, which the shell loads in its post-initialisation step; what the error compensation
// tells of its work shows on the setup page and in the title.
#include "errorcomp/CorrectionEvents.h"
#include "errorcomp/ErrorCorrections.h"
#include "geometry/core/ConversionSources.h"
#include "screens/core/MainTopLeftWindow.h"
#include "services/ErrorCorrection.h"
#include "setup/SetupWindow.h"
#include "tarvo/Wiring.h"
#include "text/TextList.h"

namespace {

// A calibration or a file save reads the page's edits first; changed tables show on the page
// again; a long file step names itself in the title until it ends.
class CorrectionsShown final : public CorrectionEvents {
public:
    void readingTables() override { SetupWindow::saveCurrentPage(); }
    void tablesChanged() override { SetupWindow::loadCurrentPage(); }
    void fileStarted(const char* key) override { pushTitleMessage(currentText(key)); }
    void fileEnded() override { clearTitleMessages(); }
};

CorrectionsShown gCorrectionsShown;

}  // namespace

void installCorrectionLinks()
{
    setStageCorrection(&stageCorrectionService());
    setErrorCorrection(&errorCorrectionService());
    setCorrectionEvents(&gCorrectionsShown);
}

void restoreCorrectionLinks()
{
    setCorrectionEvents(nullptr);
    setErrorCorrection(nullptr);
    setStageCorrection(nullptr);
}
