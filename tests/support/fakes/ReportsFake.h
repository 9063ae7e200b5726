#pragma once
// The shared fake of the reports: the printed screen pages (their sizes and the pixels a test
// asks for) with the answer the test sets, and the templates' builds counted. Installed while it
// lives.

#include "services/Reports.h"
#include "services/ScopedService.h"

#include <utility>
#include <vector>

class ReportsFake : public Reports {
public:
    struct Page {
        int32_t width, height, rowLength;
        std::vector<uint16_t> sampled;  // the pixels at sampleAt, in order
    };

    bool printScreenPage(const uint16_t* pixels, int32_t width, int32_t height, int32_t rowLength) override
    {
        Page page{width, height, rowLength, {}};
        for (const auto& [x, y] : sampleAt)
            if (pixels != nullptr && x >= 0 && x < width && y >= 0 && y < height)
                page.sampled.push_back(pixels[y * rowLength + x]);
        pages.push_back(page);
        return printAnswers;
    }
    void createReportTemplates() override { ++templateBuilds; }

    bool printAnswers = true;
    std::vector<std::pair<int32_t, int32_t>> sampleAt;  // (x, y) within a page
    std::vector<Page> pages;
    int templateBuilds = 0;

private:
    ScopedService<Reports> mInstalled{this, reports, setReports};
};
