#include "support/TestSupport.h"

#include "module/OtLog.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <unistd.h>

LogCapture::LogCapture()
{
    OtLog::currentSink(mPreviousSink, mPreviousUser);
    OtLog::setSink(&LogCapture::sink, this);
}

LogCapture::~LogCapture() { OtLog::setSink(mPreviousSink, mPreviousUser); }

void LogCapture::sink(const char* line, std::size_t length, void* user)
{
    LogCapture* capture = static_cast<LogCapture*>(user);
    capture->mLines.emplace_back(line, length);
    if (capture->mPreviousSink != nullptr)
        capture->mPreviousSink(line, length, capture->mPreviousUser);
}

bool LogCapture::contains(const std::string& text) const
{
    for (const std::string& l : mLines)
        if (l.find(text) != std::string::npos)
            return true;
    return false;
}

namespace {
std::string sProgramHome;
}

const char* testProgramHome() { return sProgramHome.empty() ? nullptr : sProgramHome.c_str(); }

void setTestProgramHome(const std::string& home) { sProgramHome = home; }

TempDir::TempDir() : TempDir(nullptr) {}

TempDir::TempDir(const char* under)
{
    const char* home = testProgramHome();
    std::filesystem::path base = home ? home : std::filesystem::temp_directory_path().string();
    if (under != nullptr && ::access(under, W_OK | X_OK) == 0 && std::filesystem::is_directory(under))
        base = under;
    std::random_device rd;
    for (;;) {
        std::filesystem::path p = base / ("t" + std::to_string(rd()));
        std::error_code ec;
        std::filesystem::create_directories(base, ec);
        if (std::filesystem::create_directory(p, ec)) {
            mPath = p.string();
            break;
        }
    }
}

TempDir::~TempDir()
{
    std::error_code ec;
    std::filesystem::remove_all(mPath, ec);
}

std::string defaultLinearText(double mm)
{
    char text[64];
    std::snprintf(text, sizeof text, "%10.4f", mm);
    return text;
}
