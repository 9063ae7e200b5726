#pragma once
// The two back ends that keep files in the program's memory.
//
// FileIoHeap reads a caller's buffer, or gathers written bytes into the one heap result buffer
// shared by all heap files: it stays valid until the next heap file is closed after writing, and
// callers never release it. FileIoProg keeps named files in a process-wide store (a part program
// is assembled there before it is copied to a host file, and loaded from there after being copied
// in); its written bytes also pass through a single result buffer of their own.

#include "containers/DeQueue.h"
#include "storage/FileIoBuffered.h"

class FileIoHeap : public FileIoBuffered {
public:
    bool open(const char* name, const char* mode, const void* buffer, uint32_t length) override;
    void close() override;
    bool remove(const char* name) override { return false; }
    bool listFiles(const char* pattern, FileNameList& names) override { return false; }
};

// One named in-memory file; it owns copies of its name and bytes.
struct VmFileInfo {
    VmFileInfo(char* name, uint8_t* data, uint32_t size) : mName(name), mData(data), mSize(size) {}
    VmFileInfo(const VmFileInfo&) = delete;
    VmFileInfo& operator=(const VmFileInfo&) = delete;
    ~VmFileInfo()
    {
        delete[] mName;
        delete[] mData;
    }
    bool operator==(const VmFileInfo& other) const { return this == &other; }

    char* mName;
    uint8_t* mData;
    uint32_t mSize;
};

using VmFileStore = DeQueue<CountPtr<VmFileInfo>>;

class FileIoProg : public FileIoBuffered {
public:
    ~FileIoProg() override { delete[] mName; }

    bool open(const char* name, const char* mode, const void* buffer, uint32_t length) override;
    void close() override;
    bool remove(const char* name) override;
    bool listFiles(const char* pattern, FileNameList& names) override { return false; }

    // The store lives for the whole run.
    static VmFileStore& store();
    static bool removeFromStore(const char* name);

private:
    char* mName = nullptr;
    // Held while reading, so a file replaced meanwhile stays readable to the end.
    CountPtr<VmFileInfo> mReading;
};
