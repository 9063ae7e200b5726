#include "string/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <utility>

namespace {

// Typed entries and stored texts are read the same under any process locale: a comma is never
// the decimal point here (callers turn the European radix into "." first).
TEST(NumberTextTest, ParsesDoublesIgnoringTheLocale)
{
    const std::pair<const char*, double> numbers[] = {
        {" 12.5x", 12.5}, {"-3", -3.0}, {"+2", 2.0}, {"1,5", 1.0}, {"1e3", 1000.0},
        {"abc", 0.0},     {"", 0.0},    {"-", 0.0},  {"0.1", 0.1},
    };
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = old != nullptr ? old : "C";
    for (const char* locale : {"C", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, locale) == nullptr)
            continue;
        for (const auto& [input, expected] : numbers)
            EXPECT_EQ(NumberText::parseDouble(input), expected) << input << " in " << locale;
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(NumberText::parseDouble(nullptr), 0.0);
}

}  // namespace
