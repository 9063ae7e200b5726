/*
 * Reads typed settings from one section of a unit file and refuses whole what it cannot use. Text
 * fetches the raw value; number and numbers hand it to profileParseNumberIn for the range and
 * whole-number tests, and flag is number held to 0 and 1. A refusal passes through bad into the
 * caller's list, and out keeps its old value.
 */
#include "platform/ini/ProfileSection.h"

#include "platform/ini/ProfileFile.h"

#include <cmath>

namespace platform {

bool profileParseNumberIn(const std::string& text, double low, double high, bool whole, double& out)
{
    double value = 0;
    if (!profileParseNumber(text.c_str(), value) || value < low || value > high ||
        (whole && value != std::floor(value)))
        return false;
    out = value;
    return true;
}

// Only the two pointers and the reference are kept, so the names and the problems vector must
// outlive this object.
ProfileSection::ProfileSection(const char* section, std::vector<std::string>& problems, const char* fileName)
    : mSection(section), mProblems(problems), mFile(fileName)
{}

bool ProfileSection::text(const char* key, std::string& out) const
{
    char value[kProfileLineMax] = {};
    const ProfileValue read = unitProfileReadWhole(mFile, mSection, key, value, sizeof value);
    if (read == ProfileValue::Absent || value[0] == '\0')
        return false;
    out = value;
    // The mark makes a shortened value unparsable: "12" cut from a longer text would otherwise
    // pass as a number.
    if (read == ProfileValue::Cut)
        out += " (cut)";
    return true;
}

void ProfileSection::bad(const char* key, const std::string& text, const char* why) const
{
    mProblems.push_back(std::string(mSection) + ": bad value for " + key + ": " + text + " (" + why + "), ignored");
}

bool ProfileSection::number(const char* key, double low, double high, bool whole, double& out, const char* why) const
{
    std::string value;
    if (!text(key, value))
        return false;
    if (profileParseNumberIn(value, low, high, whole, out))
        return true;
    bad(key, value, why);
    return false;
}

bool ProfileSection::flag(const char* key, bool& out) const
{
    double value = 0;
    if (!number(key, 0, 1, true, value, "0 or 1"))
        return false;
    out = value == 1;
    return true;
}

bool ProfileSection::numbers(const char* key, std::size_t least, std::size_t most, double low, double high, bool whole,
                             std::vector<double>& out, const char* why) const
{
    std::string value;
    if (!text(key, value))
        return false;
    std::vector<double> read;
    bool usable = true;
    // The bound is <= so that an empty item after a last comma is still parsed and refuses the
    // list: "1,2," has size 4, and its third item starts at 4.
    for (std::size_t at = 0; usable && at <= value.size();) {
        const std::size_t comma = std::min(value.find(',', at), value.size());
        double item = 0;
        usable = read.size() < most && profileParseNumberIn(value.substr(at, comma - at), low, high, whole, item);
        read.push_back(item);
        at = comma + 1;
    }
    if (usable && read.size() >= least) {
        out = read;
        return true;
    }
    bad(key, value, why);
    return false;
}

}  // namespace platform
