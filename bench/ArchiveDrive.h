#pragma once
// A unit folder of its own for the archive's benchmarks, its drive's image folder at hand, and item
// files written as archiving writes them: the id, a picture that is all a hole of the file and, where
// asked, the archive time.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "archive/VideoArchiveImageStore.h"
#include "archive/VqfImage.h"
#include "storage/SramApi.h"

struct ArchiveDrive {
    std::string home;
    std::string images;

    explicit ArchiveDrive(const char* name)
    {
        std::string pattern = std::string("/tmp/tarvo-") + name + "-XXXXXX";
        home = mkdtemp(pattern.data()) != nullptr ? pattern : "/tmp";
        setenv("TARVO_HOME", home.c_str(), 1);
        setenv("TARVO_USB", (home + "/usb").c_str(), 1);
        initializeSramApi();
        char path[1024];
        VideoArchiveImageStore::imageFolder(path, sizeof path);
        images = path;
    }
    ~ArchiveDrive()
    {
        sramShutdown();
        std::system(("rm -rf '" + home + "'").c_str());
    }
    ArchiveDrive(const ArchiveDrive&) = delete;
    ArchiveDrive& operator=(const ArchiveDrive&) = delete;

    std::string path(int32_t id) const { return images + "/" + std::to_string(id) + ".vqf"; }

    void write(int32_t id, bool timed) const
    {
        const std::string file = path(id);
        std::FILE* f = std::fopen(file.c_str(), "wb");
        if (f == nullptr)
            return;
        const uint32_t head[5] = {1, 4, static_cast<uint32_t>(id), 0, VqfImage::kPictureBytes};
        std::fwrite(head, sizeof head, 1, f);
        if (timed) {
            std::fseek(f, VqfImage::kPictureBytes, SEEK_CUR);
            const int32_t time[11] = {2, 36, 9, 5, 14, 7, 2, 109, 6, 65, 0};
            std::fwrite(time, sizeof time, 1, f);
        }
        std::fclose(f);
        if (!timed)
            truncate(file.c_str(), sizeof head + VqfImage::kPictureBytes);
    }
};
