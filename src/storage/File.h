#pragma once
// The file front end. Every file of the unit (part programs, reports, correction tables, the
// settings copy) is read and written through a File, which owns one back end chosen by a type
// number at open (see FileIoBase.h): 0 settings image, 1 host files, 2 serial placeholder,
// 3 memory buffer, 4 named in-memory files. Any other number gives no back end, and everything
// then fails.
//
// A String on disk is N (characters + 1) as u32 little-endian, then N UTF-16 code units
// little-endian, the last one 0.

#include <cstdint>

#include "storage/FileIoBase.h"

class File {
public:
    enum Type : int32_t { kSram = 0, kUsb = 1, kSerial = 2, kHeap = 3, kProg = 4 };

    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    virtual ~File();

    // Replaces the current back end by a new one of the type and opens it. buffer and length are
    // the bytes to read for the memory-buffer type.
    bool open(const char* name, const char* mode, int32_t type, const void* buffer = nullptr, uint32_t length = 0);
    void close();
    // Closes a written file; false when the file is not open or some byte did not reach the store.
    bool finish();
    uint32_t read(void* buffer, uint32_t itemSize, uint32_t itemCount);
    uint32_t write(const void* buffer, uint32_t itemSize, uint32_t itemCount);

    // One text line without its line end, always terminated. CR, LF and any run of them end a
    // line; the end of the file gives an empty line. A line longer than size - 1 bytes goes on in
    // the next call. Needs a back end that can step back one byte.
    bool readLine(char* buffer, uint32_t size);
    // True when the file's last line has its end: the file ends with LF, or with CR in a file whose
    // first line ends with CR alone. A file cut inside its last line, or between its CR and LF,
    // does not. The read goes back to the start.
    bool lastLineEnded();
    bool readString(String& text);
    bool writeString(const String& text);

    const uint8_t* getData() const { return mBackEnd != nullptr ? mBackEnd->getData() : nullptr; }
    uint32_t getSize() const { return mBackEnd != nullptr ? mBackEnd->getSize() : 0; }
    FileIoBase* backEnd() const { return mBackEnd; }

    static bool remove(const char* name, int32_t type);
    static bool listFiles(const char* pattern, FileNameList& names, int32_t type);
    // A new back end of the type, or null for an unknown type.
    static FileIoBase* createBackEnd(int32_t type);

    // A String longer than this is taken for damage, not read.
    static constexpr uint32_t kMaxStringChars = 1u << 20;

private:
    FileIoBase* mBackEnd = nullptr;
};

// Host files by their full names, used unchanged.
uint32_t fileSize(const char* name);
bool fileRemove(const char* name);
// complete: the name is a bare name on the USB drive folder, as for the host-file back end.
bool fileExists(const char* name, bool complete);
// A bare name on the USB drive folder: the whole content through a temporary file renamed into
// place, so that a cut-short save leaves the previous file; and its removal. Each save first
// removes the temporaries that saves cut short left in the drive folder.
bool writeUsbFile(const char* name, const void* data, uint32_t size);
// Removes the temporaries of cut-short saves in the drive folder ("<name>.tmp<pid>" that no live
// write holds); the start-up and every save call it. Answers how many went.
int removeStaleDriveSaves();
bool removeUsbFile(const char* name);
