#pragma once
// Files kept inside the settings image: part programs (names ending ".prg", stored without the
// extension) in section 18, every other file in section 19. A written file is stored whole at
// close; closing a file to which nothing was written leaves the stored value as it was.

#include "storage/FileIoBuffered.h"

class FileIoSram : public FileIoBuffered {
public:
    static constexpr uint16_t kProgramSection = 18;
    static constexpr uint16_t kFileSection = 19;

    ~FileIoSram() override { delete[] mName; }

    bool open(const char* name, const char* mode, const void* buffer, uint32_t length) override;
    void close() override;
    // False when the written file could not be stored.
    bool finish() override;
    bool remove(const char* name) override;
    // The folder "Programs" lists section 18, any other folder section 19; names come without
    // their extension.
    bool listFiles(const char* folder, FileNameList& names) override;

private:
    // A copy of the name without ".prg" and its section; null when no copy could be made.
    static char* storedName(const char* name, uint16_t& section);

    char* mName = nullptr;
    uint16_t mSection = kFileSection;
};
