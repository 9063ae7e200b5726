#pragma once
// The tag file: an XML-like nesting of named elements holding decimal integers and doubles,
// written and read back strictly in one fixed order by the same code (the segmented error
// correction keeps its tables in "slec.xml" this way):
//     <Slec><X><Enable>1</Enable>
//     ...
//     </X>
//     </Slec>
// A line feed follows every closing tag, and every opening tag when the newline flag is set. The
// reader skips attributes inside an opening tag and tolerates CR/LF after tags. The first failure
// sets the error flag; from then on every operation does nothing, and the caller refuses the
// whole pass when isOk is false at the end. Numbers are written and parsed in the "C" locale.

#include <cstdint>

#include "storage/FileIoBase.h"

class TagFile {
public:
    // The back end stays the caller's and must be open ("r" or "w").
    TagFile(FileIoBase* backEnd, bool writing, bool newline);

    bool isOk() const { return !mError; }
    void openTag(const char* name);
    void closeTag(const char* name);
    void value(const char* name, int32_t& value);
    void value(const char* name, long& value);  // Taken as a 32-bit value.
    void value(const char* name, double& value);

    uint32_t position() const { return mPosition; }

private:
    bool writeText(const char* text);
    // Reads up to n bytes one at a time; true when at least one arrived.
    bool readBytes(char* buffer, uint32_t n, uint32_t& got);
    bool readByte(char& c);
    void seekTo(uint32_t position);
    // Skips c when it comes next, else steps back over what came.
    void skipOptional(char c);
    void readNumberText(char* text, uint32_t size, uint32_t& start);

    FileIoBase* mBackEnd;
    uint32_t mPosition = 0;
    bool mWriting;
    bool mError = false;
    bool mNewline;
};
