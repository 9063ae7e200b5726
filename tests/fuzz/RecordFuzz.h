#pragma once
// The invariant of the record harnesses: a record that reads saves, what it saves reads back, and
// saving that again gives the same bytes. A break aborts, which the fuzzer and the replay report.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "storage/File.h"
#include "storage/TokenFile.h"

namespace fuzz {

using RecordBytes = std::vector<uint8_t>;
using RecordRead = bool (*)(TokenFile& file);
using RecordWrite = bool (*)(TokenFile& file);

inline bool readBytes(const uint8_t* data, std::size_t size, RecordRead read)
{
    TokenFile file;
    if (!file.open("fuzz.tok", "rb", File::kHeap, data, uint32_t(size)))
        return false;
    const bool ok = read(file);
    file.close();
    return ok;
}

inline bool writeBytes(RecordWrite write, RecordBytes& out)
{
    TokenFile file;
    if (!file.open("fuzz.tok", "wb", File::kHeap))
        return false;
    const bool ok = write(file);
    file.close();
    out.assign(file.getData(), file.getData() + file.getSize());
    return ok;
}

[[noreturn]] inline void broken(const char* what)
{
    std::fprintf(stderr, "round trip broken: %s\n", what);
    std::abort();
}

inline void checkRoundTrip(const uint8_t* data, std::size_t size, RecordRead read, RecordWrite write)
{
    if (size > TokenFile::kMaxStreamBytes || !readBytes(data, size, read))
        return;
    RecordBytes saved;
    if (!writeBytes(write, saved))
        broken("a record that reads does not save");
    if (!readBytes(saved.data(), saved.size(), read))
        broken("what was saved does not read back");
    RecordBytes again;
    if (!writeBytes(write, again) || again != saved)
        broken("what was read back saves to other bytes");
}

inline void writeRecord(const std::string& path, RecordWrite write)
{
    RecordBytes bytes;
    if (writeBytes(write, bytes))
        writeFile(path, bytes.data(), bytes.size());
}

}  // namespace fuzz
