/*
 * Presents entries of the settings image as files, with storedName turning a file name into the
 * section and key that every access by name uses. An open for reading copies the entry out, so
 * later changes to the image do not reach an open file. An open for writing touches nothing in the
 * image; the gathered bytes go there in finish, which close also calls. An object destroyed
 * without either loses its written bytes.
 */
#include "storage/FileIoSram.h"

#include <cstring>

#include "module/OtLog.h"
#include "storage/SramManager.h"

char* FileIoSram::storedName(const char* name, uint16_t& section)
{
    std::size_t n = std::strlen(name);
    section = kFileSection;
    // "part.prg" becomes "part" in section 18. The name ".prg" alone is too short to be split and
    // stays whole in section 19; the match is case-sensitive.
    if (n > 4 && std::strcmp(name + n - 4, ".prg") == 0) {
        n -= 4;
        section = kProgramSection;
    }
    char* copy = new char[n + 1];
    if (copy != nullptr) {
        std::memcpy(copy, name, n);
        copy[n] = '\0';
    }
    return copy;
}

bool FileIoSram::open(const char* name, const char* mode, const void* buffer, uint32_t length)
{
    resetState();
    delete[] mName;
    mName = nullptr;
    if (name == nullptr || mode == nullptr || gSramManager == nullptr)
        return false;
    mName = storedName(name, mSection);
    if (mName == nullptr)
        return false;
    if (isWriteMode(mode)) {
        startWriting();
        return true;
    }
    uint32_t size = 0;
    if (!gSramManager->getDataSize(mSection, mName, size))
        return false;
    if (mSection == kProgramSection)
        gOtLog << "Program " << mName << " size = " << size << '\n';
    // An empty entry opens as an empty file, unlike a missing one, which fails the open above.
    if (size == 0) {
        startReading(nullptr, 0, false);
        return true;
    }
    uint8_t* bytes = new uint8_t[size];
    if (bytes == nullptr || !gSramManager->getData(mSection, mName, bytes, size)) {
        delete[] bytes;
        return false;
    }
    // The block now belongs to the base class, which releases it at the next reset.
    startReading(bytes, size, true);
    return true;
}

void FileIoSram::close() { finish(); }

bool FileIoSram::finish()
{
    bool stored = true;
    if (mOpen && mWriting && mName != nullptr && mName[0] != '\0' && gSramManager != nullptr) {
        uint32_t length = 0;
        // With nothing written, bytes is null and the answer is false. A file opened for reading
        // skips this block and answers true.
        uint8_t* bytes = takeWritten(length);
        // The image logs its own failures; a failed store keeps the value stored before.
        stored = bytes != nullptr && length > 0 && gSramManager->storeData(mSection, mName, bytes, length);
        delete[] bytes;
    }
    resetState();
    delete[] mName;
    mName = nullptr;
    return stored;
}

bool FileIoSram::remove(const char* name)
{
    if (name == nullptr || gSramManager == nullptr)
        return false;
    uint16_t section = kFileSection;
    char* stored = storedName(name, section);
    // The key has to be split just as at open, or a program would be looked for in the wrong
    // section.
    bool ok = stored != nullptr && gSramManager->removeData(section, stored);
    delete[] stored;
    return ok;
}

bool FileIoSram::listFiles(const char* folder, FileNameList& names)
{
    if (folder == nullptr || gSramManager == nullptr)
        return false;
    uint16_t section = std::strcmp(folder, "Programs") == 0 ? kProgramSection : kFileSection;
    return gSramManager->listNames(section, names);
}
