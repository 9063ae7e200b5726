#pragma once
// Helpers shared by the tests: a capture of the log lines, and a fresh folder per test.

#include <string>
#include <vector>

// Collects every finished log line while it lives; the previous sink comes back after it.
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
};

// A new empty folder under the test's TARVO_HOME (or /tmp), removed with its contents.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return mPath; }
    std::string file(const std::string& name) const { return mPath + "/" + name; }

private:
    std::string mPath;
};
