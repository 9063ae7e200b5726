#pragma once
// The unit's folder: where the program keeps its own files (settings image, ini files, the log's
// error file). It is $TARVO_HOME when set (a relative one from the current folder, as a shell
// means it), otherwise $XDG_DATA_HOME/tarvo, otherwise ~/.local/share/tarvo. A folder that does
// not exist yet is created, accessible to the owner only.
//
// Nothing here allocates, so the log can use it at any time, static initialisation included.

#include <cstddef>

namespace platform {

// Writes the folder's absolute path, without a trailing '/', into out. False when no folder can be
// found or made, or when out is too small; out is then left as an empty text (when size > 0).
bool unitFolder(char* out, std::size_t size);

// Whether the unit's folder can be had and written (a file is made there and removed) and its
// settings image "sram.bin" written (no folder holds its name); false with a line for the
// terminal in message.
bool checkUnitFolder(char* message, std::size_t size);

// True for a bare file name that may be joined to a folder: not empty, no '/', no '\', no "..".
bool isPlainFileName(const char* name);

// Joins the unit's folder and a plain file name. False for a name that is not plain, or when the
// folder cannot be had or the result does not fit; out is then left as an empty text.
bool unitFilePath(const char* name, char* out, std::size_t size);

// Appends "/" and the file name to the folder text in out; when it does not fit, out is left as
// an empty text and false is returned.
bool appendFileName(char* out, std::size_t size, const char* name);
// A path made absolute into out: one not starting with '/' is taken from the current folder, as a
// shell means it. used counts the result's length; false when it does not fit.
bool absolutePath(const char* path, char* out, std::size_t size, std::size_t& used);
// Appends text at out[used] when it fits with its terminator; used then counts the new length.
bool appendText(char* out, std::size_t size, std::size_t& used, const char* text);
// Creates every missing folder of an absolute path, each with mode 0700; true when it is a folder.
bool makeFolders(char* path);

}  // namespace platform
