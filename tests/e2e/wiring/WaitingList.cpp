// The waiting list: the defaults that may still say "not connected", and its check inside the run.
#include "WaitingList.h"

#include "WiringRun.h"
#include "module/NotConnected.h"
#include "services/Video.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace wiring {
namespace {

// The waiting list: each default that no built module answers yet, with the planned module folder
// (cmake/Layers.cmake) that will, and a call of it. The only functions that may say "not
// connected"; inside the running program each row's call must still say so, and its folder must
// be a planned module whose folder does not exist yet. A module that answers a row takes it off.
struct Waiting {
    const char* function;
    const char* folder;
    void (*call)();
};

// Empty once every module that answers a row is built; a vector, since an array cannot be.
const std::vector<Waiting> kWaiting = {};

const std::string kNotConnected = " not connected";

bool isWaiting(const std::string& function)
{
    return std::any_of(std::begin(kWaiting), std::end(kWaiting),
                       [&](const Waiting& row) { return function == row.function; });
}

// The module folders of the layer map that have no folder under src/ yet; false when the map was
// not read. Every planned module may be built, so an empty set is no fault.
bool plannedFolders(std::set<std::string>& planned)
{
    const char* source = std::getenv("TARVO_SOURCE_DIR");
    if (source == nullptr)
        return false;
    std::ifstream layers(std::string(source) + "/cmake/Layers.cmake");
    std::string line;
    bool found = false;
    bool inMap = false;
    while (std::getline(layers, line)) {
        std::istringstream words(line);
        std::string folder;
        if (!(words >> folder) || folder[0] == '#')
            continue;
        if (folder == "set(TARVO_LAYERS") {
            found = true;
            inMap = true;
            continue;
        }
        if (folder == ")")
            inMap = false;
        if (inMap && !std::filesystem::exists(std::string(source) + "/src/" + folder + "/CMakeLists.txt"))
            planned.insert(folder);
    }
    return found;
}

// A row names the module folder that will answer it, or, once that module exists and answers only
// part of its hand-overs, the source file of the module that will: "video/core/MultiEdge.cpp".
bool namesSourceFile(const std::string& folder)
{
    const auto ends = [&](const char* tail) {
        const std::string t(tail);
        return folder.size() > t.size() && folder.compare(folder.size() - t.size(), t.size(), t) == 0;
    };
    return ends(".cpp") || ends(".h");
}

// Empty when the row still waits for a planned module or source file; otherwise what is wrong with it.
std::string folderFault(const Waiting& row, const std::set<std::string>& planned)
{
    const std::string folder(row.folder);
    if (namesSourceFile(folder)) {
        const char* source = std::getenv("TARVO_SOURCE_DIR");
        const std::string module = folder.substr(0, folder.rfind('/'));
        const bool inMap = source != nullptr && module != folder &&
                           std::filesystem::exists(std::string(source) + "/src/" + module + "/CMakeLists.txt");
        if (inMap && !std::filesystem::exists(std::string(source) + "/src/" + folder))
            return "";
        if (planned.count(module) == 1)
            return std::string(row.function) + ": \"" + folder +
                   "\" names a file of a module not built: name the module";
        return std::string(row.function) + ": \"" + folder + "\" exists or is not in a built module";
    }
    if (planned.count(folder) == 1)
        return "";
    return std::string(row.function) + ": \"" + folder + "\" is not a planned module folder (built or unknown)";
}

// Run inside the program with the notices on: the row's call still reaches its default.
std::string callFault(const Waiting& row)
{
    LogCapture log;
    row.call();
    if (log.contains(row.function + kNotConnected))
        return "";
    return std::string(row.function) + " no longer says it is not connected: a provider answers, take the row off";
}

// Every row, once, inside the running program; the notices forget what was logged before.
void everyWaitingRowStillWaits()
{
    std::set<std::string> planned;
    ASSERT_TRUE(plannedFolders(planned)) << "the layer map was not found";
    setNotConnectedNotices(true);
    for (const Waiting& row : kWaiting) {
        EXPECT_EQ(folderFault(row, planned), "");
        EXPECT_EQ(callFault(row), "");
    }
}

const Links kWaitingListLinks{
    {"waiting list", everyWaitingRowStillWaits},
};

}  // namespace
}  // namespace wiring

bool isWaitingFunction(const std::string& function) { return wiring::isWaiting(function); }

std::vector<std::string> unexpectedNotConnected(const std::vector<std::string>& lines)
{
    using wiring::kNotConnected;
    std::vector<std::string> unexpected;
    for (const std::string& line : lines) {
        if (line.size() > kNotConnected.size() &&
            line.compare(line.size() - kNotConnected.size(), kNotConnected.size(), kNotConnected) == 0) {
            const std::string function = line.substr(0, line.size() - kNotConnected.size());
            if (!wiring::isWaiting(function))
                unexpected.push_back(function);
        }
    }
    return unexpected;
}

namespace wiring {

// The checks of the waiting list catch a planted row: a folder that is built or not in the layer
// map, and a call that no longer reaches a default.
TEST(Wiring, aPlantedWaitingRowFails)
{
    std::set<std::string> planned;
    ASSERT_TRUE(plannedFolders(planned)) << "the layer map was not found";
    // A module the map plans and the tree does not hold yet (the map may have none left).
    planned.insert("plannedmodule");
    struct Case {
        const char* folder;
        bool fault;
    };
    for (const Case& c :
         {Case{"features", true}, Case{"screens/core", true}, Case{"nosuch", true}, Case{"plannedmodule", false},
          Case{"screens/core/NoSuchFile.cpp", false}, Case{"screens/core/MainState.cpp", true},
          Case{"nosuch/File.cpp", true}, Case{"plannedmodule/File.cpp", true}}) {
        const Waiting row{"Video::clearPendingEdgeMarks", c.folder, [] {}};
        EXPECT_EQ(!folderFault(row, planned).empty(), c.fault) << c.folder;
    }

    const bool notices = notConnectedNotices();
    setNotConnectedNotices(true);
    const Waiting answered{"Video::clearPendingEdgeMarks", "video", [] {}};
    EXPECT_FALSE(callFault(answered).empty()) << "a call that logs nothing has a provider";
    const Waiting waiting{"Video::clearPendingEdgeMarks", "video", [] { video().clearPendingEdgeMarks(); }};
    EXPECT_EQ(callFault(waiting), "");
    setNotConnectedNotices(notices);
}

}  // namespace wiring
