// The built program without a window: started headless, it runs on the real clock until a stop
// signal, then shuts down as on closing the panel; and each ready-made machine of scripts/machine
// starts clean there.
#include "platform/atomicwrite/AtomicWrite.h"
#include "platform/boarddrv/DspModel.h"
#include "platform/boarddrv/ProbeScene.h"
#include "platform/boarddrv/SimulatedBoard.h"
#include "platform/camera/CameraSimSection.h"
#include "platform/camera/SimCamera.h"
#include "platform/ini/ProfileFile.h"
#include "serial/GaugeInput.h"
#include "support/PseudoTerminal.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace bd = platform::boarddrv;

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kStarted = "Called Start Tarvo Event - OK";
constexpr const char* kMainEnd = "Main end: tarvo/tarvo";

std::string builtProgram()
{
    const char* dir = std::getenv("TARVO_BUILD_DIR");
    return dir != nullptr ? std::string(dir) + "/bin/tarvo" : std::string();
}

// What a run is started with beside its unit folder: arguments, the folder it starts in, and
// variables set over the test's own (HOME among them, so that no fallback folder is the user's).
struct RunSetting {
    std::vector<std::string> arguments;
    std::string workingFolder;
    std::vector<std::pair<std::string, std::string>> variables;
};

// One headless run of the built program in a unit folder, its terminal lines read as they come.
class HeadlessRun {
public:
    explicit HeadlessRun(const std::string& home, const RunSetting& setting = {})
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        const std::string program = builtProgram();
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : setting.arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        mPid = fork();
        if (mPid == 0) {
            dup2(fds[1], 1);
            dup2(fds[1], 2);
            close(fds[0]);
            close(fds[1]);
            setenv("TARVO_HOME", home.c_str(), 1);
            setenv("TARVO_HOST", "headless", 1);
            setenv("TARVO_NO_REEXEC", "1", 1);
            unsetenv("TARVO_USB");
            for (const auto& [name, value] : setting.variables)
                setenv(name.c_str(), value.c_str(), 1);
            if (!setting.workingFolder.empty() && chdir(setting.workingFolder.c_str()) != 0)
                _exit(126);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        close(fds[1]);
        mOut = fds[0];
        fcntl(mOut, F_SETFL, O_NONBLOCK);
    }
    // Waits for the program to end by itself: its status, or -1 when it still runs after the time.
    int waitForEnd(int seconds)
    {
        const auto end = Clock::now() + std::chrono::seconds(seconds);
        int status = -1;
        while (Clock::now() < end) {
            readFor(mOut >= 0 ? 50 : 0);
            if (waitpid(mPid, &status, WNOHANG) == mPid) {
                mEnded = true;
                while (mOut >= 0 && readFor(0)) {
                }
                return status;
            }
            if (mOut < 0)
                usleep(50000);
        }
        return -1;
    }
    // The program's terminal goes: its reader closes the pipe.
    void closeTerminal()
    {
        close(mOut);
        mOut = -1;
    }
    pid_t pid() const { return mPid; }
    bool hasLine(const std::string& text) const
    {
        return std::any_of(mLines.begin(), mLines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    ~HeadlessRun()
    {
        if (mPid > 0 && !mEnded) {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
        }
        if (mOut >= 0)
            close(mOut);
    }
    // Reads until a line equal to the text came or the time is up.
    bool waitForLine(const std::string& line, int seconds)
    {
        const auto end = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < end) {
            for (const std::string& l : mLines)
                if (l == line)
                    return true;
            if (!readFor(100))
                return false;
        }
        return false;
    }
    void runFor(int milliseconds)
    {
        const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
        while (Clock::now() < end && readFor(50)) {
        }
    }
    // Sends the signal and waits for the end; the time it took, -1 when it did not end in 60 s.
    // mainEnded: the time until the program logged the end of its main, -1 when it did not.
    double stop(int signal, int& status, double& mainEnded)
    {
        const auto start = Clock::now();
        mainEnded = -1;
        kill(mPid, signal);
        while (Clock::now() - start < std::chrono::seconds(60)) {
            const std::size_t seen = mLines.size();
            readFor(10);
            noteLine(seen, start, mainEnded);
            if (waitpid(mPid, &status, WNOHANG) == mPid) {
                mEnded = true;
                const double ended = std::chrono::duration<double>(Clock::now() - start).count();
                for (std::size_t rest = mLines.size(); readFor(0); rest = mLines.size())
                    noteLine(rest, start, mainEnded);
                return ended;
            }
        }
        return -1;
    }
    const std::vector<std::string>& lines() const { return mLines; }
    bool started() const { return mPid > 0 && mOut >= 0; }

private:
    void noteLine(std::size_t from, Clock::time_point start, double& mainEnded) const
    {
        for (std::size_t i = from; i < mLines.size() && mainEnded < 0; ++i)
            if (mLines[i] == kMainEnd)
                mainEnded = std::chrono::duration<double>(Clock::now() - start).count();
    }
    // False at the end of the output.
    bool readFor(int milliseconds)
    {
        if (mOut < 0)
            return false;
        pollfd fd = {mOut, POLLIN, 0};
        poll(&fd, 1, milliseconds);
        char buffer[4096];
        const ssize_t n = read(mOut, buffer, sizeof buffer);
        if (n == 0)
            return false;
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] == '\n') {
                mLines.push_back(mPartial);
                mPartial.clear();
            } else {
                mPartial += buffer[i];
            }
        }
        return true;
    }

    pid_t mPid = -1;
    int mOut = -1;
    bool mEnded = false;
    std::string mPartial;
    std::vector<std::string> mLines;
};

long unitFileSize(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

std::string unitFileStart(const std::string& path, std::size_t count)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes(count, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    return in ? bytes : std::string();
}

std::string lowerCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return text;
}

}  // namespace

TEST(Headless, aStopSignalEndsTheRunCleanlyAndKeepsTheSettings)
{
    ASSERT_FALSE(builtProgram().empty()) << "TARVO_BUILD_DIR is not set";
    // SIGHUP: the terminal or the ssh session that started the unit closed.
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        // The unit folder in memory where the machine has one: the settings' durable write at the
        // end then takes no disk time, which a parallel build's writes can stretch past ten seconds.
        TempDir home("/dev/shm");
        HeadlessRun run(home.path());
        ASSERT_TRUE(run.started());
        ASSERT_TRUE(run.waitForLine(kStarted, 60));
        // It keeps running on its own: no script ends it.
        run.runFor(1500);
        ASSERT_EQ(unitFileSize(home.file("sram.bin")), -1) << "the settings are saved at the end only";
        int status = -1;
        double mainEnded = -1;
        // It ends by itself, and no part of its shutdown waited out a limit: a thread that does
        // not stop when told is ended by force at the limit, and says so. (A bound on the seconds
        // it takes would be one on the machine's load.)
        EXPECT_GE(run.stop(signal, status, mainEnded), 0.0);
        EXPECT_GE(mainEnded, 0.0);
        EXPECT_FALSE(run.hasLine("did not stop")) << "a thread had to be ended by force";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_GT(unitFileSize(home.file("sram.bin")), 0);
        const std::vector<std::string>& lines = run.lines();
        for (const char* step : {"Tarvo shutting down", kMainEnd})
            EXPECT_NE(std::find(lines.begin(), lines.end(), step), lines.end()) << step;
    }
}

// Saves to the drive killed at each step (a power cut) leave their temporaries beside a part
// program, an archived image and the settings copy; the next start of the program removes them,
// and leaves the one a live save (here a process holding its lock) owns, and the stored files.
TEST(Headless, theStartRemovesTheTemporariesOfKilledDriveSaves)
{
    ASSERT_FALSE(builtProgram().empty()) << "TARVO_BUILD_DIR is not set";
    TempDir home("/dev/shm");
    const std::string drive = home.file("usb");
    ASSERT_EQ(mkdir(drive.c_str(), 0700), 0);
    ASSERT_EQ(mkdir((drive + "/images").c_str(), 0700), 0);
    using Step = platform::AtomicWriteStep;
    struct Killed {
        std::string path;
        Step at;
    } killed[] = {{drive + "/Part.prg", Step::kOpened},
                  {drive + "/Part.prg", Step::kHalfWritten},
                  {drive + "/images/7.vqf", Step::kBeforeRename},
                  {drive + "/settings.bin", Step::kHalfWritten}};
    static Step sKillAt;
    const std::string bytes(4000, 'p');
    for (const Killed& k : killed) {
        const pid_t child = fork();
        if (child == 0) {
            sKillAt = k.at;
            platform::setAtomicWriteStepHook([](Step step) {
                if (step == sKillAt)
                    kill(getpid(), SIGKILL);
            });
            platform::writeFileAtomically(k.path.c_str(), bytes.data(), bytes.size());
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << k.path;
    }
    std::ofstream(drive + "/Kept.prg") << "a stored program";
    const std::string live = drive + "/Live.prg.tmp999999";
    std::ofstream(live) << "half";
    HeldLock holder(live);
    ASSERT_TRUE(holder.locked());
    auto temporaries = [&] {
        std::vector<std::string> found;
        for (const std::string& folder : {drive, drive + "/images"})
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                if (entry.path().filename().string().find(".tmp") != std::string::npos)
                    found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    };
    ASSERT_EQ(temporaries().size(), 5u);

    HeadlessRun run(home.path());
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.waitForLine(kStarted, 60));
    EXPECT_EQ(temporaries(), std::vector<std::string>{"Live.prg.tmp999999"});
    EXPECT_TRUE(std::filesystem::exists(drive + "/Kept.prg"));
    int status = -1;
    double mainEnded = -1;
    run.stop(SIGTERM, status, mainEnded);
}

TEST(Machines, eachReadyMadeMachineStartsClean)
{
    const char* source = std::getenv("TARVO_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    ASSERT_FALSE(builtProgram().empty());
    struct Case {
        const char* name;
        bool dspStage;
        bool gauge;  // port 0 polls the gauge box (no CNC, no optical edge, not three-dimensional)
    } cases[] = {{"video", false, true},
                 {"video-cnc", true, false},
                 {"probe-3d", true, false},
                 {"optical-edge", true, false},
                 {"manual", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir home;
        const std::string dir = home.file("unit");
        const std::string command =
            "TARVO_BIN='" + builtProgram() + "' '" + source + "/scripts/machine' " + c.name + " '" + dir + "' 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string printed;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            printed += buffer;
        EXPECT_EQ(pclose(pipe), 0) << printed;
        EXPECT_NE(printed.find("TARVO_HOST=headless"), std::string::npos) << printed;
        EXPECT_GT(unitFileSize(dir + "/tarvo.ini"), 0);
        EXPECT_GT(unitFileSize(dir + "/sram.bin"), 0);
        for (const char* firmware : {"/dsp15.bin", "/sptn10.bin"})
            EXPECT_EQ(unitFileStart(dir + firmware, 2), c.dspStage ? std::string("\x0a\x00", 2) : std::string());

        HeadlessRun run(dir);
        ASSERT_TRUE(run.started());
        ASSERT_TRUE(run.waitForLine(kStarted, 60)) << "no start in 60 s";
        const auto sent = [&] {
            std::ifstream com(dir + "/COM1_debug.txt");
            std::stringstream text;
            text << com.rdbuf();
            return text.str();
        };
        // A unit with the gauge box polls it, however long a loaded machine takes to come to it;
        // the others have three seconds to show that they do not.
        if (c.gauge) {
            const auto end = Clock::now() + std::chrono::milliseconds(kPatientMs);
            while (Clock::now() < end && sent().find("A\r\n") == std::string::npos)
                run.runFor(100);
        } else {
            run.runFor(3000);
        }
        int status = -1;
        double mainEnded = -1;
        EXPECT_GE(run.stop(SIGTERM, status, mainEnded), 0.0);
        for (const std::string& line : run.lines()) {
            EXPECT_EQ(line.find("not connected"), std::string::npos) << line;
            EXPECT_EQ(lowerCase(line).find("error"), std::string::npos) << line;
        }
        // The gauge box answers every request: the unit never finds the line dead.
        EXPECT_EQ(sent().find("A\r\n") != std::string::npos, c.gauge) << sent().substr(0, 60);
    }
}

// A reader of the unit's terminal that goes away (a pipe closed, SIGPIPE sent by hand) neither ends
// the unit nor costs it its settings: the next stop signal still shuts it down whole.
TEST(Headless, aTerminalThatGoesAwayCostsTheUnitNothing)
{
    ASSERT_FALSE(builtProgram().empty());
    TempDir home("/dev/shm");
    HeadlessRun run(home.path());
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.waitForLine(kStarted, 60));
    run.closeTerminal();
    kill(run.pid(), SIGPIPE);
    EXPECT_EQ(run.waitForEnd(1), -1) << "still running";
    kill(run.pid(), SIGTERM);
    const int status = run.waitForEnd(60);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_GT(unitFileSize(home.file("sram.bin")), 0);
}

namespace {

// The processor time (user and system, seconds) the process's thread of that name has used; -1
// when there is none.
double threadSeconds(pid_t pid, const std::string& name)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& entry : std::filesystem::directory_iterator(tasks)) {
        std::ifstream comm(entry.path().string() + "/comm");
        std::string named;
        std::getline(comm, named);
        if (named != name)
            continue;
        // The fields after the name in parentheses: utime and stime are the 12th and 13th.
        std::string stat;
        std::getline(std::ifstream(entry.path().string() + "/stat"), stat);
        std::stringstream rest(stat.substr(stat.rfind(')') + 2));
        std::string field;
        double ticks = 0;
        for (int i = 1; i <= 13 && rest >> field; ++i)
            if (i >= 12)
                ticks += std::stod(field);
        return ticks / double(sysconf(_SC_CLK_TCK));
    }
    return -1;
}

// Sends the host's VERSION until the unit answers it on the peer.
bool answersVersion(PtyPeer& peer)
{
    std::string answer;
    for (int i = 0; i < 15 && answer.find("Tarvo\r") == std::string::npos; ++i) {
        peer.send("VERSION\r");
        answer += peer.read(15, 2000);
    }
    return answer.find("Tarvo\r") != std::string::npos;
}

}  // namespace

// A host that closes the unit's terminal (a pseudo terminal's master closed, as an unplugged
// adapter or gauge box leaves it) costs the port's reader next to nothing while it is gone, and
// a host that comes back under the terminal's name is answered. The name is a link, as the stable
// name a device manager gives an adapter that comes back under another number.
TEST(Headless, aPeerThatHangsUpCostsNoCoreAndOneThatComesBackIsAnswered)
{
    ASSERT_FALSE(builtProgram().empty());
    TempDir home("/dev/shm");
    auto host = std::make_unique<PtyPeer>();
    ASSERT_TRUE(host->isOpen());
    const std::string device = home.file("host-port");
    ASSERT_EQ(symlink(host->slavePath().c_str(), device.c_str()), 0);
    std::ofstream(home.file("tarvo.ini")) << "[Uart0]\nEmulated=0\nDevice=" << device << "\n";
    HeadlessRun run(home.path());
    ASSERT_TRUE(run.waitForLine(kStarted, 60));
    ASSERT_TRUE(answersVersion(*host));
    host.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const double before = threadSeconds(run.pid(), "Uart0 read");
    ASSERT_GE(before, 0);
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const double spent = threadSeconds(run.pid(), "Uart0 read") - before;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "the reader of a closed terminal: " << spent << " s of processor time in " << wall << " s ("
              << 100 * spent / wall << " % of a core)\n";
    EXPECT_LT(spent / wall, 0.02);
    // The host back on another terminal under the same name.
    host = std::make_unique<PtyPeer>();
    ASSERT_TRUE(host->isOpen());
    const std::string next = device + ".next";
    ASSERT_EQ(symlink(host->slavePath().c_str(), next.c_str()), 0);
    ASSERT_EQ(rename(next.c_str(), device.c_str()), 0);
    const auto back = std::chrono::steady_clock::now();
    EXPECT_TRUE(answersVersion(*host));
    std::cout << "answered " << std::chrono::duration<double>(std::chrono::steady_clock::now() - back).count()
              << " s after the host came back\n";
    kill(run.pid(), SIGTERM);
    run.waitForEnd(60);
    EXPECT_TRUE(run.hasLine("COM1: the peer hung up, the port waits for it to come back"));
    EXPECT_TRUE(run.hasLine("COM1: the peer that hung up is back on " + device));
}

// Arguments the program does not take start nothing: a usage line and status 2, at once.
TEST(Program, argumentsItDoesNotTakeStartNothing)
{
    ASSERT_FALSE(builtProgram().empty());
    const std::vector<std::vector<std::string>> cases = {
        {"--machine"}, {"--machine=video"}, {"--machine", "video", "extra"}, {"--machine", "nosuch"}, {"--help"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        SCOPED_TRACE(arguments.back());
        TempDir home;
        HeadlessRun run(home.path(), {arguments, "", {}});
        ASSERT_TRUE(run.started());
        const int status = run.waitForEnd(60);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
        EXPECT_TRUE(run.hasLine("usage: tarvo [--machine NAME]")) << run.lines().size();
        if (arguments.back() == "nosuch") {
            EXPECT_TRUE(run.hasLine("tarvo: unknown machine nosuch"));
        }
        EXPECT_FALSE(run.hasLine(kStarted));
        EXPECT_EQ(unitFileSize(home.file("sram.bin")), -1);
    }
}

// The unit's folder: a relative TARVO_HOME (and TARVO_USB) is the folder a shell user means, one
// that cannot be made or written, or whose settings image cannot be, is refused before the panel
// opens, and settings that could not be written at the end make the run a failure, said on the
// terminal.
TEST(Program, theUnitFolderIsTheOneMeantOrTheRunFails)
{
    ASSERT_FALSE(builtProgram().empty());
    TempDir top;
    const RunSetting here{{}, top.path(), {{"HOME", top.path()}, {"XDG_DATA_HOME", ""}}};
    {
        SCOPED_TRACE("relative");
        RunSetting relative = here;
        relative.variables.push_back({"TARVO_USB", "./stick"});
        HeadlessRun run("unit", relative);
        ASSERT_TRUE(run.waitForLine(kStarted, 60));
        kill(run.pid(), SIGTERM);
        const int status = run.waitForEnd(60);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_GT(unitFileSize(top.file("unit/sram.bin")), 0);
        EXPECT_EQ(unitFileSize(top.file(".local/share/tarvo/sram.bin")), -1);
        // The drive is made at the start: where the variable names it, not in the unit's folder.
        EXPECT_TRUE(std::filesystem::is_directory(top.file("stick")));
        EXPECT_FALSE(std::filesystem::exists(top.file("unit/usb")));
    }
    std::ofstream(top.file("plain")) << "a file\n";
    mkdir(top.file("locked").c_str(), 0500);
    mkdir(top.file("taken").c_str(), 0700);
    mkdir(top.file("taken/sram.bin").c_str(), 0700);
    struct Refused {
        std::string home;
        std::string line;
    };
    std::vector<Refused> refused = {
        {top.file("plain"), "Unable to make the unit folder " + top.file("plain")},
        {top.file("plain/unit"), "Unable to make the unit folder " + top.file("plain/unit")},
        {"taken", "Unable to write the settings image " + top.file("taken/sram.bin") + ": it is a folder"}};
    // The owner's rights bind all but the superuser.
    if (geteuid() != 0)
        refused.push_back({top.file("locked"), "Unable to write in the unit folder " + top.file("locked") + ": "});
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.home);
        HeadlessRun run(c.home, here);
        const int status = run.waitForEnd(60);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << status;
        EXPECT_TRUE(run.hasLine(c.line)) << (run.lines().empty() ? "" : run.lines().back());
        EXPECT_FALSE(run.hasLine("initializeHardware")) << "refused before the unit starts";
    }
    {
        SCOPED_TRACE("settings not written");
        TempDir home("/dev/shm");
        HeadlessRun run(home.path(), here);
        ASSERT_TRUE(run.waitForLine(kStarted, 60));
        // The image's name taken while the unit runs: its write at the end cannot be made.
        std::rename(home.file("sram.bin").c_str(), home.file("sram.bin.away").c_str());
        ASSERT_EQ(mkdir(home.file("sram.bin").c_str(), 0700), 0);
        kill(run.pid(), SIGTERM);
        const int status = run.waitForEnd(60);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << status;
        EXPECT_TRUE(run.hasLine("Unable to write SRAM to file sram.bin"));
    }
    chmod(top.file("locked").c_str(), 0700);
}

namespace {

// A command's terminal output and status.
struct Ran {
    int status = -1;
    std::string printed;
};

Ran runCommand(const std::string& command)
{
    Ran ran;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return ran;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        ran.printed += buffer;
    ran.status = pclose(pipe);
    return ran;
}

// A word for sh: in single quotes, each quote of its own closed, escaped and opened again.
std::string shellWord(const std::string& text)
{
    std::string word = "'";
    for (char c : text)
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string machineScript()
{
    const char* source = std::getenv("TARVO_SOURCE_DIR");
    return "TARVO_BIN=" + shellWord(builtProgram()) + " " + shellWord(std::string(source) + "/scripts/machine");
}

}  // namespace

// Each machine's settings image written from the terminal, into a folder of its own and over the
// unit scripts/machine made (its "tarvo.ini" naming the camera, the board and the port), says only
// what it did: no board is chosen then, and nothing is asked of one.
TEST(Machines, eachMachineIsWrittenFromTheTerminalWithoutAnErrorLine)
{
    ASSERT_NE(std::getenv("TARVO_SOURCE_DIR"), nullptr);
    ASSERT_FALSE(builtProgram().empty());
    for (const char* name : {"video", "video-cnc", "probe-3d", "optical-edge", "manual"}) {
        SCOPED_TRACE(name);
        TempDir top;
        const std::string made = top.file("made");
        ASSERT_EQ(runCommand(machineScript() + " " + name + " " + shellWord(made)).status, 0);
        for (const std::string& dir : {top.file("fresh"), made}) {
            SCOPED_TRACE(dir);
            const Ran ran = runCommand("TARVO_HOME=" + shellWord(dir) + " TARVO_USB=" + shellWord(top.file("usb")) +
                                       " TARVO_NO_REEXEC=1 " + shellWord(builtProgram()) + " --machine " + name);
            EXPECT_TRUE(WIFEXITED(ran.status) && WEXITSTATUS(ran.status) == 0) << ran.printed;
            // The settings were loaded, as the board's hand-overs would be asked for.
            EXPECT_NE(ran.printed.find("Loading Sram..."), std::string::npos) << ran.printed;
            EXPECT_EQ(lowerCase(ran.printed).find("error"), std::string::npos) << ran.printed;
            EXPECT_GT(unitFileSize(dir + "/sram.bin"), 0);
        }
    }
}

// What a run killed during its folder check could leave, a hidden file named after its process id,
// does not refuse a later run that has the same id (a container starts it with the same one).
TEST(Program, aCheckLeftByAKilledRunRefusesNoLaterOne)
{
    TempDir home;
    const Ran ran =
        runCommand("TARVO_HOME=" + shellWord(home.path()) + " TARVO_USB=" + shellWord(home.file("usb")) +
                   " TARVO_HOST=fake TARVO_NO_REEXEC=1 sh -c " +
                   shellWord("touch \"$TARVO_HOME/.write-check-$$\" && exec \"$0\"") + " " + shellWord(builtProgram()));
    EXPECT_TRUE(WIFEXITED(ran.status) && WEXITSTATUS(ran.status) == 0) << ran.printed;
    EXPECT_NE(ran.printed.find(kStarted), std::string::npos) << ran.printed;
}

// scripts/machine over a folder that holds a unit keeps it unless asked to replace it, and then
// keeps the old unit's files beside the new ones.
TEST(Machines, aUnitFoundInTheFolderIsKeptUnlessReplacedAndThenBackedUp)
{
    ASSERT_NE(std::getenv("TARVO_SOURCE_DIR"), nullptr);
    TempDir top;
    const std::string dir = top.file("unit");
    mkdir(dir.c_str(), 0700);
    std::string own = "; the operator's own unit\n[Uart0]\nEmulated=0\nDevice=/dev/ttyUSB0\n";
    for (int i = 0; i < 11; ++i)
        own += "; line " + std::to_string(i) + "\n";
    std::ofstream(dir + "/tarvo.ini") << own;

    Ran kept = runCommand(machineScript() + " video " + shellWord(dir));
    EXPECT_NE(kept.status, 0) << kept.printed;
    EXPECT_NE(kept.printed.find("--replace"), std::string::npos) << kept.printed;
    EXPECT_EQ(fileText(dir + "/tarvo.ini"), own);
    EXPECT_EQ(unitFileSize(dir + "/sram.bin"), -1);

    // A making that fails half way (here the program's part) leaves the folder as it was.
    Ran failed = runCommand("TARVO_BIN=/bin/false " +
                            shellWord(std::string(std::getenv("TARVO_SOURCE_DIR")) + "/scripts/machine") +
                            " --replace video-cnc " + shellWord(dir));
    EXPECT_NE(failed.status, 0) << failed.printed;
    EXPECT_EQ(fileText(dir + "/tarvo.ini"), own);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);

    Ran replaced = runCommand(machineScript() + " --replace video-cnc " + shellWord(dir));
    ASSERT_EQ(replaced.status, 0) << replaced.printed;
    EXPECT_NE(fileText(dir + "/tarvo.ini").find("DspStage=1"), std::string::npos);
    EXPECT_GT(unitFileSize(dir + "/sram.bin"), 0);
    EXPECT_EQ(unitFileStart(dir + "/dsp15.bin", 2), std::string("\x0a\x00", 2));
    std::vector<std::string> backups, made;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        (name.rfind("backup-", 0) == 0 ? backups : made).push_back(name);
    }
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(fileText(dir + "/" + backups[0] + "/tarvo.ini"), own);
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (std::vector<std::string>{"dsp15.bin", "sptn10.bin", "sram.bin", "tarvo.ini"}))
        << "nothing of the making left behind";

    // A second replacing within the same second keeps its own backup, and a folder that already
    // bears a backup's name (here one for each of the next seconds, in the README's DIR/backup-DATE
    // form) is not its to fill.
    std::set<std::string> decoys;
    const std::time_t now = std::time(nullptr);
    for (int second = 0; second < 10; ++second) {
        const std::time_t at = now + second;
        std::tm local{};
        char name[64];
        std::strftime(name, sizeof name, "backup-%Y%m%d-%H%M%S", localtime_r(&at, &local));
        if (mkdir((dir + "/" + name).c_str(), 0700) == 0) {
            std::ofstream(dir + "/" + name + "/mine") << "the operator's\n";
            decoys.insert(name);
        }
    }
    Ran again = runCommand(machineScript() + " --replace manual " + shellWord(dir));
    ASSERT_EQ(again.status, 0) << again.printed;
    EXPECT_EQ(fileText(dir + "/tarvo.ini").rfind("; manual machine", 0), 0u);
    std::vector<std::string> second;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (decoys.count(name) > 0) {
            EXPECT_EQ(
                std::distance(std::filesystem::directory_iterator(entry.path()), std::filesystem::directory_iterator()),
                1)
                << name;
        } else if (name.rfind("backup-", 0) == 0 && name != backups[0]) {
            second.push_back(name);
        }
    }
    ASSERT_EQ(second.size(), 1u) << again.printed;
    EXPECT_NE(fileText(dir + "/" + second[0] + "/tarvo.ini").find("DspStage=1"), std::string::npos);
    EXPECT_EQ(unitFileStart(dir + "/" + second[0] + "/dsp15.bin", 2), std::string("\x0a\x00", 2));
    EXPECT_FALSE(std::filesystem::exists(dir + "/dsp15.bin")) << "the manual machine has no board firmware";
}

// A replacing stopped dead (SIGKILL, a power cut) at any step of its changes to the folder leaves a
// whole file under each name of the unit, the old one's or the new one's, and the old unit whole:
// still in the folder, or in its backup.
TEST(Machines, aReplacingKilledAtAnyStepLeavesWholeFilesAndTheOldUnitKept)
{
    ASSERT_NE(std::getenv("TARVO_SOURCE_DIR"), nullptr);
    TempDir top;
    const std::string old = top.file("old");
    ASSERT_EQ(runCommand(machineScript() + " video-cnc " + shellWord(old)).status, 0);
    std::ofstream(old + "/tarvo.ini", std::ios::app) << "; the operator's own line\n";
    const std::vector<std::string> names = {"tarvo.ini", "sram.bin", "dsp15.bin", "sptn10.bin"};
    std::map<std::string, std::string> before;
    for (const std::string& name : names)
        before[name] = fileText(old + "/" + name);
    const auto holdsTheOldUnit = [&](const std::string& folder) {
        return std::all_of(names.begin(), names.end(), [&](const std::string& name) {
            return std::filesystem::is_regular_file(folder + "/" + name) &&
                   fileText(folder + "/" + name) == before[name];
        });
    };
    // What the replacing makes when nothing stops it.
    const std::string whole = top.file("whole");
    std::filesystem::copy(old, whole, std::filesystem::copy_options::recursive);
    ASSERT_EQ(runCommand(machineScript() + " --replace manual " + shellWord(whole)).status, 0);
    const std::string madeIni = fileText(whole + "/tarvo.ini");
    ASSERT_NE(madeIni, before["tarvo.ini"]);

    // Stand-ins for the file commands: each counts its call, does its work, and the one whose call
    // is the chosen one then kills the script.
    const std::string shims = top.file("shims");
    mkdir(shims.c_str(), 0700);
    for (const char* command : {"ln", "mv", "rm"}) {
        std::string real = runCommand(std::string("command -v ") + command).printed;
        real.erase(real.find_last_not_of('\n') + 1);
        ASSERT_FALSE(real.empty()) << command;
        const std::string shim = shims + "/" + command;
        std::ofstream(shim) << "#!/bin/sh\n"
                               "n=$(( $(cat \"$TEST_COUNT\") + 1 ))\n"
                               "echo \"$n\" >\"$TEST_COUNT\"\n"
                            << real
                            << " \"$@\"\n"
                               "s=$?\n"
                               "[ \"$n\" != \"$TEST_KILL_AT\" ] || kill -KILL \"$PPID\"\n"
                               "exit $s\n";
        chmod(shim.c_str(), 0700);
    }
    const std::string count = top.file("count");
    bool ranToItsEnd = false;
    for (int step = 1; step <= 40 && !ranToItsEnd; ++step) {
        SCOPED_TRACE("killed at call " + std::to_string(step));
        const std::string dir = top.file("unit" + std::to_string(step));
        std::filesystem::copy(old, dir, std::filesystem::copy_options::recursive);
        std::ofstream(count) << "0\n";
        const Ran ran = runCommand("PATH=" + shellWord(shims) + ":\"$PATH\" TEST_COUNT=" + shellWord(count) +
                                   " TEST_KILL_AT=" + std::to_string(step) + " " + machineScript() +
                                   " --replace manual " + shellWord(dir));
        ranToItsEnd = ran.status == 0;
        const std::string ini = fileText(dir + "/tarvo.ini");
        EXPECT_TRUE(ini == before["tarvo.ini"] || ini == madeIni) << ini;
        EXPECT_EQ(unitFileSize(dir + "/sram.bin"), 2097152) << "a whole image";
        for (const char* firmware : {"dsp15.bin", "sptn10.bin"})
            if (std::filesystem::exists(dir + "/" + firmware)) {
                EXPECT_EQ(fileText(dir + "/" + firmware), before[firmware]);
            }
        bool kept = holdsTheOldUnit(dir);
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().filename().string().rfind("backup-", 0) == 0)
                kept = kept || holdsTheOldUnit(entry.path().string());
        EXPECT_TRUE(kept) << ran.printed;
    }
    EXPECT_TRUE(ranToItsEnd) << "the replacing never ran to its end";
}

namespace {

int exitStatus(const Ran& ran) { return WIFEXITED(ran.status) ? WEXITSTATUS(ran.status) : -1; }

// A file's bytes as a short text that differs where they do (a settings image is 2 MiB).
std::string digest(const std::string& bytes)
{
    return std::to_string(bytes.size()) + " bytes, " + std::to_string(std::hash<std::string>()(bytes));
}

// A folder's entries with what each file holds ("->" and the target for a symbolic link), the
// backups' names aside.
std::map<std::string, std::string> unitEntries(const std::string& dir, std::vector<std::string>* backups = nullptr)
{
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("backup-", 0) == 0 && backups != nullptr)
            backups->push_back(entry.path().string());
        else if (entry.is_symlink())
            entries[name] = "-> " + std::filesystem::read_symlink(entry.path()).string();
        else
            entries[name] = entry.is_directory() ? "(folder)" : digest(fileText(entry.path().string()));
    }
    return entries;
}

}  // namespace

// Careless arguments touch nothing: an empty NAME or DIR is a usage error (it once meant video
// and the current folder), and a folder named like an option is a folder.
TEST(Machines, anEmptyArgumentIsAUsageErrorAndADashedFolderIsAFolder)
{
    ASSERT_NE(std::getenv("TARVO_SOURCE_DIR"), nullptr);
    TempDir top;
    const std::string here = "cd " + shellWord(top.path()) + " && ";
    ASSERT_EQ(runCommand(here + machineScript() + " video").status, 0);
    const std::map<std::string, std::string> before = unitEntries(top.path());
    const std::map<std::string, std::string> unit = unitEntries(top.file("video"));
    for (const char* args : {"--replace video ''", "''", "'' video", "--replace '' video", "video '' extra"}) {
        SCOPED_TRACE(args);
        const Ran ran = runCommand(here + machineScript() + " " + args);
        EXPECT_EQ(exitStatus(ran), 2) << ran.printed;
        EXPECT_NE(ran.printed.find("usage: scripts/machine"), std::string::npos) << ran.printed;
        EXPECT_EQ(unitEntries(top.path()), before);
        EXPECT_EQ(unitEntries(top.file("video")), unit);
    }
    const Ran dashed = runCommand(here + machineScript() + " manual -e-unit");
    ASSERT_EQ(dashed.status, 0) << dashed.printed;
    EXPECT_EQ(fileText(top.file("-e-unit") + "/tarvo.ini").rfind("; manual machine", 0), 0u);
    EXPECT_GT(unitFileSize(top.file("-e-unit") + "/sram.bin"), 0);
    const Ran again = runCommand(here + machineScript() + " --replace video -e-unit");
    ASSERT_EQ(again.status, 0) << again.printed;
    EXPECT_EQ(fileText(top.file("-e-unit") + "/tarvo.ini").rfind("; video machine", 0), 0u);
}

// A replacing that meets a file it cannot replace (immutable, or a rename refused) puts the old
// unit back whole, a symbolic link as the same link, and names where its copy is; a replacing
// that succeeds keeps in its backup what a relative link pointed to, not the link.
TEST(Machines, aReplacingThatCannotReplaceAFilePutsTheUnitBackAndNamesTheBackup)
{
    ASSERT_NE(std::getenv("TARVO_SOURCE_DIR"), nullptr);
    TempDir top;
    // Stand-in for mv: refuses to rename onto a settings image, as an immutable one is refused.
    const std::string shims = top.file("shims");
    mkdir(shims.c_str(), 0700);
    std::string mv = runCommand("command -v mv").printed;
    mv.erase(mv.find_last_not_of('\n') + 1);
    std::ofstream(shims + "/mv")
        << "#!/bin/sh\nfor a in \"$@\"; do last=$a; done\n"
           "case \"$last\" in */sram.bin) echo \"mv: Operation not permitted\" >&2; exit 1;; esac\n"
        << mv << " \"$@\"\n";
    chmod((shims + "/mv").c_str(), 0700);
    struct Case {
        const char* name;
        bool immutable;
    } cases[] = {{"a rename refused", false}, {"an immutable image", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = top.file(std::string("unit-") + (c.immutable ? "i" : "r"));
        ASSERT_EQ(runCommand(machineScript() + " video-cnc " + shellWord(dir)).status, 0);
        // The unit's settings kept beside it and linked by a relative name.
        mkdir((dir + "/conf").c_str(), 0700);
        std::filesystem::rename(dir + "/tarvo.ini", dir + "/conf/unit.ini");
        std::filesystem::create_symlink("conf/unit.ini", dir + "/tarvo.ini");
        std::string prefix;
        if (c.immutable) {
            if (runCommand("chattr +i " + shellWord(dir + "/sram.bin")).status != 0) {
                std::cout << "no immutable files here (chattr +i refused): that case is left out\n";
                continue;
            }
        } else {
            prefix = "PATH=" + shellWord(shims) + ":\"$PATH\" ";
        }
        const std::map<std::string, std::string> before = unitEntries(dir);
        const Ran ran = runCommand(prefix + machineScript() + " --replace manual " + shellWord(dir));
        if (c.immutable)
            runCommand("chattr -i " + shellWord(dir + "/sram.bin"));
        EXPECT_EQ(exitStatus(ran), 1) << ran.printed;
        std::vector<std::string> backups;
        EXPECT_EQ(unitEntries(dir, &backups), before) << ran.printed;
        ASSERT_EQ(backups.size(), 1u);
        EXPECT_NE(ran.printed.find(dir + "/sram.bin could not be replaced: the unit in " + dir +
                                   " is left as it was, and a copy of it is in " + backups[0]),
                  std::string::npos)
            << ran.printed;
        EXPECT_EQ(fileText(backups[0] + "/tarvo.ini"), fileText(dir + "/conf/unit.ini"));
        EXPECT_EQ(digest(fileText(backups[0] + "/sram.bin")), before.at("sram.bin"));
    }
    // Replaced: the backup holds the settings the link named, as a file.
    const std::string dir = top.file("unit-r");
    const std::string settings = fileText(dir + "/conf/unit.ini");
    const Ran replaced = runCommand(machineScript() + " --replace manual " + shellWord(dir));
    ASSERT_EQ(replaced.status, 0) << replaced.printed;
    std::vector<std::string> backups;
    unitEntries(dir, &backups);
    ASSERT_EQ(backups.size(), 2u);
    std::sort(backups.begin(), backups.end());
    EXPECT_NE(replaced.printed.find("the unit that was in " + dir + " is kept in " + backups[1]), std::string::npos)
        << replaced.printed;
    EXPECT_FALSE(std::filesystem::is_symlink(backups[1] + "/tarvo.ini"));
    EXPECT_EQ(fileText(backups[1] + "/tarvo.ini"), settings);
    EXPECT_EQ(fileText(dir + "/tarvo.ini").rfind("; manual machine", 0), 0u);
    EXPECT_EQ(fileText(dir + "/conf/unit.ini"), settings) << "the linked file is the operator's";
}

// The start line it prints is one a shell takes word for word and names the folder meant, whatever
// its name holds and wherever CDPATH looks; and a unit whose settings image could not be written is
// no unit made.
TEST(Machines, theStartLineNamesTheFolderMeantAndAFailedImageIsAFailure)
{
    ASSERT_NE(std::getenv("TARVO_SOURCE_DIR"), nullptr);
    TempDir top;
    // A folder of the same name where CDPATH would look first.
    mkdir(top.file("elsewhere").c_str(), 0700);
    mkdir(top.file("elsewhere/unit").c_str(), 0700);
    struct Named {
        std::string typed;  // DIR as given, from the folder top
        std::string variables;
        std::string meant;
    };
    const Named names[] = {
        {top.file("it's $(touch made-by-the-name) unit"), "", top.file("it's $(touch made-by-the-name) unit")},
        {"unit\n", "", top.file("unit\n")},
        {"unit", "CDPATH=" + shellWord(top.file("elsewhere")) + " ", top.file("unit")},
    };
    for (const Named& c : names) {
        SCOPED_TRACE(c.typed);
        Ran made = runCommand("cd " + shellWord(top.path()) + " && " + c.variables + machineScript() + " manual " +
                              shellWord(c.typed));
        ASSERT_EQ(made.status, 0) << made.printed;
        EXPECT_TRUE(std::filesystem::is_regular_file(c.meant + "/sram.bin"));
        std::string line;
        std::istringstream printed(made.printed);
        for (std::string l; std::getline(printed, l);)
            if (l.find("TARVO_HOST=headless") != std::string::npos)
                line = l;
        ASSERT_FALSE(line.empty()) << made.printed;
        // The words the shell makes of the line, without running it.
        Ran words = runCommand("cd " + shellWord(top.path()) +
                               " && bash -c 'eval \"set -- $1\"; printf \"%s\\n\" \"$@\"' _ " + shellWord(line));
        EXPECT_EQ(words.printed, "TARVO_HOME=" + c.meant + "\nTARVO_HOST=headless\n" + builtProgram() + "\n") << line;
    }
    EXPECT_EQ(unitFileSize(top.file("made-by-the-name")), -1);
    EXPECT_FALSE(std::filesystem::exists(top.file("elsewhere/unit/sram.bin")));

    // The program itself: a folder that cannot take the image is its failure, said on the terminal.
    TempDir home;
    mkdir(home.file("sram.bin").c_str(), 0700);
    std::ofstream(home.file("plain")) << "a file\n";
    const std::pair<std::string, std::string> unusable[] = {
        {home.path(), "Unable to write the settings image " + home.file("sram.bin") + ": it is a folder"},
        {home.file("plain"), "Unable to make the unit folder " + home.file("plain")},
    };
    for (const auto& [folder, line] : unusable) {
        SCOPED_TRACE(folder);
        Ran image = runCommand("TARVO_HOME=" + shellWord(folder) + " TARVO_USB=" + shellWord(home.file("usb")) + " " +
                               shellWord(builtProgram()) + " --machine video");
        EXPECT_TRUE(WIFEXITED(image.status) && WEXITSTATUS(image.status) == 1) << image.printed;
        EXPECT_NE(image.printed.find(line), std::string::npos) << image.printed;
    }
    // And the script: a program that fails, or ends well without writing the image, makes no unit.
    for (const char* program : {"/bin/false", "/bin/true"}) {
        SCOPED_TRACE(program);
        const std::string fresh = top.file(std::string("made by ") + (program + 5));
        Ran failed = runCommand("TARVO_BIN=" + std::string(program) + " " +
                                shellWord(std::string(std::getenv("TARVO_SOURCE_DIR")) + "/scripts/machine") +
                                " video " + shellWord(fresh));
        EXPECT_NE(failed.status, 0) << failed.printed;
        EXPECT_EQ(failed.printed.find("unit made"), std::string::npos) << failed.printed;
        EXPECT_FALSE(std::filesystem::exists(fresh));
        for (const auto& entry : std::filesystem::directory_iterator(top.path()))
            EXPECT_NE(entry.path().filename().string().rfind(".machine-new", 0), 0u) << "the making removed";
    }
    // A DIR that cannot take a unit's files is refused before anything is made, and left as it was.
    std::ofstream(top.file("a file")) << "mine\n";
    for (const char* name : {"sram.bin", "tarvo.ini"}) {
        const std::string dir = top.file(std::string("taken ") + name);
        mkdir(dir.c_str(), 0700);
        mkdir((dir + "/" + name).c_str(), 0700);
    }
    for (const char* dir : {"a file", "taken sram.bin", "taken tarvo.ini"}) {
        SCOPED_TRACE(dir);
        Ran refused = runCommand(machineScript() + " --replace video " + shellWord(top.file(dir)));
        EXPECT_NE(refused.status, 0) << refused.printed;
        EXPECT_EQ(refused.printed.find("unit made"), std::string::npos) << refused.printed;
        if (std::filesystem::is_directory(top.file(dir))) {
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(top.file(dir)),
                                    std::filesystem::directory_iterator()),
                      1);
        } else {
            EXPECT_EQ(fileText(top.file(dir)), "mine\n");
        }
    }
}

namespace {

// A piece of "tarvo.ini" as README.md shows it: a block fenced as "```ini", its first line a
// section, and its keys with the values the README means (the text before a " ;" comment).
struct IniBlock {
    std::string section;
    std::string text;
    std::vector<std::pair<std::string, std::string>> values;
};

std::string trimmed(const std::string& text)
{
    const std::size_t b = text.find_first_not_of(" \t");
    const std::size_t e = text.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : text.substr(b, e - b + 1);
}

// The README's "```ini" blocks; unmarked gets every other fenced block that opens with a section,
// which would be a piece of "tarvo.ini" no test loads.
std::vector<IniBlock> readmeIniBlocks(std::vector<std::string>& unmarked)
{
    std::ifstream in(std::string(std::getenv("TARVO_SOURCE_DIR")) + "/README.md");
    std::vector<IniBlock> blocks;
    bool fenced = false;
    bool ini = false;
    IniBlock block;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("```", 0) == 0) {
            if (fenced && ini)
                blocks.push_back(block);
            else if (fenced && block.text.rfind('[', 0) == 0)
                unmarked.push_back(block.text);
            ini = !fenced && trimmed(line.substr(3)) == "ini";
            fenced = !fenced;
            block = IniBlock();
            continue;
        }
        if (!fenced)
            continue;
        if (block.text.empty() && line.size() > 2 && line[0] == '[' && line.find(']') != std::string::npos)
            block.section = line.substr(1, line.find(']') - 1);
        block.text += line + "\n";
        const std::size_t eq = line.find('=');
        if (!ini || block.section.empty() || line[0] == '[' || line[0] == ';' || eq == std::string::npos)
            continue;
        std::string value = line.substr(eq + 1);
        for (std::size_t c = 0; c < value.size(); ++c)
            if (value[c] == ';' && (c == 0 || value[c - 1] == ' ' || value[c - 1] == '\t')) {
                value.resize(c);
                break;
            }
        block.values.emplace_back(trimmed(line.substr(0, eq)), trimmed(value));
    }
    return blocks;
}

std::vector<double> numberList(const std::string& text)
{
    std::vector<double> numbers;
    std::stringstream items(text);
    for (std::string item; std::getline(items, item, ',');)
        numbers.push_back(std::stod(item));
    return numbers;
}

simcamera::Settings gCameraSettings;

// The camera module's simulation control over settings of the test's own.
const camera::CameraSimulation kCameraControl = {
    [] { gCameraSettings = simcamera::Settings(); },
    [](const char* name, double value) { return int32_t(simcamera::setValue(gCameraSettings, name, value)); },
    [](const char* name, double* value) { return int32_t(simcamera::getValue(gCameraSettings, name, *value)); },
    [](int32_t index) { return simcamera::valueName(index); },
};

// What the block's section reader makes of the unit's "tarvo.ini" holding the block: every key
// taken with the README's value, and nothing refused.
void expectBlockInForce(const IniBlock& b)
{
    std::vector<std::string> problems;
    const double powerOn[3] = {0, 0, 0};
    if (b.section == "SimulatedBoard") {
        const bd::SimulatedBoardConfig c = bd::readBoardConfig(problems);
        for (const auto& [key, value] : b.values) {
            if (key == "PciRevision")
                EXPECT_EQ(c.pciRevision, std::stoul(value));
            else if (key == "DatagramQueue")
                EXPECT_EQ(c.datagramQueue, std::stoul(value));
            else if (key == "PnpInstance")
                EXPECT_EQ(c.pnpInstance, value);
            else  // the switches, read as the drivers read them
                EXPECT_EQ(platform::unitProfileReadInt("tarvo.ini", "SimulatedBoard", key.c_str(), -1),
                          std::stoi(value))
                    << key;
        }
    } else if (b.section == "SimulatedStage") {
        const bd::StageDescription d = bd::readStageDescription(problems);
        for (const auto& [key, value] : b.values) {
            const bd::StageAxis& a = d.axes[std::string("XYZQ").find(key[0])];
            const std::string name = key.substr(1);
            const std::vector<double> n = numberList(value);
            if (name == "Min" || name == "Max")
                EXPECT_EQ(a.travel[name == "Max"], n[0]) << key;
            else if (name == "LimitSwitches")
                EXPECT_EQ(a.switches, n[0] == 1) << key;
            else if (name == "Marks")
                EXPECT_EQ(std::vector<double>(a.marks.begin(), a.marks.end()), n) << key;
            else if (name == "Home")
                EXPECT_EQ(a.home, n[0]) << key;
            else
                EXPECT_EQ(a.followingErrorLimit, n[0]) << key;
        }
    } else if (b.section == "SimulatedProbe") {
        const bd::ProbeScene s = bd::readProbeScene(powerOn, problems);
        for (const auto& [key, value] : b.values) {
            const std::vector<double> n = numberList(value);
            const std::map<std::string, std::vector<double>> read = {
                {"Mounted", {double(s.mounted)}},
                {"TipDiameter", {s.tipDiameter}},
                {"SphereCentre", {s.sphere.centre, s.sphere.centre + 3}},
                {"SphereDiameter", {s.sphere.diameter}},
                {"BallCentre", {s.ball.centre, s.ball.centre + 3}},
                {"BallDiameter", {s.ball.diameter}},
                {"BlockLow", {s.blockLow, s.blockLow + 3}},
                {"BlockHigh", {s.blockHigh, s.blockHigh + 3}},
            };
            ASSERT_EQ(read.count(key), 1u) << key;
            EXPECT_EQ(read.at(key), n) << key;
        }
    } else if (b.section == "CameraSim") {
        platform::applyCameraSimSection(kCameraControl, problems);
        for (const auto& [key, value] : b.values) {
            double read = -1;
            EXPECT_TRUE(simcamera::getValue(gCameraSettings, key.c_str(), read)) << key;
            EXPECT_EQ(read, std::stod(value)) << key;
        }
    } else if (b.section == "SimulatedGauge") {
        EXPECT_EQ(readSimulatedGaugeResolution(problems), std::stod(b.values.at(0).second));
    } else {
        // Text settings (a terminal's path, the lamp's trace, a spooler's name), read whole.
        for (const auto& [key, value] : b.values) {
            char read[512];
            EXPECT_EQ(platform::unitProfileReadWhole("tarvo.ini", b.section.c_str(), key.c_str(), read, sizeof read),
                      platform::ProfileValue::Read)
                << key;
            EXPECT_EQ(read, value) << key;
        }
    }
    EXPECT_EQ(problems, std::vector<std::string>());
}

}  // namespace

namespace {

// The keys of a section that an ini text gives, as written.
std::set<std::string> keysOfSection(const std::string& text, const std::string& section)
{
    std::set<std::string> keys;
    std::stringstream lines(text);
    bool in = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind('[', 0) == 0)
            in = line == "[" + section + "]";
        else if (in && line.find('=') != std::string::npos && line[0] != ';')
            keys.insert(trimmed(line.substr(0, line.find('='))));
    }
    return keys;
}

}  // namespace

// Every piece of "tarvo.ini" the README shows, appended as written to the file scripts/machine made
// for a unit of its machine (what a user of a ready machine does, the file often holding that
// section already), is taken whole: its section's reader takes each value, each key the machine
// gave too is named as given again, and the program started on it logs no bad value.
TEST(Readme, everyTarvoIniBlockLoadsAsWrittenWithItsValuesInForce)
{
    ASSERT_NE(std::getenv("TARVO_SOURCE_DIR"), nullptr);
    std::vector<std::string> unmarked;
    const std::vector<IniBlock> blocks = readmeIniBlocks(unmarked);
    EXPECT_EQ(unmarked, std::vector<std::string>()) << "a piece of tarvo.ini is fenced as ```ini";
    std::set<std::string> sections;
    for (const IniBlock& b : blocks) {
        EXPECT_FALSE(b.section.empty()) << "an ```ini block opens with its section:\n" << b.text;
        sections.insert(b.section);
    }
    EXPECT_EQ(sections, (std::set<std::string>{"SimulatedBoard", "SimulatedStage", "SimulatedProbe", "SimulatedGauge",
                                               "Uart0", "CameraSim", "SimulatedLamp", "Printer"}));
    const char* old = std::getenv("TARVO_HOME");
    const std::string oldHome = old != nullptr ? old : "";
    TempDir top;
    // The probe's section is of the probe machine; the rest of the camera and CNC one.
    std::map<std::string, std::string> machines;
    std::size_t repeated = 0;
    for (const IniBlock& b : blocks) {
        SCOPED_TRACE(b.text);
        const std::string machine = b.section == "SimulatedProbe" ? "probe-3d" : "video-cnc";
        const std::string unit = top.file(machine);
        if (machines.count(machine) == 0) {
            Ran made = runCommand(machineScript() + " " + machine + " " + shellWord(unit));
            ASSERT_EQ(made.status, 0) << made.printed;
            machines[machine] = fileText(unit + "/tarvo.ini");
        }
        const std::string& made = machines[machine];
        std::ofstream(unit + "/tarvo.ini") << made << b.text;
        setenv("TARVO_HOME", unit.c_str(), 1);
        expectBlockInForce(b);
        setenv("TARVO_HOME", oldHome.c_str(), 1);
        std::string text = b.text;
        // The README's terminal may be another user's on this machine: the test's own stands in
        // its place, the rest of the line, its comment, as written.
        PtyPeer peer;
        const bool terminal = b.section == "Uart0";
        if (terminal) {
            const auto device =
                std::find_if(b.values.begin(), b.values.end(), [](const auto& v) { return v.first == "Device"; });
            ASSERT_NE(device, b.values.end());
            const std::string shown = "=" + device->second;
            ASSERT_NE(text.find(shown), std::string::npos);
            ASSERT_TRUE(peer.isOpen());
            text.replace(text.find(shown), shown.size(), "=" + peer.slavePath());
        }
        std::ofstream(unit + "/tarvo.ini") << made << text;
        HeadlessRun run(unit);
        ASSERT_TRUE(run.waitForLine(kStarted, 60));
        if (terminal) {
            // Port 0 is the terminal the line names: a host's VERSION is answered there.
            std::string answer;
            for (int i = 0; i < 15 && answer.find("Tarvo\r") == std::string::npos; ++i) {
                peer.send("VERSION\r");
                answer += peer.read(15, 2000);
            }
            EXPECT_NE(answer.find("Tarvo\r"), std::string::npos) << answer;
        }
        kill(run.pid(), SIGTERM);
        run.waitForEnd(60);
        EXPECT_FALSE(run.hasLine("bad value"));
        EXPECT_FALSE(run.hasLine("refused"));
        const std::set<std::string> given = keysOfSection(made, b.section);
        for (const auto& [key, value] : b.values) {
            const bool twice = given.count(key) > 0;
            repeated += twice;
            EXPECT_EQ(run.hasLine("tarvo.ini: [" + b.section + "] " + key + " given again"), twice) << key;
        }
    }
    EXPECT_GT(repeated, 0u) << "no block met a section its machine already holds";
}

// "tarvo.ini" as editors save it: a byte-order mark before the first section and CR LF or CR alone
// ending the lines. The video-cnc unit's board section first (the mark once cost it the whole
// section: the unit ran on the emulated board) and the host's terminal last are both in force.
TEST(Headless, theUnitsIniAsEditorsSaveItIsReadWhole)
{
    TempDir top;
    const std::string unit = top.file("unit");
    Ran made = runCommand(machineScript() + " video-cnc " + shellWord(unit));
    ASSERT_EQ(made.status, 0) << made.printed;
    const std::string machine = fileText(unit + "/tarvo.ini");
    const std::size_t board = machine.find("[SimulatedBoard]");
    ASSERT_NE(board, std::string::npos);
    const struct {
        const char* name;
        const char* mark;
        const char* end;
    } cases[] = {
        {"a byte-order mark", "\xEF\xBB\xBF", "\n"}, {"CR alone", "", "\r"}, {"both, CR LF", "\xEF\xBB\xBF", "\r\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PtyPeer host;
        ASSERT_TRUE(host.isOpen());
        std::string text =
            machine.substr(board) + machine.substr(0, board) + "[Uart0]\nEmulated=0\nDevice=" + host.slavePath() + "\n";
        std::string saved = c.mark;
        for (char ch : text)
            saved += ch == '\n' ? std::string(c.end) : std::string(1, ch);
        std::ofstream(unit + "/tarvo.ini", std::ios::binary) << saved;
        HeadlessRun run(unit);
        ASSERT_TRUE(run.waitForLine(kStarted, 60));
        EXPECT_TRUE(answersVersion(host));
        kill(run.pid(), SIGTERM);
        run.waitForEnd(60);
        EXPECT_FALSE(run.hasLine("Unable to locate Axis Board"));
        EXPECT_FALSE(run.hasLine("bad value"));
    }
}

// A power cut's NUL bytes in "tarvo.ini", or the byte-order mark of a file joined on, cost the
// damaged line only: the program names it on the terminal, the line after it is in force, and a
// damaged section line gives its keys to no section. The stage's power-on place shows it: the
// host's "s" reads X, Y, Z in mm, each count 0.0005 mm on a fresh unit's encoders (the settings'
// default), before anything moved the stage.
TEST(Headless, aDamagedLineOfTheUnitsIniCostsThatLineOnlyAndIsNamed)
{
    const std::string zeros(24, '\0');
    struct Case {
        const char* name;
        std::string stage;
        double x, y, z;
        std::string line;
    } cases[] = {
        {"a NUL ending a line", std::string("XHome=700") + '\0' + "\nYHome=1200\nZHome=3000\n", 0, 0.6, 1.5,
         "line 5 holds a NUL byte, refused"},
        {"zeros over a section line", "YHome=1200\n" + zeros + "[Spare]\nXHome=700\nZHome=3000\n", 0, 0.6, 0,
         "line 6 holds a NUL byte, refused, and the keys after a damaged '[' up to the next section with it"},
        {"a second saved file joined on, its byte-order mark before its section line",
         "YHome=1200\n\xEF\xBB\xBF[Spare]\nXHome=700\nZHome=3000\n", 0, 0.6, 0,
         "line 6 holds a byte-order mark, refused, and the keys after a damaged '[' up to the next section with it"},
    };
    TempDir top;
    const std::string unit = top.file("unit");
    Ran made = runCommand(machineScript() + " video-cnc " + shellWord(unit));
    ASSERT_EQ(made.status, 0) << made.printed;
    const std::string machine = fileText(unit + "/tarvo.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PtyPeer host;
        ASSERT_TRUE(host.isOpen());
        std::ofstream(unit + "/tarvo.ini", std::ios::binary)
            << "[Uart0]\nEmulated=0\nDevice=" << host.slavePath() << "\n[SimulatedStage]\n"
            << c.stage << machine;
        HeadlessRun run(unit);
        ASSERT_TRUE(run.waitForLine(kStarted, 60));
        // Asked until the unit's port is open and its first whole place comes: that one is judged.
        // (Zeros here once came from another test's unit that had taken this terminal's number.)
        std::string reply;
        double x = -1, y = -1, z = -1;
        bool read = false;
        for (int i = 0; i < 40 && !read; ++i) {
            host.send("s\r");
            std::string answer = host.read(64, 2000);
            for (int more = 0;
                 more < 3 && answer.find('\r', std::min(answer.find("D,"), answer.size())) == std::string::npos; ++more)
                answer += host.read(64, 500);
            const std::size_t at = answer.find("D,");
            if (at != std::string::npos && answer.find('\r', at) != std::string::npos) {
                reply = answer;
                read = std::sscanf(answer.c_str() + at, "D, %lf, %lf, %lf", &x, &y, &z) == 3;
            }
            if (!read)
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        kill(run.pid(), SIGTERM);
        run.waitForEnd(60);
        ASSERT_TRUE(read) << reply;
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(z, c.z);
        EXPECT_TRUE(run.hasLine(unit + "/tarvo.ini: " + c.line));
        EXPECT_FALSE(run.hasLine("bad value"));
    }
}

// The README's first command on a fresh unit folder makes the default machine's unit before the
// program starts, so a new unit is not taken for one whose settings were lost; a folder that
// holds a unit is the program's as it is. The script starts this tree's program (TARVO_BIN): left
// to itself it would configure and build the release tree, and a test never changes the tree it
// runs from.
TEST(Machines, theFirstRunOnAFreshFolderStartsOnAMadeUnit)
{
    const char* source = std::getenv("TARVO_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    ASSERT_FALSE(builtProgram().empty()) << "TARVO_BUILD_DIR is not set";
    TempDir top;
    // The drive named from the folder the script is started in, as the unit's folder is.
    const std::string run = "cd " + shellWord(top.path()) + " && TARVO_BIN=" + shellWord(builtProgram()) +
                            " TARVO_HOME=unit TARVO_USB=first-run-drive TARVO_HOST=fake TARVO_NO_REEXEC=1 " +
                            shellWord(std::string(source) + "/scripts/run");
    Ran first = runCommand(run);
    EXPECT_EQ(first.status, 0) << first.printed;
    EXPECT_TRUE(std::filesystem::is_directory(top.file("first-run-drive")));
    EXPECT_FALSE(std::filesystem::exists(std::string(source) + "/first-run-drive"));
    EXPECT_NE(first.printed.find("A video machine's unit was made in " + top.file("unit")), std::string::npos)
        << first.printed;
    EXPECT_EQ(fileText(top.file("unit/tarvo.ini")).rfind("; video machine, made by scripts/machine", 0), 0u);
    EXPECT_GT(unitFileSize(top.file("unit/sram.bin")), 0);
    Ran second = runCommand(run);
    EXPECT_EQ(second.status, 0) << second.printed;
    EXPECT_EQ(second.printed.find("unit was made"), std::string::npos) << second.printed;
}
