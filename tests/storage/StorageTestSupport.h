#pragma once
// Shared by the settings-image tests: a unit folder of its own per test, and little-endian
// access to image bytes.

#include "containers/MemoryManager.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

inline uint32_t le32(const uint8_t* image, uint32_t offset)
{
    return uint32_t(image[offset]) | uint32_t(image[offset + 1]) << 8 | uint32_t(image[offset + 2]) << 16 |
           uint32_t(image[offset + 3]) << 24;
}

inline void setLe32(uint8_t* image, uint32_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        image[offset + i] = uint8_t(value >> (8 * i));
}

inline std::vector<uint8_t> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Points TARVO_HOME at a fresh folder for the test and puts the image base back afterwards.
class UnitFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* old = std::getenv("TARVO_HOME");
        mOldHome = old != nullptr ? old : "";
        setenv("TARVO_HOME", mHome.path().c_str(), 1);
    }
    void TearDown() override
    {
        setenv("TARVO_HOME", mOldHome.c_str(), 1);
        MemoryManager::setImageAddress(0);
    }
    std::string homeFile(const std::string& name) const { return mHome.file(name); }

    TempDir mHome;
    std::string mOldHome;
};
