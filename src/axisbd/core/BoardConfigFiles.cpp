// The board configuration files as the hardware access reads them, and the program's own path
// that completes their names.
#include "axisbd/core/AxisBdHw.h"

#include "platform/ini/ProfileFile.h"
#include "platform/paths/UnitFolder.h"

#include <cstdio>
#include <cstring>

namespace {

// The program's file in the unit's folder: file names complete from its folder and extension.
constexpr const char* kProgramName = "tarvo";
constexpr const char* kBoardConfigName = "Hardware.kvl";
constexpr const char* kOemSettingsName = "Settings.oem";
constexpr std::size_t kOptionText = 256;

// Views into the text given to split(): not owned, not terminated one by one, and valid only while
// that text stays unchanged. Use them with their lengths.
struct PathParts {
    const char* folder;
    std::size_t folderLength;
    const char* name;
    std::size_t nameLength;
    const char* extension;
    std::size_t extensionLength;
};

// The folder keeps its last separator and the extension its dot: "fw/main.v2.bit" splits into
// "fw/", "main.v2" and ".bit". Dots in the folder do not count, so "cfg.d/board" has no extension.
PathParts split(const char* path)
{
    std::size_t length = std::strlen(path);
    std::size_t nameStart = 0;
    for (std::size_t i = 0; i < length; ++i)
        if (path[i] == '/' || path[i] == '\\')
            nameStart = i + 1;
    std::size_t dot = length;
    for (std::size_t i = nameStart; i < length; ++i)
        if (path[i] == '.')
            dot = i;
    return {path, nameStart, path + nameStart, dot - nameStart, path + dot, length - dot};
}

// Converts ASCII letters only, so the result does not depend on the locale.
char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

}  // namespace

AxisBdHw::AxisBdHw()
{
    mLogCnc = platform::unitProfileReadInt(kBootIniName, "CORE", "LogCNC", 0) != 0;
    mProgramPath[0] = '\0';
    // Must come before the completePath() calls below, which take the folder from mProgramPath. If
    // the path cannot be had it stays empty, and the two configuration names remain bare.
    if (!platform::unitFilePath(kProgramName, mProgramPath, sizeof mProgramPath))
        mProgramPath[0] = '\0';
    std::snprintf(mBoardConfigPath, sizeof mBoardConfigPath, "%s", kBoardConfigName);
    completePath(mBoardConfigPath);
    std::snprintf(mOemSettingsPath, sizeof mOemSettingsPath, "%s", kOemSettingsName);
    completePath(mOemSettingsPath);
    mBoardSection[0] = '\0';
}

void AxisBdHw::completePath(char* path) const
{
    if (path == nullptr)
        return;
    // split() relies on a terminator, so one is forced in the last place.
    path[kMaxPath - 1] = '\0';
    // With the program at "/unit/tarvo", "Hardware.kvl" becomes "/unit/Hardware.kvl", while
    // "fw\main.bit" keeps its folder and becomes "fw/main.bit".
    PathParts given = split(path);
    PathParts own = split(mProgramPath);
    const char* folder = given.folderLength > 0 ? given.folder : own.folder;
    std::size_t folderLength = given.folderLength > 0 ? given.folderLength : own.folderLength;
    const char* name = given.nameLength > 0 ? given.name : own.name;
    std::size_t nameLength = given.nameLength > 0 ? given.nameLength : own.nameLength;
    const char* extension = given.extensionLength > 0 ? given.extension : own.extension;
    std::size_t extensionLength = given.extensionLength > 0 ? given.extensionLength : own.extensionLength;
    // The terminator needs a place too: 259 characters fit, 260 do not.
    if (folderLength + nameLength + extensionLength >= kMaxPath)
        return;  // Left as it was rather than cut.
    // A separate buffer is needed because the given parts point into path itself; writing there
    // directly could overwrite a part before it is copied.
    char joined[kMaxPath];
    std::memcpy(joined, folder, folderLength);
    // A configured folder may be written with backslashes.
    for (std::size_t i = 0; i < folderLength; ++i)
        if (joined[i] == '\\')
            joined[i] = '/';
    std::memcpy(joined + folderLength, name, nameLength);
    std::memcpy(joined + folderLength + nameLength, extension, extensionLength);
    joined[folderLength + nameLength + extensionLength] = '\0';
    std::memcpy(path, joined, folderLength + nameLength + extensionLength + 1);
}

uint32_t AxisBdHw::readMiscSetting(const char* key, uint32_t defaultValue) const
{
    if (key == nullptr)
        return defaultValue;
    // The default passes through a signed integer and back without loss: 0xFFFFFFFF goes in as -1
    // and comes out the same.
    return uint32_t(platform::profileReadInt(mBoardConfigPath, "Misc", key, int32_t(defaultValue)));
}

int32_t AxisBdHw::parseLong4(const char* text, int32_t defaultValue)
{
    static const char kPrefix[] = "(long4)";
    constexpr std::size_t kPrefixLength = sizeof kPrefix - 1;
    if (text == nullptr)
        return defaultValue;
    // Testing for the end at each character keeps a short text from being read past its
    // terminator. "(LONG4)25" gives 25, while "25" or "(Long4)" alone gives the default.
    for (std::size_t i = 0; i < kPrefixLength; ++i)
        if (text[i] == '\0' || lower(text[i]) != kPrefix[i])
            return defaultValue;
    if (text[kPrefixLength] == '\0')
        return defaultValue;
    return platform::profileLeadingInt(text + kPrefixLength);
}

// A null defaultName counts as an empty default, so a missing key then answers false.
bool AxisBdHw::readBoardFileName(const char* key, const char* defaultName, char* out) const
{
    if (out == nullptr)
        return false;
    // An empty name stays empty, so that a loader can fall back to another key.
    if (platform::profileReadString(mBoardConfigPath, mBoardSection, key, defaultName != nullptr ? defaultName : "",
                                    out, kMaxPath) == 0)
        return false;
    completePath(out);
    return true;
}

int32_t AxisBdHw::readSacOption() const
{
    char text[kOptionText];
    // A missing option reads as 0. A value without the prefix does too, so a plain "1" does not
    // switch the option on.
    platform::profileReadString(mOemSettingsPath, "Options", "SAC", "(Long4)0", text, sizeof text);
    return parseLong4(text, 0);
}

void AxisBdHw::setBoardSection(const char* section)
{
    // Null clears the section, and a name longer than 63 characters is cut.
    std::snprintf(mBoardSection, sizeof mBoardSection, "%s", section != nullptr ? section : "");
}

void AxisBdHw::chooseFpgaFile(const char* defaultName, char* out) const
{
    // The empty start lets one test below cover both cases, the option being off and "LNCMFile"
    // naming nothing; either way "FPGAFile" is read.
    out[0] = '\0';
    if (readSacOption() != 0)
        platform::profileReadString(mBoardConfigPath, mBoardSection, "LNCMFile", "", out, kMaxPath);
    if (out[0] == '\0')
        platform::profileReadString(mBoardConfigPath, mBoardSection, "FPGAFile", defaultName, out, kMaxPath);
    out[kMaxPath - 1] = '\0';
}
