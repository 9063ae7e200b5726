#pragma once
// Host files. The host file system stands in for the unit's USB drive: bare names are completed
// with the drive folder ($TARVO_USB, or "usb" in the unit's folder). A name with a folder of its
// own ('/', '\' or "..") is refused, so outside names cannot reach other places.

#include <cstdio>

#include "storage/FileIoBase.h"

class FileIoUsb : public FileIoBase {
public:
    ~FileIoUsb() override { close(); }

    // The mode goes to the C run-time unchanged.
    bool open(const char* name, const char* mode, const void* buffer, uint32_t length) override;
    void close() override;
    bool finish() override;
    uint32_t read(void* buffer, uint32_t itemSize, uint32_t itemCount) override;
    uint32_t write(const void* buffer, uint32_t itemSize, uint32_t itemCount) override;
    // Host files go with fileRemove.
    bool remove(const char* name) override { return false; }
    // Appends the name of every entry of the drive folder matching the pattern ("*.prg"),
    // folders included, sorted by name.
    bool listFiles(const char* pattern, FileNameList& names) override;
    bool seek(int32_t offset, int32_t origin) override;
    int32_t tell() override;

    // The full host path of a bare name; false (out empty) when the name is refused.
    static bool completeName(const char* name, char* out, std::size_t size);

private:
    std::FILE* mFile = nullptr;
};
