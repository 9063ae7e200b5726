#pragma once
// The built-in templates' rows, generated at build time from assets/reports/templates.tsv by
// tools/templategen: 'T' a template (text: name, number: line width), 'C' a column of it (text:
// title key, number: width), 'F' a formula entry of that column (text: function, label: key or
// null).

#include <cstdint>

struct TemplateRow {
    char kind;
    const char* text;
    const char* label;
    int32_t number;
};

extern const TemplateRow kTemplateRows[];
extern const uint32_t kTemplateRowCount;
