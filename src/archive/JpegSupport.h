#pragma once
// libjpeg as the archive uses it: an error manager that logs the library's message and jumps
// back to the call (nothing with a destructor lives between), and the compression of rows that a
// callback fills, behind an optional APP1 marker.

#include <csetjmp>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf back;
};
void jpegErrorExit(j_common_ptr info);
void jpegMessage(j_common_ptr info);
void installJpegErrors(JpegError& error, jpeg_error_mgr*& err);

// kCutShort: QUIT stopped the rows once they had begun.
enum class JpegRows { kWritten, kCancelled, kCutShort, kFailed };

struct JpegJob {
    std::FILE* file = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t quality = 75;
    const uint8_t* marker = nullptr;
    uint32_t markerLength = 0;
    // Row y as width red, green, blue triples.
    void (*fill)(uint32_t y, uint8_t* out, void* user) = nullptr;
    void* user = nullptr;
    // QUIT (code 19) after the marker and after every row stops the compression.
    bool pollQuit = false;
};
JpegRows compressJpeg(const JpegJob& job);
