/*
 * Rejects a null name, a null buffer or a zero size before platform::unitFilePath builds the path.
 */
#include "module/ExeRelativePath.h"

#include "platform/paths/UnitFolder.h"

bool makeExeRelativePath(const char* name, char* outPath, std::size_t outSize)
{
    if (name == nullptr || outPath == nullptr || outSize == 0)
        return false;
    return platform::unitFilePath(name, outPath, outSize);
}
