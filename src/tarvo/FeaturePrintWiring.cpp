// What the printed feature panel asks of the printing: its page of screen pixels on a printer page.
#include "tarvo/Wiring.h"

#include "reports/PrinterContext.h"
#include "screens/FeaturePrintLinks.h"

namespace {

class FeaturePrint : public FeaturePrintLinks {
public:
    bool printScreenPage(const uint16_t* pixels, int32_t width, int32_t height, int32_t rowLength) override
    {
        PrinterContext page;
        page.clear(PrinterContext::kWhite);
        return page.copyScreenPixels(0, width, 0, height, rowLength, pixels) && page.print();
    }
};

FeaturePrint gFeaturePrint;

}  // namespace

void installFeaturePrintLinks() { setFeaturePrintLinks(&gFeaturePrint); }

void restoreFeaturePrintLinks() { setFeaturePrintLinks(nullptr); }
