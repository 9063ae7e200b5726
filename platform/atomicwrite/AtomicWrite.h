#pragma once
// Whole-file writes that never leave a half-written file behind: the bytes go to a temporary file
// beside the target, which is synced and then renamed over it. A unit that loses power part-way
// keeps either the old file or the new one.

#include <cstddef>

namespace platform {

// Writes length bytes as the whole content of path. False when any step fails (open, a short or
// failed write, sync, close, rename); the previous file, if any, is then left as it was and the
// temporary file is removed.
bool writeFileAtomically(const char* path, const void* data, std::size_t length);

// One file of a set written together.
struct AtomicFile {
    const char* path;
    const void* data;
    std::size_t length;
};
// Writes each file whole as writeFileAtomically does, and renames them into place, in order, only
// once every one is written and synced (the files share a folder): a file that cannot be written
// leaves every previous file as it was; a rename refused part way removes the files renamed before
// it that were not there before. A power cut leaves at most the files renamed before it beside the
// others' temporaries. failed: the index of the file that could not be written (count when a
// rename failed); untouched on success.
bool writeFilesAtomically(const AtomicFile* files, std::size_t count, std::size_t& failed);

// Removes the temporary files that saves of path cut short (the process killed or the power lost)
// left beside it ("<path>.tmp<pid>"). A save holds a lock on its temporary until it is renamed or
// removed, and the lock goes with its process, so a temporary whose lock can be taken has no live
// write behind it, whichever process or unit made it. Answers how many were removed.
int removeStaleTemporaries(const char* path);
// The same for the files "<name>.tmp<digits>" of the folder whose name the shell pattern matches
// ("*.prg"), so that no other file of a user's folder is taken for one.
int removeStaleTemporariesIn(const char* folder, const char* pattern);
// The same, telling each stale temporary (its full path) before it goes, while it is still there
// and no save can take it: what a set's cut left beside it can be judged by it.
int removeStaleTemporariesIn(const char* folder, const char* pattern, void (*stale)(const char* path, void* user),
                             void* user);

// Keeps the file at path as it is beside it, as "<path>.<mark>-YYYYMMDD-HHMMSS" (local time, "-2"
// and on added when that name is taken), before a fresh file replaces it: a hard link where the
// file system takes one (a later atomic write replaces the name, not the bytes), else a copy. At
// most keep such files are left: the oldest go. A file kept already (the same link) is not kept
// twice. The kept file's own name (no folder) in keptName; false when nothing could be kept.
bool keepFileAside(const char* path, const char* mark, int keep, char* keptName, std::size_t size);

// The steps of writeFileAtomically, for tests that end a save at each of them.
enum class AtomicWriteStep { kOpened, kHalfWritten, kBeforeRename, kRenamed };
// Called at each step of every save on the saving thread (null: none).
void setAtomicWriteStepHook(void (*hook)(AtomicWriteStep step));

}  // namespace platform
