#pragma once
// The reports and their printed page, as the modules below them use them: the printed feature
// panel's page of screen pixels and the built-in report templates of the start-up. The reports
// module answers; until the program installs it the defaults print nothing, make no templates
// and log once "Reports::<function> not connected".

#include <cstdint>

class Reports {
public:
    virtual ~Reports() = default;

    // width x height screen pixels of rows rowLength long, copied one to one to the top-left
    // corner of a printer page, which is printed; false when nothing was printed.
    virtual bool printScreenPage(const uint16_t* pixels, int32_t width, int32_t height, int32_t rowLength);
    // The built-in report templates, made once after "Start Tarvo Event".
    virtual void createReportTemplates();
};

// The reports in use; never null. The object is not owned; null puts the defaults back.
Reports& reports();
void setReports(Reports* reports);
