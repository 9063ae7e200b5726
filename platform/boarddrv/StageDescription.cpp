#include "platform/boarddrv/DspModel.h"
#include "platform/ini/ProfileFile.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace platform::boarddrv {
namespace {

constexpr const char* kIniFile = "tarvo.ini";
constexpr const char* kSection = "SimulatedStage";
constexpr const char kAxisNames[4] = {'X', 'Y', 'Z', 'Q'};
// Counts a description may name: the counters' range less room for a move past an end.
constexpr double kCountBound = 2.0e9;
constexpr double kLagBound = 1.0e7;

std::atomic<StageLogHook> gStageLog{nullptr};

// A whole number of counts within the bound; false for anything else.
bool parseCount(const char* text, double bound, int32_t& out)
{
    double value = 0;
    if (!profileParseNumber(text, value) || std::fabs(value) > bound)
        return false;
    out = int32_t(std::lround(value));
    return true;
}

struct Reader {
    std::vector<std::string>& problems;
    char axis;

    // The key's text; false when the key is not there. A value cut by the line's length reads as
    // one no count matches, so that it is refused rather than taken for a shorter one.
    bool text(const char* name, std::string& out) const
    {
        const std::string key = std::string(1, axis) + name;
        char value[kProfileLineMax] = {};
        const ProfileValue read = unitProfileReadWhole(kIniFile, kSection, key.c_str(), value, sizeof value);
        if (read == ProfileValue::Absent || value[0] == '\0')
            return false;
        out = value;
        if (read == ProfileValue::Cut)
            out += " (cut)";
        return true;
    }
    void bad(const char* name, const std::string& value, const char* why) const
    {
        problems.push_back(std::string(kSection) + ": bad value for " + axis + name + ": " + value + " (" + why +
                           "), ignored");
    }
    // The key's count into out when it is usable.
    bool count(const char* name, double bound, int32_t& out) const
    {
        std::string value;
        if (!text(name, value))
            return false;
        int32_t parsed = 0;
        if (!parseCount(value.c_str(), bound, parsed)) {
            bad(name, value, "not a count in range");
            return false;
        }
        out = parsed;
        return true;
    }
};

}  // namespace

void setStageLogHook(StageLogHook hook) { gStageLog.store(hook); }

void logStageLine(const char* line)
{
    if (StageLogHook hook = gStageLog.load())
        hook(line);
}

StageDescription defaultStageDescription()
{
    // At 0.5 um a count: X 400 mm, Y 300 mm, Z 200 mm of travel round the power-on place, the mark
    // 2.5 mm on; Q two turns each way at 180000 counts a turn.
    constexpr int32_t kHalfTravel[4] = {400000, 300000, 200000, 360000};
    StageDescription d;
    for (int axis = 0; axis < 4; ++axis) {
        StageAxis& a = d.axes[axis];
        a.hasTravel = true;
        a.travel[0] = -kHalfTravel[axis];
        a.travel[1] = kHalfTravel[axis];
        a.switches = true;
        a.marks = {5000};
        a.home = 0;
        a.followingErrorLimit = 4000;
    }
    return d;
}

StageDescription readStageDescription(std::vector<std::string>& problems)
{
    StageDescription d = defaultStageDescription();
    for (int axis = 0; axis < 4; ++axis) {
        StageAxis& a = d.axes[axis];
        const Reader r{problems, kAxisNames[axis]};
        int32_t low = a.travel[0];
        int32_t high = a.travel[1];
        const bool lowRead = r.count("Min", kCountBound, low);
        const bool highRead = r.count("Max", kCountBound, high);
        if (low < high) {
            a.travel[0] = low;
            a.travel[1] = high;
        } else if (lowRead || highRead) {
            problems.push_back(std::string(kSection) + ": " + r.axis + "Min " + std::to_string(low) + " not below " +
                               r.axis + "Max " + std::to_string(high) + ", ignored");
        }
        int32_t flag = 0;
        if (r.count("LimitSwitches", 1, flag)) {
            if (flag == 0 || flag == 1)
                a.switches = flag == 1;
            else
                r.bad("LimitSwitches", std::to_string(flag), "0 or 1");
        }
        std::string marks;
        if (r.text("Marks", marks)) {
            // The whole list or none of it.
            std::vector<int32_t> read;
            bool usable = true;
            std::size_t at = 0;
            while (usable && at <= marks.size()) {
                const std::size_t comma = std::min(marks.find(',', at), marks.size());
                std::string item = marks.substr(at, comma - at);
                while (!item.empty() && (item.front() == ' ' || item.front() == '\t'))
                    item.erase(item.begin());
                int32_t mark = 0;
                usable = read.size() < DspModel::kMarkLimit && parseCount(item.c_str(), kCountBound, mark) &&
                         mark >= a.travel[0] && mark <= a.travel[1];
                read.push_back(mark);
                at = comma + 1;
            }
            if (usable)
                a.marks = read;
            else
                r.bad("Marks", marks, "counts within the travel, at most 64");
        }
        // A mark the axis cannot reach is no mark.
        std::erase_if(a.marks, [&](int32_t m) { return m < a.travel[0] || m > a.travel[1]; });
        int32_t home = a.home;
        if (r.count("Home", kCountBound, home)) {
            if (home >= a.travel[0] && home <= a.travel[1])
                a.home = home;
            else
                r.bad("Home", std::to_string(home), "outside the travel");
        }
        if (a.home < a.travel[0] || a.home > a.travel[1])
            a.home = a.home < a.travel[0] ? a.travel[0] : a.travel[1];
        int32_t lag = 0;
        if (r.count("FollowingError", kLagBound, lag)) {
            if (lag >= 0)
                a.followingErrorLimit = lag;
            else
                r.bad("FollowingError", std::to_string(lag), "negative");
        }
    }
    return d;
}

}  // namespace platform::boarddrv
