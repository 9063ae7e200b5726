#pragma once
// The common part of the back ends that keep a file in memory (settings image, memory buffer,
// named in-memory files): written bytes gather in one growing block until close, and a file
// opened for reading is read from a block given at open, whole items at a time.

#include "storage/FileIoBase.h"

class FileIoBuffered : public FileIoBase {
public:
    ~FileIoBuffered() override { resetState(); }

    uint32_t read(void* buffer, uint32_t itemSize, uint32_t itemCount) override;
    uint32_t write(const void* buffer, uint32_t itemSize, uint32_t itemCount) override;
    // Only while reading: the text-line and tag readers step back over bytes they peeked at.
    bool seek(int32_t offset, int32_t origin) override;
    int32_t tell() override;

protected:
    // Drops the written bytes and an owned read block and clears the open state.
    void resetState();
    void startWriting()
    {
        mOpen = true;
        mWriting = true;
    }
    // owned: the block is released with the back end's state.
    void startReading(const uint8_t* bytes, uint32_t length, bool owned);
    // Hands the written bytes over (null when none) and forgets them.
    uint8_t* takeWritten(uint32_t& length);

    bool mOpen = false;
    bool mWriting = false;

private:
    uint8_t* mWriteBytes = nullptr;
    uint32_t mWriteLength = 0;
    uint32_t mWriteCapacity = 0;
    const uint8_t* mReadBytes = nullptr;
    uint32_t mReadLength = 0;
    uint32_t mReadCursor = 0;
    bool mOwnsRead = false;
};
