/*
 * Keeps written bytes alive past the close by moving the block into a process-wide holder and
 * publishing it through mData and mSize. A heap file stops there, while a named file is also
 * copied into the store, where a later open by the same name finds it. Reading uses the existing
 * bytes in place, without a copy. The holders are plain globals without a lock, so closes of
 * written files must not overlap between threads.
 */
#include "storage/FileIoMemory.h"

#include <cstring>

namespace {

// A single process-wide result block, released when replaced and at exit.
struct ResultBuffer {
    ~ResultBuffer() { delete[] mBytes; }
    void replace(uint8_t* bytes)
    {
        delete[] mBytes;
        mBytes = bytes;
    }
    uint8_t* mBytes = nullptr;
};

ResultBuffer gHeapResult;
ResultBuffer gProgResult;

char* copyName(const char* name)
{
    std::size_t n = std::strlen(name);
    char* copy = new char[n + 1];
    if (copy != nullptr)
        std::memcpy(copy, name, n + 1);
    return copy;
}

}  // namespace

bool FileIoHeap::open(const char* name, const char* mode, const void* buffer, uint32_t length)
{
    resetState();
    // Cleared here and not in resetState, so that a closed file still shows its bytes until the
    // next open.
    mData = nullptr;
    mSize = 0;
    if (name == nullptr || mode == nullptr)
        return false;
    if (isWriteMode(mode)) {
        startWriting();
        return true;
    }
    mData = static_cast<const uint8_t*>(buffer);
    mSize = buffer != nullptr ? length : 0;
    startReading(mData, mSize, false);
    return true;
}

void FileIoHeap::close()
{
    if (mOpen && mWriting) {
        uint32_t length = 0;
        uint8_t* bytes = takeWritten(length);
        // A file closed with no bytes leaves the previous result block in place and its own mData
        // null.
        if (bytes != nullptr && length > 0) {
            gHeapResult.replace(bytes);
            mData = bytes;
            mSize = length;
        } else {
            delete[] bytes;
        }
    }
    resetState();
}

VmFileStore& FileIoProg::store()
{
    static VmFileStore files;
    return files;
}

bool FileIoProg::removeFromStore(const char* name)
{
    VmFileStore& files = store();
    for (VmFileStore::Node* p = files.firstPos(); p != nullptr; p = files.nextPos(p)) {
        if (std::strcmp(p->mData->mName, name) == 0) {
            // The search has to end here, as p is no longer part of the list once it is removed.
            files.removeNode(p);
            return true;
        }
    }
    return false;
}

bool FileIoProg::open(const char* name, const char* mode, const void* buffer, uint32_t length)
{
    resetState();
    delete[] mName;
    mName = nullptr;
    mReading = nullptr;
    mData = nullptr;
    mSize = 0;
    if (name == nullptr || mode == nullptr)
        return false;
    if (isWriteMode(mode)) {
        // The old entry leaves the store at open, so the name is not found again until written
        // bytes are stored at a close.
        removeFromStore(name);
        mName = copyName(name);
        if (mName == nullptr)
            return false;
        startWriting();
        return true;
    }
    VmFileStore& files = store();
    for (VmFileStore::Node* p = files.firstPos(); p != nullptr; p = files.nextPos(p)) {
        if (std::strcmp(p->mData->mName, name) == 0) {
            // Holding the entry also keeps mData good after close, until the next open clears
            // mReading.
            mReading = p->mData;
            mData = mReading->mData;
            mSize = mReading->mSize;
            startReading(mData, mSize, false);
            return true;
        }
    }
    return false;
}

void FileIoProg::close()
{
    if (mOpen && mWriting && mName != nullptr) {
        uint32_t length = 0;
        uint8_t* bytes = takeWritten(length);
        if (bytes != nullptr && length > 0) {
            // One write ends in two blocks: the holder owns the published one and the store entry
            // owns a copy. Removing the entry therefore leaves the published bytes alone, and the
            // next close leaves the entry alone.
            gProgResult.replace(bytes);
            mData = bytes;
            mSize = length;
            char* name = copyName(mName);
            uint8_t* copy = new uint8_t[length];
            VmFileInfo* info = nullptr;
            if (name != nullptr && copy != nullptr) {
                std::memcpy(copy, bytes, length);
                info = new VmFileInfo(name, copy, length);
            }
            if (info == nullptr) {
                delete[] name;
                delete[] copy;
            } else {
                // If held could not take info, it is deleted here, which also releases the name
                // and the copy it owns.
                CountPtr<VmFileInfo> held(info);
                if (!held.isValid())
                    delete info;
                else
                    store().append(held);
            }
        } else {
            delete[] bytes;
        }
    }
    resetState();
    delete[] mName;
    mName = nullptr;
}

bool FileIoProg::remove(const char* name) { return name != nullptr && removeFromStore(name); }
