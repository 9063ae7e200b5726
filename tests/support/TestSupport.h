#pragma once
// Helpers shared by the tests: a capture of the log lines, a fresh folder per test, and a global
// put back as it was found.

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

// How long a test waits for what another thread or process brings about. A loaded machine may
// take seconds for what takes a millisecond alone: the wait is for a hang, never a figure.
constexpr int kPatientMs = 30000;

// The processor time the calling thread has used, in seconds. A loaded machine stretches the wall
// clock by as much as it likes, this hardly: a bound on the cost of work is a bound on this.
double threadCpuSeconds();

// Polls every millisecond until done() holds; false when it still does not after timeoutMs.
template <class Condition>
bool waitUntil(Condition done, int timeoutMs = kPatientMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Collects every finished log line while it lives and hands each on to the sink it replaced (a
// capture around it still sees them); that sink comes back after it. Captures nest, innermost
// ending first.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return mLines; }
    bool contains(const std::string& text) const;  // Some line holds the text.
    void clear() { mLines.clear(); }

private:
    static void sink(const char* line, std::size_t length, void* user);
    std::vector<std::string> mLines;
    void (*mPreviousSink)(const char*, std::size_t, void*) = nullptr;
    void* mPreviousUser = nullptr;
};

// A new empty folder under the test program's folder (or /tmp), removed with its contents.
// The test program's own folder, where TARVO_HOME points when a test begins; null outside a test program.
const char* testProgramHome();
void setTestProgramHome(const std::string& home);

// Another process that holds an exclusive lock (flock) on the file while this lives, as a save
// under way in another process holds its temporary; locked() says whether it took the lock.
class HeldLock {
public:
    explicit HeldLock(const std::string& path);
    ~HeldLock();
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    bool locked() const { return mLocked; }

private:
    int mRelease[2] = {-1, -1};
    int mPid = -1;
    bool mLocked = false;
};

class TempDir {
public:
    TempDir();
    // Under base instead, when it is a writable folder.
    explicit TempDir(const char* base);
    ~TempDir();
    const std::string& path() const { return mPath; }
    std::string file(const std::string& name) const { return mPath + "/" + name; }

private:
    std::string mPath;
};

// Assigns a value to itself, as a test of self-assignment asks; written out as `x = x`, clang
// warns of it.
template <class T>
void assignToItself(T& value)
{
    const T& self = value;
    value = self;
}

// Puts a global back to the value it had when this was made: a fixture member for every manager
// the fixture replaces, so that the test leaves it as it found it.
template <class T>
class KeepGlobal {
public:
    explicit KeepGlobal(T& global) : mGlobal(global), mSaved(global) {}
    ~KeepGlobal() { mGlobal = mSaved; }
    KeepGlobal(const KeepGlobal&) = delete;
    KeepGlobal& operator=(const KeepGlobal&) = delete;

private:
    T& mGlobal;
    T mSaved;
};

// Puts an environment variable back when this ends, or unsets it when it was unset (an empty
// folder named there is another folder for the programs started later); the second form sets it
// for as long as this lives.
class KeepEnv {
public:
    explicit KeepEnv(const char* name) : mName(name)
    {
        const char* old = std::getenv(name);
        mHeld = old != nullptr;
        mOld = mHeld ? old : "";
    }
    KeepEnv(const char* name, const std::string& value) : KeepEnv(name) { setenv(name, value.c_str(), 1); }
    ~KeepEnv()
    {
        if (mHeld)
            setenv(mName.c_str(), mOld.c_str(), 1);
        else
            unsetenv(mName.c_str());
    }
    KeepEnv(const KeepEnv&) = delete;
    KeepEnv& operator=(const KeepEnv&) = delete;

private:
    std::string mName;
    std::string mOld;
    bool mHeld = false;
};

// A length as the display shows it with its default settings, written out here rather than asked
// of the display's formatter: millimetres to four decimals, right-aligned in ten places.
std::string defaultLinearText(double mm);
