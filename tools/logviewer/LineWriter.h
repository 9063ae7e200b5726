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

class LineWriter {
public:
    // Lines go to out (none when null) and to file when it is not null.
    explicit LineWriter(std::FILE* file, std::FILE* out = stdout) : mFile(file), mOut(out)
    {
        mPending.reserve(kMaxPending);
    }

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

    void flush()
    {
        if (mPending.empty())
            return;
        if (mOut != nullptr) {
            std::fprintf(mOut, "%s\n", mPending.c_str());
            std::fflush(mOut);
        }
        if (mFile != nullptr) {
            std::fprintf(mFile, "%s\n", mPending.c_str());
            std::fflush(mFile);
        }
        mPending.clear();
    }

    std::size_t pending() const { return mPending.size(); }

private:
    std::FILE* mFile;
    std::FILE* mOut;
    std::string mPending;
};

// Takes what the writers left: first the texts handed over directly (they are older), then the
// block. Both are copied under the lock and printed after it is released.
void collect(shmlog::Viewer& viewer, LineWriter& writer);

}  // namespace logviewer
