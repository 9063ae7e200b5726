#pragma once
// What the printed feature panel asks of the printing above the main screens: one page made of
// screen pixels, copied one to one to its top-left corner and printed. The default prints
// nothing and answers false; in the running program its first call logs
// "FeaturePrintLinks::printScreenPage not connected".

#include <cstdint>

class FeaturePrintLinks {
public:
    virtual ~FeaturePrintLinks() = default;
    // width x height pixels of rows rowLength long; true when the page was printed.
    virtual bool printScreenPage(const uint16_t* pixels, int32_t width, int32_t height, int32_t rowLength);
};

// The links in use; never null. Not owned; null puts the default back.
FeaturePrintLinks& featurePrintLinks();
void setFeaturePrintLinks(FeaturePrintLinks* links);
