#pragma once
// BMP pictures: a reader that trusts no header field (each is checked against the others and
// against the file's length before a byte of pixels is read) and a writer of plain 24-bit
// files. Every field is read and written as explicit little-endian bytes.
//
// Read: 1, 4 and 8 bits with a colour table, 16 bits (5-5-5, or bit fields), 24 bits, and
// 32 bits (plain or bit fields); rows bottom-up or top-down; no compressed forms.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct BmpImage {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, rows top-down
};

// Far above anything the program draws (the bezel, the demonstration stage, camera frames), far
// below what would exhaust the heap.
constexpr int kBmpMaxSide = 4096;
constexpr long kBmpMaxPixels = 2048L * 2048L;

// False with the reason when the data is not a picture we read, or memory for it ran out; out is
// then untouched.
bool decodeBmp(const uint8_t* data, std::size_t size, BmpImage& out, std::string* why = nullptr);
bool readBmpFile(const char* path, BmpImage& out, std::string* why = nullptr);

// A 24-bit bottom-up file of 0x00RRGGBB pixels given top-down.
std::vector<uint8_t> encodeBmp24(const uint32_t* pixels, int width, int height);
bool writeBmpFile(const char* path, const uint32_t* pixels, int width, int height);
