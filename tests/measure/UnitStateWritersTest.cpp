// The unit state is written only by each field's owner, and a test plays one through a scope
// that puts back what it found.
#include "measure/MeasureState.h"
#include "programs/core/ProgramManager.h"
#include "support/ScopedUnitState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// No owner's key is a whole class outside its owner's source file, so none can be made here, and
// every shared name is a const view.
template <class T>
concept Complete = requires
{
    sizeof(T);
};
static_assert(!Complete<ProgramStateKey>);
static_assert(!Complete<MeasuringKey>);
static_assert(!Complete<ModalKey>);
static_assert(!Complete<ScreensKey>);
static_assert(!Complete<SetupKey>);
static_assert(!Complete<SwitchOnKey>);
// The measurement's flag changes only through its operations: no setter hands the key on.
template <class M>
concept SetsMeasuring = requires(M& m)
{
    m.setMeasuring(true);
};
static_assert(!SetsMeasuring<MeasurementState>);
// Nor is the program state written past the program manager's own operations.
template <class S>
concept TakesProgramState = requires(S& s)
{
    s = kProgramRunning;
};
template <class M>
concept SetsProgramState = requires(M& m)
{
    m.setState(kProgramRunning);
};
static_assert(!TakesProgramState<ManagerState>);
static_assert(!SetsProgramState<ProgramManager>);
static_assert(std::is_const_v<std::remove_reference_t<decltype(gUnitState)>>);
static_assert(std::is_const_v<std::remove_reference_t<decltype(gMeasuring)>>);

TEST(UnitStateWriters, aScopePutsBackWhatItFoundAlsoAnOwnersWriteInsideIt)
{
    const UnitState before = gUnitState;
    {
        ScopedUnitState outer;
        outer.setViewMode(3);
        outer.setProgram(kProgramRunning);
        {
            ScopedUnitState inner;
            inner.setViewMode(1);
            if (before.measuring())
                gMeasurement.endForViewChange();
            else
                gMeasurement.begin(true);
            EXPECT_EQ(gUnitState.viewMode(), 1);
            EXPECT_NE(gMeasuring, before.measuring());
        }
        EXPECT_EQ(gUnitState.viewMode(), 3);
        EXPECT_EQ(gMeasuring, before.measuring());
        EXPECT_TRUE(gUnitState.programRunning());
    }
    EXPECT_EQ(gUnitState.viewMode(), before.viewMode());
    EXPECT_EQ(gUnitState.program(), before.program());
}

// The source tree as the compiler cannot hold it: each field of the unit state is written only in
// its owner's file, no key is named anywhere else, no function another file can call hands its
// caller's value on with a key, and the measurement's plain setters are called only inside measure.
namespace ownedState {

struct Owner {
    const char* key;
    const char* file;  // under src/; empty: made only by test code
    std::vector<std::string> writes;
};

const std::vector<Owner>& owners()
{
    static const std::vector<Owner> table = {
        {"ProgramStateKey", "programs/core/ProgramManager.cpp", {"setProgram"}},
        {"MeasuringKey", "measure/MeasureState.cpp", {"setMeasuring"}},
        {"ModalKey", "ui/Window.cpp", {"setModalActive"}},
        {"SetupKey", "setup/SetupWindow.cpp", {"setSetupActive"}},
        {"ScreensKey",
         "screens/core/MainState.cpp",
         {"setViewMode", "setMainScreensBuilt", "setMainStartupPending", "setAutoDroEnabled"}},
        {"SwitchOnKey", "tarvo/ProgramEntry.cpp", {"switchOn"}},
        {"UnitStatePlayKey", "", {"play"}},
    };
    return table;
}

// The text with comments and the contents of literals blanked, lines kept.
std::string codeOnly(const std::string& text)
{
    std::string code = text;
    size_t i = 0;
    while (i < code.size()) {
        if (code.compare(i, 2, "//") == 0) {
            while (i < code.size() && code[i] != '\n')
                code[i++] = ' ';
        } else if (code.compare(i, 2, "/*") == 0) {
            const size_t end = code.find("*/", i + 2);
            const size_t stop = end == std::string::npos ? code.size() : end + 2;
            for (; i < stop; ++i)
                if (code[i] != '\n')
                    code[i] = ' ';
        } else if (code[i] == '"' || code[i] == '\'') {
            const char quote = code[i++];
            while (i < code.size() && code[i] != quote && code[i] != '\n') {
                if (code[i] == '\\' && i + 1 < code.size())
                    code[i++] = ' ';
                code[i++] = ' ';
            }
            ++i;
        } else {
            ++i;
        }
    }
    return code;
}

struct Source {
    std::string path;  // under src/
    std::string code;
};

std::vector<Source> readSources()
{
    std::vector<Source> sources;
    const char* root = std::getenv("TARVO_SOURCE_DIR");
    if (root == nullptr)
        return sources;
    const std::filesystem::path src = std::filesystem::path(root) / "src";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
            continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        sources.push_back({std::filesystem::relative(entry.path(), src).generic_string(), codeOnly(text.str())});
    }
    return sources;
}

bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The places of the word (not part of a longer name) in the code.
std::vector<size_t> wordPlaces(const std::string& code, const std::string& word)
{
    std::vector<size_t> places;
    for (size_t at = code.find(word); at != std::string::npos; at = code.find(word, at + 1)) {
        const size_t end = at + word.size();
        if ((at == 0 || !isWordChar(code[at - 1])) && (end >= code.size() || !isWordChar(code[end])))
            places.push_back(at);
    }
    return places;
}

std::string where(const Source& source, size_t at)
{
    return source.path + ":" + std::to_string(1 + std::count(source.code.begin(), source.code.begin() + at, '\n'));
}

// The body of the class or struct of that name in the code, or empty.
std::string classBody(const std::string& code, const std::string& name)
{
    for (const char* kind : {"class ", "struct "}) {
        for (size_t at : wordPlaces(code, name)) {
            const size_t k = std::strlen(kind);
            if (at < k || code.compare(at - k, k, kind) != 0)
                continue;
            const size_t open = code.find_first_of("{;", at);
            if (open == std::string::npos || code[open] != '{')
                continue;
            int depth = 0;
            for (size_t i = open; i < code.size(); ++i) {
                depth += code[i] == '{' ? 1 : code[i] == '}' ? -1 : 0;
                if (depth == 0)
                    return code.substr(open, i - open);
            }
        }
    }
    return std::string();
}

// Whether the place lies inside the body of a class or struct defined in the same code.
bool insideFileClass(const std::string& code, size_t place)
{
    for (const char* kind : {"class ", "struct "}) {
        for (size_t at = code.find(kind); at != std::string::npos && at < place; at = code.find(kind, at + 1)) {
            const size_t open = code.find_first_of("{;(", at);
            if (open == std::string::npos || code[open] != '{' || open > place)
                continue;
            int depth = 0;
            size_t close = open;
            for (; close < code.size(); ++close) {
                depth += code[close] == '{' ? 1 : code[close] == '}' ? -1 : 0;
                if (depth == 0)
                    break;
            }
            if (place < close)
                return true;
        }
    }
    return false;
}

// Whether a header declares the function where any other file may call it: a free function, or a
// member under public.
bool callableElsewhere(const std::vector<Source>& sources, const std::string& owner, const std::string& name)
{
    for (const Source& header : sources) {
        if (header.path.size() < 2 || header.path.compare(header.path.size() - 2, 2, ".h") != 0)
            continue;
        if (owner.empty()) {
            if (!wordPlaces(header.code, name).empty())
                return true;
            continue;
        }
        const std::string body = classBody(header.code, owner);
        for (size_t at : wordPlaces(body, name)) {
            // The last access label before the declaration says; none counts as public.
            size_t label = std::string::npos;
            bool open = true;
            for (const char* access : {"public:", "private:", "protected:"}) {
                const size_t found = body.rfind(access, at);
                if (found != std::string::npos && (label == std::string::npos || found > label)) {
                    label = found;
                    open = std::strcmp(access, "public:") == 0;
                }
            }
            if (open)
                return true;
        }
    }
    return false;
}

// Every function in the owners' files whose whole body hands one of its own parameters on with the
// key, and that another file can call: "file:line name".
std::vector<std::string> publicForwarders(const std::vector<Source>& sources)
{
    static const std::regex forward(R"(([A-Za-z_]\w*(?:::[A-Za-z_]\w*)?)\s*\(([^()]*)\)\s*(?:const\s*)?\{\s*)"
                                    R"(UnitState::\w+\(\s*(\w+)\s*\(\s*\)\s*,\s*(\w+)\s*\)\s*;\s*\})");
    std::vector<std::string> found;
    for (const Source& source : sources) {
        const bool ownerFile = std::any_of(owners().begin(), owners().end(),
                                           [&](const Owner& owner) { return source.path == owner.file; });
        if (!ownerFile)
            continue;
        for (auto match = std::sregex_iterator(source.code.begin(), source.code.end(), forward);
             match != std::sregex_iterator(); ++match) {
            const std::string name = (*match)[1];
            const std::string parameters = (*match)[2];
            if (wordPlaces(parameters, (*match)[4]).empty())
                continue;
            const size_t colons = name.find("::");
            const std::string owner = colons == std::string::npos ? std::string() : name.substr(0, colons);
            const std::string function = colons == std::string::npos ? name : name.substr(colons + 2);
            // A definition inside a class of the file itself is out of every other file's reach.
            if (owner.empty() && insideFileClass(source.code, match->position()))
                continue;
            if (callableElsewhere(sources, owner, function))
                found.push_back(where(source, match->position()) + " " + name);
        }
    }
    return found;
}

const std::vector<Source>& sources()
{
    static const std::vector<Source> tree = readSources();
    return tree;
}

}  // namespace ownedState

TEST(UnitStateOwners, eachFieldIsWrittenAndItsKeyNamedInItsOwnersFileAlone)
{
    using namespace ownedState;
    ASSERT_GT(sources().size(), 100u) << "the source tree under TARVO_SOURCE_DIR was not read";
    std::vector<std::string> faults;
    for (const Owner& owner : owners()) {
        std::map<std::string, int> writes;
        for (const Source& source : sources()) {
            if (source.path.rfind("services/UnitState.", 0) == 0)
                continue;
            const bool own = source.path == owner.file;
            for (const std::string& write : owner.writes)
                for (size_t at : wordPlaces(source.code, "UnitState::" + write)) {
                    ++writes[write + (own ? "" : " foreign")];
                    if (!own)
                        faults.push_back(where(source, at) + ": UnitState::" + write + " outside " +
                                         (owner.file[0] != '\0' ? owner.file : "test code"));
                }
            if (!own)
                for (size_t at : wordPlaces(source.code, owner.key))
                    faults.push_back(where(source, at) + ": names " + owner.key);
        }
        for (const std::string& write : owner.writes)
            std::cout << owner.key << " " << write << ": " << writes[write] << " in the owner's file, "
                      << writes[write + " foreign"] << " elsewhere\n";
    }
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

TEST(UnitStateOwners, noFunctionAnotherFileCanCallHandsItsCallersValueOnWithAKey)
{
    using namespace ownedState;
    ASSERT_GT(sources().size(), 100u);
    EXPECT_EQ(publicForwarders(sources()), std::vector<std::string>());
}

TEST(UnitStateOwners, theMeasurementsPlainSettersAreCalledInsideMeasureAlone)
{
    using namespace ownedState;
    ASSERT_GT(sources().size(), 100u);
    const auto header = std::find_if(sources().begin(), sources().end(),
                                     [](const Source& source) { return source.path == "measure/MeasureState.h"; });
    ASSERT_NE(header, sources().end());
    const std::string body = classBody(header->code, "MeasurementState");
    std::vector<std::string> setters;
    static const std::regex declared(R"(\bvoid\s+((?:set|take)\w*)\s*\()");
    for (auto match = std::sregex_iterator(body.begin(), body.end(), declared); match != std::sregex_iterator();
         ++match)
        setters.push_back((*match)[1]);
    ASSERT_GE(setters.size(), 5u) << "the setters were not found in measure/MeasureState.h";

    std::vector<std::string> faults;
    static const std::regex call(R"(\bgMeasurement\s*\.\s*(\w+)\s*\()");
    static const std::regex alias(R"((\bconst\s+)?\bMeasurementState\s*[&*])");
    for (const Source& source : sources()) {
        if (source.path.rfind("measure/", 0) == 0)
            continue;
        if (source.code.find("MeasurementState") == std::string::npos &&
            source.code.find("gMeasurement") == std::string::npos)
            continue;
        for (auto match = std::sregex_iterator(source.code.begin(), source.code.end(), call);
             match != std::sregex_iterator(); ++match)
            if (std::find(setters.begin(), setters.end(), (*match)[1]) != setters.end())
                faults.push_back(where(source, match->position()) + ": gMeasurement." + std::string((*match)[1]));
        for (auto match = std::sregex_iterator(source.code.begin(), source.code.end(), alias);
             match != std::sregex_iterator(); ++match)
            if (!(*match)[1].matched)
                faults.push_back(where(source, match->position()) + ": a writable MeasurementState");
    }
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

}  // namespace
