#pragma once
// The printer kit's files read back: the print folder of a test, the PNG pictures and what
// poppler's tools say of a PDF.

#include "support/TestSupport.h"

#include <cstdint>
#include <string>
#include <vector>

struct PngPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // 3 bytes a pixel, row after row
    bool isInk(int x, int y) const;
};

bool readPng(const std::string& path, PngPicture& out);
// The standard output of a command line (the test's own, with quoted paths).
std::string runTool(const std::string& command);
// The files of a folder whose names start with prefix, sorted.
std::vector<std::string> filesIn(const std::string& folder, const std::string& prefix);

// Points $TARVO_PRINT at a fresh folder while it lives, and restores the spooler and documents.
class PrintFolder {
public:
    PrintFolder();
    ~PrintFolder();
    std::string path() const { return mDir.path(); }
    std::string file(const std::string& name) const { return mDir.file(name); }
    std::vector<std::string> pdfs() const { return filesIn(path(), "job-"); }

private:
    TempDir mDir;
    std::string mSaved;
    bool mHadSaved = false;
};

// A stand-in lp first on the PATH while it lives, recording the arguments it was run with.
class StandInLp {
public:
    explicit StandInLp(const PrintFolder& folder);
    ~StandInLp();
    StandInLp(const StandInLp&) = delete;
    StandInLp& operator=(const StandInLp&) = delete;

    // The arguments of the last run; empty when lp never ran.
    std::string arguments() const;

    const std::string record;

private:
    std::string mSavedPath;
};
