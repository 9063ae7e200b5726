#pragma once
// The report values that the image viewer's feature-data mode offers (ReportChoices.cpp).

#include <cstdint>

struct ReportChoice {
    int32_t tab;
    const char* formula;
    const char* captionKey;
};

extern const ReportChoice kReportChoices[];
extern const uint32_t kReportChoiceCount;
