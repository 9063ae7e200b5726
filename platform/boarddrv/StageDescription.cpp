#include "platform/boarddrv/DspModel.h"
#include "platform/ini/ProfileSection.h"

#include <algorithm>
#include <atomic>
#include <cmath>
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

// The keys of one axis, "XMin" and on: whole counts (a count is never rounded into another).
struct Reader {
    ProfileSection section;
    char axis;

    std::string key(const char* name) const { return std::string(1, axis) + name; }
    bool count(const char* name, double bound, int32_t& out) const
    {
        double value = 0;
        if (!section.number(key(name).c_str(), -bound, bound, true, value, "not a count in range"))
            return false;
        out = int32_t(value);
        return true;
    }
    void bad(const char* name, const std::string& value, const char* why) const
    {
        section.bad(key(name).c_str(), value, why);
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
        const Reader r{ProfileSection(kSection, problems, kIniFile), kAxisNames[axis]};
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
        // The whole list or none of it.
        std::vector<double> marks;
        if (r.section.numbers(r.key("Marks").c_str(), 1, DspModel::kMarkLimit, a.travel[0], a.travel[1], true, marks,
                              "counts within the travel, at most 64"))
            a.marks.assign(marks.begin(), marks.end());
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
