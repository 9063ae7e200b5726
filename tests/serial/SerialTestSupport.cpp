#include "SerialTestSupport.h"

#include "platform/paths/UnitFolder.h"
#include "platform/threads/Thread.h"
#include "serial/Rs232PortTable.h"
#include "serial/SerialPorts.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

std::string RecordingPort::sent()
{
    std::string out;
    uint8_t byte;
    while (mTxList.take(byte))
        out.push_back(char(byte));
    return out;
}

void RecordingPort::receive(const std::string& text)
{
    for (char c : text)
        mRxList.push(uint8_t(c));
}

bool RecordingDevice::receive(ByteList& list)
{
    if (!mTakes || !isEnabled())
        return false;
    uint8_t byte;
    while (list.take(byte))
        mReceived.push_back(char(byte));
    return true;
}

void RecordingDevice::service()
{
    ++mServices;
    if (mOnService != nullptr)
        mOnService();
}

PtyPeer::PtyPeer()
{
    mFd = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (mFd < 0 || grantpt(mFd) != 0 || unlockpt(mFd) != 0) {
        close();
        return;
    }
    char name[128];
    if (ptsname_r(mFd, name, sizeof name) != 0) {
        close();
        return;
    }
    mSlave = name;
    termios t;
    if (tcgetattr(mFd, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(mFd, TCSANOW, &t);
    }
    fcntl(mFd, F_SETFL, fcntl(mFd, F_GETFL) | O_NONBLOCK);
}

PtyPeer::~PtyPeer() { close(); }

void PtyPeer::close()
{
    if (mFd >= 0)
        ::close(mFd);
    mFd = -1;
}

bool PtyPeer::send(const std::string& bytes)
{
    std::size_t done = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (done < bytes.size() && std::chrono::steady_clock::now() < end) {
        const ssize_t n = ::write(mFd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += std::size_t(n);
        } else {
            pollfd p{mFd, POLLOUT, 0};
            poll(&p, 1, 10);
        }
    }
    return done == bytes.size();
}

std::string PtyPeer::read(std::size_t bytes, int32_t timeoutMs)
{
    std::string out;
    while (out.size() < bytes) {
        pollfd p{mFd, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0)
            break;
        char buffer[4096];
        const ssize_t n = ::read(mFd, buffer, std::min(sizeof buffer, bytes - out.size()));
        if (n <= 0)
            break;
        out.append(buffer, std::size_t(n));
    }
    return out;
}

std::string PtyPeer::drain(int32_t quietMs) { return read(std::size_t(-1) / 2, quietMs); }

UnitIni::UnitIni(const std::string& text) { std::ofstream(path()) << text; }

UnitIni::~UnitIni() { std::remove(path().c_str()); }

std::string UnitIni::path()
{
    char out[512];
    return platform::unitFilePath("tarvo.ini", out, sizeof out) ? std::string(out) : std::string("tarvo.ini");
}

PtyPortFixture::PtyPortFixture()
{
    mIni = std::make_unique<UnitIni>("[Uart0]\nEmulated=0\nDevice=" + mPeer.slavePath() + "\n");
    mPort = new WinRs232PortHandler(0, 1024);
    EXPECT_TRUE(gRs232PortTable.attachHandler(mPort, 0));
    EXPECT_TRUE(mPort->isOpen());
    EXPECT_TRUE(gRs232PortTable.configure(0, 115200, 8, 0, 1, 2));
}

PtyPortFixture::~PtyPortFixture() { delete gRs232PortTable.detachHandler(0); }

std::string PtyPortFixture::exchange(const std::string& send, std::size_t bytes, int32_t timeoutMs)
{
    if (!send.empty()) {
        EXPECT_TRUE(mPeer.send(send));
    }
    std::string got;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (got.size() < bytes && std::chrono::steady_clock::now() < end) {
        serviceSerialPorts();
        got += mPeer.read(bytes - got.size(), 1);
    }
    return got;
}

bool serviceUntil(bool (*condition)(void*), void* user, int32_t timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition(user)) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        serviceSerialPorts();
        platform::sleepMs(1);
    }
    return true;
}

std::vector<std::string> threadNames()
{
    std::vector<std::string> names;
    DIR* dir = opendir("/proc/self/task");
    if (dir == nullptr)
        return names;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string name;
        std::getline(comm, name);
        names.push_back(name);
    }
    closedir(dir);
    return names;
}
