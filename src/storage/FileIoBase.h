#pragma once
// A back end of the file front end: one byte store behind the same stream operations. The
// front end picks one by its type number when a file is opened:
//   0 the settings image (section 18 for ".prg" names, 19 for the rest)
//   1 host files on the USB drive folder
//   2 a serial placeholder that moves no bytes
//   3 a memory buffer (the caller's for reading, one result buffer for writing)
//   4 named in-memory files kept in a process-wide store
// A mode beginning with 'w' or 'a' writes; the memory and image stores treat 'a' like 'w' and
// replace the previous content at close. Failures are answered by false or a short item count.

#include <cstdint>

#include "containers/Array.h"
#include "containers/CountPtr.h"
#include "string/String.h"

using FileNameList = Array<CountPtr<String>>;

class FileIoBase {
public:
    FileIoBase() = default;
    FileIoBase(const FileIoBase&) = delete;
    FileIoBase& operator=(const FileIoBase&) = delete;
    virtual ~FileIoBase() = default;

    // buffer and length are used by the memory-buffer back end only.
    virtual bool open(const char* name, const char* mode, const void* buffer, uint32_t length) = 0;
    virtual void close() = 0;
    // Closes a written file; false when some byte did not reach the store.
    virtual bool finish()
    {
        close();
        return true;
    }
    virtual uint32_t read(void* buffer, uint32_t itemSize, uint32_t itemCount) = 0;
    virtual uint32_t write(const void* buffer, uint32_t itemSize, uint32_t itemCount) = 0;
    virtual bool remove(const char* name) = 0;
    virtual bool listFiles(const char* pattern, FileNameList& names) = 0;
    // origin 0 start, 1 current position, 2 end.
    virtual bool seek(int32_t offset, int32_t origin) { return false; }
    virtual int32_t tell() { return 0; }

    // The memory back ends publish their bytes here; after a written file is closed these are
    // the assembled bytes.
    const uint8_t* getData() const { return mData; }
    uint32_t getSize() const { return mSize; }

    static bool isWriteMode(const char* mode) { return mode[0] == 'w' || mode[0] == 'a'; }

protected:
    const uint8_t* mData = nullptr;
    uint32_t mSize = 0;
};
