#pragma once
// A record written into a heap token file and read back, as the program and part files hold it:
// the save and load round trip shared by the record tests.

#include "storage/TokenFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

using RecordBytes = std::vector<uint8_t>;

// The bytes the body writes; a body answering false fails the test.
inline RecordBytes writeRecord(const std::function<bool(TokenFile&)>& body)
{
    TokenFile file;
    EXPECT_TRUE(file.open("record", "wb", File::kHeap));
    EXPECT_TRUE(body(file));
    file.close();
    return RecordBytes(file.getData(), file.getData() + file.getSize());
}

// The body's answer on the bytes; false when they cannot be opened.
inline bool readRecord(const RecordBytes& bytes, const std::function<bool(TokenFile&)>& body)
{
    TokenFile file;
    if (!file.open("record", "rb", File::kHeap, bytes.data(), static_cast<uint32_t>(bytes.size())))
        return false;
    const bool ok = body(file);
    file.close();
    return ok;
}

// A program step (anything with save and load of a token file): saved, its answer in saved.
template <class Step>
RecordBytes saveRecord(Step& step, bool& saved)
{
    TokenFile file;
    EXPECT_TRUE(file.open("record", "wb", File::kHeap));
    saved = step.save(file);
    file.close();
    return RecordBytes(file.getData(), file.getData() + file.getSize());
}

// Saved, where a failed save fails the test.
template <class Step>
RecordBytes saveRecord(Step& step)
{
    bool saved = false;
    RecordBytes bytes = saveRecord(step, saved);
    EXPECT_TRUE(saved);
    return bytes;
}

template <class Step>
bool loadRecord(Step& step, const RecordBytes& bytes)
{
    return readRecord(bytes, [&](TokenFile& file) { return step.load(file); });
}
