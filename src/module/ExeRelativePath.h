#pragma once
// Files that live beside the program ("tarvo.ini", the pictures, the encoder defaults, ...) are
// kept in the unit's folder: $TARVO_HOME, or $XDG_DATA_HOME/tarvo, or ~/.local/share/tarvo.

#include <cstddef>

// Completes a bare file name with the unit's folder into outPath. A null name leaves outPath
// untouched. A name with a folder of its own ('/', '\' or "..") is refused, as is a result that
// does not fit: outPath is then empty. True when outPath holds the completed path.
bool makeExeRelativePath(const char* name, char* outPath, std::size_t outSize);

template <std::size_t N>
bool makeExeRelativePath(const char* name, char (&outPath)[N])
{
    return makeExeRelativePath(name, outPath, N);
}
