#pragma once
// A serial peer for the tests: the master of a pseudo terminal, raw and non-blocking, whose slave
// is where a port under test opens; and a count of the process's threads by name, to see that a
// port's threads ended.

#include <cstdint>
#include <string>
#include <vector>

// The master of a pseudo terminal, raw; the slave's path is where a port opens.
class PtyPeer {
public:
    PtyPeer();
    ~PtyPeer();
    bool isOpen() const { return mFd >= 0; }
    const std::string& slavePath() const { return mSlave; }
    bool send(const std::string& bytes);
    // Reads until `bytes` bytes came or timeoutMs passed without one.
    std::string read(std::size_t bytes, int32_t timeoutMs = 2000);
    // Everything that arrives until nothing has come for quietMs.
    std::string drain(int32_t quietMs = 200);
    void close();

private:
    int mFd = -1;
    std::string mSlave;
};

// How many of this process's threads have a name that begins with the prefix.
int32_t threadsNamed(const char* prefix);
// The same once it reads expected, looked at again for up to waitMs: a joined thread's task may
// stay listed for a moment on a loaded machine. A thread that was never ended still counts.
int32_t threadsNamedOnceSettled(const char* prefix, int32_t expected, int32_t waitMs = 2000);
