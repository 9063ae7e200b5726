/*
 * Passes file calls to one back end object chosen by a type number, and builds text lines and
 * length-prefixed strings on top of its read, write and seek. open() has to come first: until then
 * there is no back end, and calls answer 0 or false. The static remove and listFiles use a back
 * end of their own for one call and leave an open File alone. The free functions at the end skip
 * the back ends and work on host files; the USB ones first turn a bare name into a path in the
 * drive folder.
 */
#include "storage/File.h"

#include <cstdio>
#include <cstring>

#include "platform/atomicwrite/AtomicWrite.h"
#include "platform/hostfiles/HostFiles.h"
#include "storage/FileIoMemory.h"
#include "storage/FileIoSerial.h"
#include "storage/FileIoSram.h"
#include "storage/FileIoUsb.h"

File::~File() { delete mBackEnd; }

// The caller owns the result: open() keeps it in mBackEnd for the destructor, while remove() and
// listFiles() delete it themselves.
FileIoBase* File::createBackEnd(int32_t type)
{
    switch (type) {
    case kSram:
        return new FileIoSram;
    case kUsb:
        return new FileIoUsb;
    case kSerial:
        return new FileIoSerial;
    case kHeap:
        return new FileIoHeap;
    case kProg:
        return new FileIoProg;
    default:
        return nullptr;
    }
}

bool File::open(const char* name, const char* mode, int32_t type, const void* buffer, uint32_t length)
{
    // The old back end goes even if the new open fails. An unknown type leaves mBackEnd null; a
    // known type whose open fails leaves the new, unopened back end in place.
    delete mBackEnd;
    mBackEnd = createBackEnd(type);
    return mBackEnd != nullptr && mBackEnd->open(name, mode, buffer, length);
}

// Keeps the back end object, so getData() and getSize() still ask it after the close.
void File::close()
{
    if (mBackEnd != nullptr)
        mBackEnd->close();
}

bool File::finish() { return mBackEnd != nullptr && mBackEnd->finish(); }

uint32_t File::read(void* buffer, uint32_t itemSize, uint32_t itemCount)
{
    return mBackEnd != nullptr ? mBackEnd->read(buffer, itemSize, itemCount) : 0;
}

uint32_t File::write(const void* buffer, uint32_t itemSize, uint32_t itemCount)
{
    return mBackEnd != nullptr ? mBackEnd->write(buffer, itemSize, itemCount) : 0;
}

// Reads byte by byte up to a line end, then eats the whole run of CR and LF after it. "A\r\n\r\nB"
// therefore gives "A" and then "B", with no empty line between.
bool File::readLine(char* buffer, uint32_t size)
{
    if (mBackEnd == nullptr || buffer == nullptr || size == 0)
        return false;
    uint32_t used = 0;
    char c = 0;
    // Keeps one byte free for the terminator: with size 5 at most 4 characters are stored.
    while (used + 1 < size) {
        if (mBackEnd->read(&c, 1, 1) != 1 || c == '\n' || c == '\r' || c == '\0')
            break;
        buffer[used++] = c;
    }
    buffer[used] = '\0';
    // Swallow the rest of the line end, and step back over the first byte of the next line.
    for (;;) {
        if (mBackEnd->read(&c, 1, 1) != 1 || c == '\0')
            break;
        if (c != '\n' && c != '\r') {
            // This byte belongs to the next line, or to the rest of a line longer than the buffer,
            // so it must be read again by the next call.
            mBackEnd->seek(-1, 1);
            break;
        }
    }
    return true;
}

bool File::lastLineEnded()
{
    if (mBackEnd == nullptr || !mBackEnd->seek(0, 0))
        return false;
    // The first line's end: CR alone only when no LF follows it.
    bool crAlone = false;
    char c = 0;
    while (mBackEnd->read(&c, 1, 1) == 1)
        if (c == '\n' || c == '\r') {
            // The inner read reuses c for the byte after the CR. "A\rB" sets crAlone; "A\r\nB"
            // does not, so a final CR in such a file counts as a line end cut in half.
            crAlone = c == '\r' && !(mBackEnd->read(&c, 1, 1) == 1 && c == '\n');
            break;
        }
    char last = 0;
    // An empty file has no last byte to read, so it answers false.
    const bool ended =
        mBackEnd->seek(-1, 2) && mBackEnd->read(&last, 1, 1) == 1 && (last == '\n' || (last == '\r' && crAlone));
    mBackEnd->seek(0, 0);
    return ended;
}

// text is changed only once all its units have been read; a short or damaged record leaves it as
// it was.
bool File::readString(String& text)
{
    uint8_t head[4];
    if (read(head, 4, 1) != 1)
        return false;
    // Put together by shifts, so the result does not depend on the host's byte order: 3, 0, 0, 0
    // gives 3, the count for "AB" and its end.
    uint32_t count = uint32_t(head[0]) | uint32_t(head[1]) << 8 | uint32_t(head[2]) << 16 | uint32_t(head[3]) << 24;
    // Tested before allocating, because a damaged count could otherwise ask for up to 8 GB.
    if (count > kMaxStringChars)
        return false;
    // writeString always counts the closing 0 and so writes at least 1; a count of 0 is still
    // taken as an empty text.
    if (count == 0) {
        text = "";
        return true;
    }
    uint8_t* bytes = new uint8_t[std::size_t(count) * 2];
    String::Char* chars = new String::Char[count + 1];
    bool ok = bytes != nullptr && chars != nullptr && read(bytes, 2, count) == count;
    if (ok) {
        for (uint32_t i = 0; i < count; ++i)
            chars[i] = String::Char(bytes[2 * i] | bytes[2 * i + 1] << 8);
        // The array has one unit more than the file supplies, so the text ends properly even when
        // the stored last unit is not 0.
        chars[count] = 0;
        text = chars;
    }
    delete[] bytes;
    delete[] chars;
    return ok;
}

// Builds the record in one buffer: "AB" gives count 3 and 3 * 2 + 4 = 10 bytes, 03 00 00 00 41 00
// 42 00 00 00.
bool File::writeString(const String& text)
{
    uint32_t count = text.length() + 1;
    uint8_t* bytes = new uint8_t[std::size_t(count) * 2 + 4];
    if (bytes == nullptr)
        return false;
    for (int i = 0; i < 4; ++i)
        bytes[i] = uint8_t(count >> (8 * i));
    const String::Char* chars = text.data();
    for (uint32_t i = 0; i < count; ++i) {
        // The last unit is set to 0 here rather than read from chars.
        String::Char c = i + 1 < count ? chars[i] : 0;
        bytes[4 + 2 * i] = uint8_t(c);
        bytes[5 + 2 * i] = uint8_t(c >> 8);
    }
    bool ok = write(bytes, 4, 1) == 1 && write(bytes + 4, 2, count) == count;
    delete[] bytes;
    return ok;
}

bool File::remove(const char* name, int32_t type)
{
    FileIoBase* backEnd = createBackEnd(type);
    bool ok = backEnd != nullptr && backEnd->remove(name);
    delete backEnd;
    return ok;
}

bool File::listFiles(const char* pattern, FileNameList& names, int32_t type)
{
    FileIoBase* backEnd = createBackEnd(type);
    bool ok = backEnd != nullptr && backEnd->listFiles(pattern, names);
    delete backEnd;
    return ok;
}

// 0 stands for a null name, a file that cannot be opened and a failed seek as well as for an empty
// file; fileExists tells a missing file apart.
uint32_t fileSize(const char* name)
{
    if (name == nullptr)
        return 0;
    std::FILE* file = platform::openRegularFile(name, "rb");
    if (file == nullptr)
        return 0;
    long size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : 0;
    std::fclose(file);
    return size > 0 && size <= long(UINT32_MAX) ? uint32_t(size) : 0;
}

bool fileRemove(const char* name) { return name != nullptr && std::remove(name) == 0; }

// Tests by opening for reading, so a file that is there but cannot be opened counts as missing.
bool fileExists(const char* name, bool complete)
{
    if (name == nullptr)
        return false;
    char path[1024];
    const char* target = name;
    if (complete) {
        if (!FileIoUsb::completeName(name, path, sizeof path))
            return false;
        target = path;
    }
    std::FILE* file = platform::openRegularFile(target, "rb");
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}

// A further kind of file saved to the drive needs its pattern added here, or its leftovers stay.
int removeStaleDriveSaves()
{
    char folder[1024];
    if (!platform::usbFolder(folder, sizeof folder))
        return 0;
    // What the unit saves there: part programs and the copy of the settings.
    return platform::removeStaleTemporariesIn(folder, "*.prg") +
           platform::removeStaleTemporariesIn(folder, "settings.bin");
}

bool writeUsbFile(const char* name, const void* data, uint32_t size)
{
    char path[1024];
    // Null data is accepted with size 0, which writes an empty file. A refused call returns before
    // any leftovers are removed.
    if (name == nullptr || (data == nullptr && size != 0) || !FileIoUsb::completeName(name, path, sizeof path))
        return false;
    // The saves a power cut ended, of this file or any other, go before this one is made.
    removeStaleDriveSaves();
    return platform::writeFileAtomically(path, data, size);
}

bool removeUsbFile(const char* name)
{
    char path[1024];
    // The order matters: path holds a name only after completeName has succeeded.
    return name != nullptr && FileIoUsb::completeName(name, path, sizeof path) && fileRemove(path);
}
