// The built program without a window: started headless, it runs on the real clock until a stop
// signal, then shuts down as on closing the panel; and each ready-made machine of scripts/machine
// starts clean there.
#include "platform/atomicwrite/AtomicWrite.h"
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
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kStarted = "Called Start Tarvo Event - OK";
constexpr const char* kMainEnd = "Main end: tarvo/tarvo";

std::string builtProgram()
{
    const char* dir = std::getenv("TARVO_BUILD_DIR");
    return dir != nullptr ? std::string(dir) + "/bin/tarvo" : std::string();
}

// One headless run of the built program in a unit folder, its terminal lines read as they come.
class HeadlessRun {
public:
    explicit HeadlessRun(const std::string& home)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        const std::string program = builtProgram();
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
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        mOut = fds[0];
        fcntl(mOut, F_SETFL, O_NONBLOCK);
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
    // Sends the signal and waits for the end; the time it took, -1 when it did not end in 10 s.
    // mainEnded: the time until the program logged the end of its main, -1 when it did not.
    double stop(int signal, int& status, double& mainEnded)
    {
        const auto start = Clock::now();
        mainEnded = -1;
        kill(mPid, signal);
        while (Clock::now() - start < std::chrono::seconds(10)) {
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

TEST(Headless, aStopSignalEndsTheRunWithinTwoSecondsAndKeepsTheSettings)
{
    ASSERT_FALSE(builtProgram().empty()) << "TARVO_BUILD_DIR is not set";
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        // The unit folder in memory where the machine has one: the settings' durable write at the
        // end then takes no disk time, which a parallel build's writes can stretch past ten
        // seconds, and the bound is on the program's own shutdown.
        TempDir home("/dev/shm");
        HeadlessRun run(home.path());
        ASSERT_TRUE(run.started());
        ASSERT_TRUE(run.waitForLine(kStarted, 60));
        // It keeps running on its own: no script ends it.
        run.runFor(1500);
        ASSERT_EQ(unitFileSize(home.file("sram.bin")), -1) << "the settings are saved at the end only";
        int status = -1;
        double mainEnded = -1;
        const double seconds = run.stop(signal, status, mainEnded);
        EXPECT_GE(seconds, 0.0);
        EXPECT_GE(mainEnded, 0.0);
        EXPECT_LT(mainEnded, 2.0);
#ifndef TARVO_ADDRESS_SANITIZER
        // Under AddressSanitizer the leak check at the exit comes after the program's own end.
        EXPECT_LT(seconds, 2.0);
#endif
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
        run.runFor(3000);
        int status = -1;
        double mainEnded = -1;
        EXPECT_GE(run.stop(SIGTERM, status, mainEnded), 0.0);
        for (const std::string& line : run.lines()) {
            EXPECT_EQ(line.find("not connected"), std::string::npos) << line;
            EXPECT_EQ(lowerCase(line).find("error"), std::string::npos) << line;
        }
        // The gauge box answers every request: the unit never finds the line dead.
        std::ifstream com(dir + "/COM1_debug.txt");
        std::stringstream sent;
        sent << com.rdbuf();
        EXPECT_EQ(sent.str().find("A\r\n") != std::string::npos, c.gauge) << sent.str().substr(0, 60);
    }
}
