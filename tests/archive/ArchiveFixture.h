#pragma once
// A unit with a fresh settings image and an empty USB drive folder for each test; the archive's
// globals and the folders come back as they were.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "archive/VideoArchive.h"
#include "archive/VideoArchiveImageList.h"
#include "archive/VideoArchiveImageStore.h"
#include "geometry/core/MathVideoImage.h"
#include "storage/SramApi.h"
#include "support/TestSupport.h"

class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mOldHome = env("TARVO_HOME");
        mOldUsb = env("TARVO_USB");
        setenv("TARVO_HOME", mHome.path().c_str(), 1);
        setenv("TARVO_USB", (mHome.path() + "/usb").c_str(), 1);
        ASSERT_TRUE(initializeSramApi());
        setArchiveMessageShower(recordMessage);
        messages().clear();
        messageButtons().clear();
    }
    void TearDown() override
    {
        setArchiveMessageShower(nullptr);
        messages().clear();
        messageButtons().clear();
        sramShutdown();
        setenv("TARVO_HOME", mOldHome.c_str(), 1);
        setenv("TARVO_USB", mOldUsb.c_str(), 1);
    }

    static std::vector<std::string>& messages()
    {
        static std::vector<std::string> shown;
        return shown;
    }
    // The button set of each message shown, in order.
    static std::vector<int32_t>& messageButtons()
    {
        static std::vector<int32_t> sets;
        return sets;
    }
    static void recordMessage(const char* key, int32_t buttons)
    {
        messages().push_back(key);
        messageButtons().push_back(buttons);
    }

    std::string imageFolder() const { return mHome.path() + "/usb/images"; }
    std::string imageFile(const std::string& name) const { return imageFolder() + "/" + name; }
    std::vector<uint8_t> readBytes(const std::string& name) const
    {
        std::ifstream in(imageFile(name), std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    void writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        char folder[1024];
        ASSERT_TRUE(VideoArchiveImageStore::imageFolder(folder, sizeof folder));
        std::ofstream out(imageFile(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    KeepGlobal<VideoArchive> mKeepArchive{gVideoArchive};
    KeepGlobal<VideoArchiveImageStore> mKeepStore{gVideoArchiveImageStore};
    KeepGlobal<VideoArchiveImageList> mKeepList{gVideoArchiveImageList};

private:
    static std::string env(const char* name)
    {
        const char* value = std::getenv(name);
        return value != nullptr ? value : "";
    }
    TempDir mHome;
    std::string mOldHome;
    std::string mOldUsb;
};

// A broken-down local time as archiving stores it: month 0-11, years since 1900.
inline CaptureTime archiveTime(int32_t day, int32_t month, int32_t years, int32_t hours, int32_t minutes = 0,
                               int32_t seconds = 0)
{
    CaptureTime time;
    time.seconds = seconds;
    time.minutes = minutes;
    time.hours = hours;
    time.dayOfMonth = day;
    time.month = month;
    time.yearsSince1900 = years;
    return time;
}

// Little-endian words of an item file.
inline void appendWord(std::vector<uint8_t>& out, uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        out.push_back(static_cast<uint8_t>(v >> (8 * k)));
}
