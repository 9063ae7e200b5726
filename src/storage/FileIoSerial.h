/*
 * Accepts opens, reads and writes with no device behind them. The open derives the allowed
 * directions from the mode, and read and write check only those flags and their arguments.
 */
#pragma once
// Stands where a serial device would be opened as a file. It answers as if bytes moved but
// moves none.

#include "storage/FileIoBase.h"

class FileIoSerial : public FileIoBase {
public:
    bool open(const char* name, const char* mode, const void* buffer, uint32_t length) override
    {
        close();
        if (name == nullptr || mode == nullptr)
            return false;
        // "r+" and "w+" open both ways, while plain "r" only reads and plain "w" only writes.
        bool plus = mode[0] != '\0' && mode[1] == '+';
        mOpen = true;
        mWritable = isWriteMode(mode) || plus;
        mReadable = mode[0] == 'r' || plus;
        return true;
    }
    void close() override { mOpen = mWritable = mReadable = false; }
    uint32_t read(void* buffer, uint32_t itemSize, uint32_t itemCount) override
    {
        // One item is reported however many were asked for, and the buffer keeps its old content.
        return mOpen && mReadable && buffer != nullptr && itemSize != 0 && itemCount != 0 ? 1 : 0;
    }
    uint32_t write(const void* buffer, uint32_t itemSize, uint32_t itemCount) override
    {
        return mOpen && mWritable && buffer != nullptr && itemSize != 0 && itemCount != 0 ? 1 : 0;
    }
    bool remove(const char* name) override { return false; }
    bool listFiles(const char* pattern, FileNameList& names) override { return false; }

private:
    bool mOpen = false;
    bool mWritable = false;
    bool mReadable = false;
};
