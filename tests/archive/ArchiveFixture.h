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

// Little-endian words of an item file.
inline void appendWord(std::vector<uint8_t>& out, uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        out.push_back(static_cast<uint8_t>(v >> (8 * k)));
}

// The bytes of an image file after its picture, as the unit writes one: its archive time (7 March
// 2009, 14:00), then more.
inline std::vector<uint8_t> timeAndMore(const std::vector<uint8_t>& more = {})
{
    std::vector<uint8_t> out;
    appendWord(out, 2);
    appendWord(out, 36);
    CaptureTime time;
    time.hours = 14;
    time.dayOfMonth = 7;
    time.month = 2;
    time.yearsSince1900 = 109;
    uint8_t bytes[36];
    time.toBytes(bytes);
    out.insert(out.end(), bytes, bytes + 36);
    out.insert(out.end(), more.begin(), more.end());
    return out;
}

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
        messageTexts().clear();
        messageButtons().clear();
    }
    void TearDown() override
    {
        setArchiveMessageShower(nullptr);
        messages().clear();
        messageTexts().clear();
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
    // The text of each message shown, in order.
    static std::vector<std::string>& messageTexts()
    {
        static std::vector<std::string> texts;
        return texts;
    }
    static void recordMessage(const char* key, const String& text, int32_t buttons)
    {
        messages().push_back(key);
        std::string narrow;  // the tests' texts are ASCII
        for (uint32_t i = 0; i < text.length(); ++i)
            narrow.push_back(static_cast<char>(text[i]));
        messageTexts().push_back(narrow);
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
    // An image file a listing takes: the id, a black picture (a hole of the file, so that
    // thousands of them cost the disk little) and timeAndMore(more).
    void writeImageFile(const std::string& name, uint32_t id, const std::vector<uint8_t>& more = {}) const
    {
        std::vector<uint8_t> head;
        for (uint32_t word : {1u, 4u, id, 0u, VqfImage::kPictureBytes})
            appendWord(head, word);
        writeBytes(name, head);
        const std::vector<uint8_t> tail = timeAndMore(more);
        std::fstream out(imageFile(name), std::ios::binary | std::ios::in | std::ios::out);
        out.seekp(std::streamoff(head.size() + VqfImage::kPictureBytes));
        out.write(reinterpret_cast<const char*>(tail.data()), std::streamsize(tail.size()));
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
