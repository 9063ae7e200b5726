#pragma once
// Inside the printer kit: the document files and the pages drawn into them.

#include "platform/printkit/PrintKit.h"

#include <cstdint>

namespace apdk {

// Pixels of a page: the printable area at 300 dots per inch.
constexpr int32_t kPageDotsX = 2400;
constexpr int32_t kPageDotsY = 3300;

class PageOutput {
public:
    // A page of the open document, or of a document of its own when none is open; null when the
    // folder or the files cannot be made (the reason is logged).
    static PageOutput* start(SystemServices* services);
    ~PageOutput();  // Ends the page (and its own document).
    PageOutput(const PageOutput&) = delete;
    PageOutput& operator=(const PageOutput&) = delete;

    bool text(const char* text, int32_t length, int32_t points, int32_t x, int32_t y);
    // Row y of the page, width dots of 3 bytes from the left; null leaves it blank.
    bool rasterRow(int32_t y, const uint8_t* rgb, int32_t width);
    int32_t nextRow() const { return mNextRow; }
    void setNextRow(int32_t row) { mNextRow = row; }

private:
    PageOutput() = default;
    struct Impl;
    Impl* mImpl = nullptr;
    int32_t mNextRow = 0;
};

bool fontAvailable();
void kitLog(const char* a, const char* b = "", const char* c = "");

}  // namespace apdk
