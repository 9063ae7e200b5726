#pragma once
// Shared by the fuzz harnesses: each defines LLVMFuzzerTestOneInput, which libFuzzer drives in the
// fuzz tree and FuzzReplay.cpp drives over the corpus and regression files in the test trees.
// A harness prepares its world once: a unit folder and a USB folder of their own, the heap.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "containers/MemoryAllocator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);
// Writes the harness's seed files, made by the program's own writers, into a folder.
void fuzzSeeds(const char* folder);

namespace fuzz {

// The unit folder, made once under the system's temporary folder (or $TARVO_HOME when set).
inline const std::string& home()
{
    static const std::string path = [] {
        createHeap();
        const char* base = std::getenv("TMPDIR");
        std::string folder =
            std::string(base != nullptr && base[0] == '/' ? base : "/tmp") + "/tarvo-fuzz-" + std::to_string(getpid());
        std::string usb = folder + "/usb";
        std::system(("mkdir -p '" + usb + "'").c_str());
        setenv("TARVO_HOME", folder.c_str(), 1);
        setenv("TARVO_USB", usb.c_str(), 1);
        // Kept apart from the folder's text, which is gone by the time exit handlers run.
        static const std::string* removal = new std::string("rm -rf '" + folder + "'");
        std::atexit([] { std::system(removal->c_str()); });
        return folder;
    }();
    return path;
}

inline bool writeFile(const std::string& path, const uint8_t* data, std::size_t size)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

}  // namespace fuzz
