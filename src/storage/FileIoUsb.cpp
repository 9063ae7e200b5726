/*
 * Passes the stream operations on to C run-time files after the platform layer has turned a bare
 * name into a path on the drive folder. One object holds at most one FILE, and each open closes
 * the one before. A writer that must know whether its data arrived calls finish, because close
 * discards the result. Listings are built through a callback that inserts each name in order.
 */
#include "storage/FileIoUsb.h"

#include "module/OtLog.h"
#include "platform/hostfiles/HostFiles.h"

namespace {

constexpr std::size_t kMaxPath = 1024;

// Travels through the listing's untyped user pointer, so it must outlive the listFolder call.
struct ListTarget {
    FileNameList* names;
    uint32_t first;  // Entries already held before the listing stay where they are.
    bool failed;
};

void addSorted(const char* name, void* user)
{
    ListTarget& target = *static_cast<ListTarget*>(user);
    String* text = new String(name);
    CountPtr<String> held(text);
    if (text == nullptr || !held.isValid()) {
        if (!held.isValid())
            delete text;
        target.failed = true;
        return;
    }
    FileNameList& names = *target.names;
    uint32_t at = names.count();
    CountPtr<String> other;
    // Walks back from the end past greater names, so with "a" and "c" listed a new "b" lands
    // between them; equal names keep their order of arrival.
    while (at > target.first && names.get(at - 1, other) && *other > *text)
        --at;
    if (!names.insert(at, held))
        target.failed = true;
}

}  // namespace

bool FileIoUsb::completeName(const char* name, char* out, std::size_t size)
{
    return platform::usbFilePath(name, out, size);
}

bool FileIoUsb::open(const char* name, const char* mode, const void* buffer, uint32_t length)
{
    close();
    char path[kMaxPath];
    if (mode == nullptr || !completeName(name, path, sizeof path))
        return false;
    bool notRegular = false;
    mFile = platform::openRegularFile(path, mode, &notRegular);
    // Told apart from an ordinary failed open so that the log gives the reason.
    if (notRegular)
        gOtLog << name << " is not a regular file, refused" << '\n';
    return mFile != nullptr;
}

void FileIoUsb::close()
{
    if (mFile != nullptr) {
        std::fclose(mFile);
        mFile = nullptr;
    }
}

bool FileIoUsb::finish()
{
    if (mFile == nullptr)
        return false;
    // The error flag must be read before fclose, which ends the stream's life. It also catches a
    // write that failed earlier, even if the flush now succeeds.
    bool ok = std::fflush(mFile) == 0 && std::ferror(mFile) == 0;
    // fclose stands first so that it runs even when ok is already false; otherwise the file would
    // stay open.
    ok = std::fclose(mFile) == 0 && ok;
    mFile = nullptr;
    return ok;
}

uint32_t FileIoUsb::read(void* buffer, uint32_t itemSize, uint32_t itemCount)
{
    if (mFile == nullptr || buffer == nullptr || itemSize == 0)
        return 0;
    return uint32_t(std::fread(buffer, itemSize, itemCount, mFile));
}

uint32_t FileIoUsb::write(const void* buffer, uint32_t itemSize, uint32_t itemCount)
{
    if (mFile == nullptr || buffer == nullptr || itemSize == 0)
        return 0;
    return uint32_t(std::fwrite(buffer, itemSize, itemCount, mFile));
}

bool FileIoUsb::seek(int32_t offset, int32_t origin)
{
    // The C library does not fix the values of the SEEK constants, so the origin numbers are
    // mapped through a table.
    static const int kOrigins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    if (mFile == nullptr || origin < 0 || origin > 2)
        return false;
    return std::fseek(mFile, offset, kOrigins[origin]) == 0;
}

int32_t FileIoUsb::tell()
{
    if (mFile == nullptr)
        return 0;
    long position = std::ftell(mFile);
    // A failed ftell and a position beyond 32 bits both read as 0, the same as the start of the
    // file.
    return position < 0 || position > INT32_MAX ? 0 : int32_t(position);
}

bool FileIoUsb::listFiles(const char* pattern, FileNameList& names)
{
    char folder[kMaxPath];
    if (pattern == nullptr || !platform::usbFolder(folder, sizeof folder))
        return false;
    ListTarget target{&names, names.count(), false};
    return platform::listFolder(folder, pattern, addSorted, &target);
}
