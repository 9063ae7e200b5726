#pragma once
// The USB drive folder and the folder walks behind the host-file back end. The drive is one
// folder: $TARVO_USB when set (a relative one from the current folder, as a shell means it),
// otherwise the "usb" folder inside the unit's folder. Names handed
// in here are bare file names or patterns; anything with a folder of its own is refused.
//
// Nothing here allocates: listings hand each name to a callback.

#include <cstddef>
#include <cstdio>

namespace platform {

// Writes the drive folder's absolute path, without a trailing '/', into out, creating the folder
// (owner only) when it is missing. False when it cannot be had or does not fit; out is then empty.
bool usbFolder(char* out, std::size_t size);

// Joins the drive folder and a plain file name (see isPlainFileName). False for a name that is
// not plain or a result that does not fit; out is then empty.
bool usbFilePath(const char* name, char* out, std::size_t size);

// Receives one entry name of a listing.
using FolderEntrySink = void (*)(const char* name, void* user);

// Hands every entry of the folder whose name matches the shell pattern ("*.prg") to the sink,
// folders included, "." and ".." left out, in no particular order. False when the folder cannot
// be read or the pattern holds a '/'.
bool listFolder(const char* folder, const char* pattern, FolderEntrySink sink, void* user);

// Opens a file of the unit's folder or the drive as std::fopen does ("r", "w", "a", with "b" and
// "+"), but without ever blocking: a FIFO, a device or a socket is refused, so a reader or writer
// never waits on a peer that is not there. Null when the file cannot be had; notRegular (when
// given) then says whether it was there but not a regular file, which the caller logs by name and
// treats as a missing file. A "w" open empties the file only once it is known to be regular.
std::FILE* openRegularFile(const char* path, const char* mode, bool* notRegular = nullptr);

}  // namespace platform
