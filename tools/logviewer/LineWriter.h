#pragma once
// The viewer's handling of what the clients hand over: texts are split into lines, and a line is
// printed once its end has come. Also used by the fuzz harness of the log texts.

#include "platform/shmlog/ShmLog.h"

#include <cstddef>
#include <cstdio>
#include <string>

namespace logviewer {

// An unfinished line is printed as it is once it holds this much.
constexpr std::size_t kMaxPending = shmlog::kBlockSize;
// What one collection takes past the block; the socket's own buffer is smaller.
constexpr std::size_t kMaxCollected = 1u << 20;

// The cap of the file a viewer appends to, as the serial port's emulation file has it.
constexpr std::size_t kFileCap = std::size_t(1) << 20;

class LineWriter {
public:
    // Lines go to out (none when null) and to file when it is not null.
    explicit LineWriter(std::FILE* file, std::FILE* out = stdout) : mFile(file), mOut(out)
    {
        mPending.reserve(kMaxPending);
    }
    ~LineWriter();
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    // Lines go to the file at path as well, appended, and it is rotated as the serial port's
    // emulation file is: once it holds capBytes, it becomes "<path>.1" (an older one replaced)
    // and a new file takes what follows, so the two never hold much more than twice the cap. A
    // file that cannot be moved stays at its cap (the lines past it go to out only, said once on
    // stderr). False when the file does not open.
    bool appendTo(const char* path, std::size_t capBytes = kFileCap);

    // Texts arrive in pieces; a line is printed once its end has come.
    void feed(const char* text, std::size_t length)
    {
        for (std::size_t i = 0; i < length; ++i) {
            char c = text[i];
            if (c == '\n' || c == '\r') {
                flush();
            } else if (c != '\0') {
                if (mPending.size() >= kMaxPending)
                    flush();
                mPending.push_back(c);
            }
        }
    }

    void flush();

    std::size_t pending() const { return mPending.size(); }

private:
    // Room for a line of n bytes in the file: the file rotated when it would pass its cap.
    bool roomFor(std::size_t n);

    std::FILE* mFile;
    std::FILE* mOut;
    std::string mPending;
    std::string mPath;  // the file this writer opened, rotated at mCap; empty: a caller's file
    std::size_t mCap = 0;
    std::size_t mFileBytes = 0;
    bool mStuck = false;
};

// Takes what the writers left: first the texts handed over directly (they are older), then the
// block. Both are copied under the lock and printed after it is released.
void collect(shmlog::Viewer& viewer, LineWriter& writer);

}  // namespace logviewer
