#include "platform/serial/SerialPort.h"

#include "platform/serial/Termios.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform {

namespace {

struct Rate {
    int32_t baud;
    speed_t speed;
};

constexpr Rate kRates[] = {{1200, B1200},   {2400, B2400},   {4800, B4800},   {9600, B9600},
                           {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200}};

bool speedOf(int32_t baud, speed_t& speed)
{
    for (const Rate& rate : kRates) {
        if (rate.baud == baud) {
            speed = rate.speed;
            return true;
        }
    }
    return false;
}

}  // namespace

bool buildTermios(const char* text, int32_t handshake, termios& image)
{
    if (text == nullptr)
        return false;
    int baud = 0, data = 0, stop = 0, used = 0;
    char parity = 0;
    if (std::sscanf(text, "baud=%d parity=%c data=%d stop=%d%n", &baud, &parity, &data, &stop, &used) != 4 ||
        text[used] != '\0')
        return false;
    speed_t speed;
    if (!speedOf(baud, speed) || (data != 7 && data != 8) || (stop != 1 && stop != 2) ||
        (parity != 'N' && parity != 'O' && parity != 'E'))
        return false;
    termios t = image;
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB);
    t.c_cflag |= data == 7 ? CS7 : CS8;
    if (parity != 'N')
        t.c_cflag |= PARENB | (parity == 'O' ? PARODD : 0);
    if (stop == 2)
        t.c_cflag |= CSTOPB;
    // Null bytes are data: nothing is discarded.
    t.c_iflag &= ~IGNBRK;
    switch (handshake) {
    case 0:
        t.c_iflag &= ~(IXON | IXOFF | IXANY);
        t.c_cflag |= CRTSCTS;
        break;
    case 1:
        t.c_iflag |= IXON | IXOFF;
        t.c_iflag &= ~IXANY;
        t.c_cflag &= ~CRTSCTS;
        break;
    case 2:
        t.c_iflag &= ~(IXON | IXOFF | IXANY);
        t.c_cflag &= ~CRTSCTS;
        break;
    default:
        t.c_iflag = (t.c_iflag & ~(IXON | IXOFF | IXANY)) | (image.c_iflag & (IXON | IXOFF | IXANY));
        t.c_cflag = (t.c_cflag & ~CRTSCTS) | (image.c_cflag & CRTSCTS);
        break;
    }
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
    image = t;
    return true;
}

Wakeup::Wakeup() : mFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

Wakeup::~Wakeup()
{
    if (mFd >= 0)
        ::close(mFd);
}

void Wakeup::signal()
{
    if (mFd < 0)
        return;
    const uint64_t one = 1;
    ssize_t written = ::write(mFd, &one, sizeof one);
    (void)written;
}

void Wakeup::clear()
{
    if (mFd < 0)
        return;
    uint64_t count = 0;
    ssize_t taken = ::read(mFd, &count, sizeof count);
    (void)taken;
}

SerialPort::~SerialPort() { close(); }

namespace {

static_assert(sizeof(termios) <= 64, "the kept line settings hold a termios image");

// A terminal device, read and write, not our controlling terminal, exclusive to us; -1 (errno
// kept) when it does not open or is not a terminal.
int openTerminal(const char* path, std::atomic<int>& error)
{
    const int fd = ::open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    if (!isatty(fd) || ioctl(fd, TIOCEXCL) != 0) {
        error = errno != 0 ? errno : ENOTTY;
        ::close(fd);
        return -1;
    }
    return fd;
}

// The device number of a pseudo terminal's slave (the kernel's majors 136 to 143), 0 for any other.
unsigned long pseudoTerminalOf(const struct stat& st)
{
    const unsigned int kind = major(st.st_rdev);
    return S_ISCHR(st.st_mode) && kind >= 136 && kind <= 143 ? static_cast<unsigned long>(st.st_rdev) : 0;
}

// A name's own file (a link's, not its target's) as it is now; zeros when there is none.
void nameIdentity(const char* path, unsigned long long (&out)[4])
{
    struct stat st;
    if (lstat(path, &st) != 0) {
        out[0] = out[1] = out[2] = out[3] = 0;
        return;
    }
    out[0] = st.st_dev;
    out[1] = st.st_ino;
    out[2] = static_cast<unsigned long long>(st.st_ctim.tv_sec);
    out[3] = static_cast<unsigned long long>(st.st_ctim.tv_nsec);
}

}  // namespace

bool SerialPort::openDevice(const char* path)
{
    close();
    if (path == nullptr || std::strlen(path) >= sizeof mDevicePath) {
        mError = ENAMETOOLONG;
        return false;
    }
    const int fd = openTerminal(path, mError);
    if (fd < 0)
        return false;
    std::strcpy(mDevicePath, path);
    struct stat st;
    mPseudoTerminal = fstat(fd, &st) == 0 ? pseudoTerminalOf(st) : 0;
    nameIdentity(path, mName);
    mFd = fd;
    mDevice = true;
    return true;
}

void SerialPort::release()
{
    if (mFd < 0 || !mDevice || mReleased.load())
        return;
    // The device closed by putting a file that is none in its descriptor's place.
    const int none = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (none < 0)
        return;
    mReleased = true;
    dup3(none, mFd, O_CLOEXEC);
    ::close(none);
}

bool SerialPort::reopen()
{
    if (mFd < 0 || !mDevice || !mReleased.load())
        return false;
    // A pseudo terminal's number is gone with its peer: it goes to the next one opened on the
    // machine, another program's, whose bytes this port would take. So is the same link (a
    // device's stable name) still pointing at it: looked at before the open, so that such a
    // terminal is not even opened, and again after it, as the link may change in between. A peer
    // that comes back makes its name anew, on whatever device.
    if (std::strncmp(mDevicePath, "/dev/pts/", 9) == 0)
        return false;
    unsigned long long name[4];
    auto stale = [&](unsigned long device) {
        nameIdentity(mDevicePath, name);
        return mPseudoTerminal != 0 && device == mPseudoTerminal && std::equal(name, name + 4, mName);
    };
    struct stat st;
    if (stat(mDevicePath, &st) != 0 || stale(pseudoTerminalOf(st)))
        return false;
    const int fd = openTerminal(mDevicePath, mError);
    if (fd < 0)
        return false;
    const unsigned long opened = fstat(fd, &st) == 0 ? pseudoTerminalOf(st) : 0;
    if (stale(opened)) {
        ::close(fd);
        return false;
    }
    termios image;
    std::memcpy(&image, mImage, sizeof image);
    if (mApplied && tcsetattr(fd, TCSANOW, &image) != 0) {
        mError = errno;
        ::close(fd);
        return false;
    }
    mPseudoTerminal = opened;
    std::copy(name, name + 4, mName);
    dup3(fd, mFd, O_CLOEXEC);
    ::close(fd);
    mReleased = false;
    return true;
}

int SerialPort::openFile(const char* path, int& error)
{
    // Not truncated before it is known to be a regular file, so that no device is written to.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ftruncate(fd, 0) != 0) {
        error = errno != 0 ? errno : EINVAL;
        ::close(fd);
        return -1;
    }
    return fd;
}

bool SerialPort::createFile(const char* path, int64_t capBytes)
{
    close();
    if (path == nullptr || std::strlen(path) >= sizeof mFilePath) {
        mError = ENAMETOOLONG;
        return false;
    }
    // The previous run's bytes are kept as the cap keeps them: its file becomes "<path>.1" (an older
    // one replaced). Only a regular file with bytes in it moves; anything else is left to the open.
    struct stat before;
    if (::lstat(path, &before) == 0 && S_ISREG(before.st_mode) && before.st_size > 0) {
        char older[sizeof mFilePath + 2];
        std::snprintf(older, sizeof older, "%s.1", path);
        ::rename(path, older);
    }
    int error = 0;
    const int fd = openFile(path, error);
    if (fd < 0) {
        mError = error;
        return false;
    }
    std::strcpy(mFilePath, path);
    mFileCap = capBytes > 0 ? capBytes : 0;
    mFileBytes = 0;
    mFd = fd;
    mDevice = false;
    return true;
}

bool SerialPort::rotateFile()
{
    char older[sizeof mFilePath + 2];
    std::snprintf(older, sizeof older, "%s.1", mFilePath);
    int error = 0;
    if (::rename(mFilePath, older) != 0) {
        mError = errno;
        return false;
    }
    const int fd = openFile(mFilePath, error);
    if (fd < 0) {
        mError = error;
        return false;
    }
    ::close(mFd);
    mFd = fd;
    mFileBytes = 0;
    return true;
}

void SerialPort::close()
{
    if (mFd >= 0)
        ::close(mFd);
    mFd = -1;
    mDevice = false;
    mReleased = false;
    mApplied = false;
    mFilePath[0] = '\0';
    mDevicePath[0] = '\0';
    mPseudoTerminal = 0;
    std::fill(mName, mName + 4, 0ULL);
}

SerialPort::Apply SerialPort::apply(const char* text, int32_t handshake)
{
    termios image;
    if (!mDevice || tcgetattr(mFd, &image) != 0)
        return Apply::kRead;
    if (!buildTermios(text, handshake, image))
        return Apply::kBuild;
    if (tcsetattr(mFd, TCSANOW, &image) != 0) {
        mError = errno;
        return Apply::kSet;
    }
    std::memcpy(mImage, &image, sizeof image);
    mApplied = true;
    // DTR on in every mode, RTS off where no RTS/CTS handshake drives it. A pseudo terminal has
    // no modem lines (ENOTTY, EINVAL): that is no failure.
    int dtr = TIOCM_DTR;
    ioctl(mFd, TIOCMBIS, &dtr);
    if (handshake == 1 || handshake == 2) {
        int rts = TIOCM_RTS;
        ioctl(mFd, TIOCMBIC, &rts);
    }
    return Apply::kOk;
}

int32_t SerialPort::result(long moved)
{
    if (moved >= 0)
        return int32_t(moved);
    if (errno == EAGAIN || errno == EINTR)
        return 0;
    mError = errno;
    return -1;
}

int32_t SerialPort::read(uint8_t* buffer, int32_t size)
{
    if (mFd < 0 || !mDevice || buffer == nullptr || size <= 0) {
        mError = EBADF;
        return -1;
    }
    if (mReleased.load())
        return 0;
    return result(::read(mFd, buffer, size_t(size)));
}

int32_t SerialPort::write(const uint8_t* buffer, int32_t size)
{
    if (mFd < 0 || buffer == nullptr || size <= 0) {
        mError = EBADF;
        return -1;
    }
    if (mDevice && mReleased.load()) {
        mError = EIO;
        return -1;
    }
    if (mDevice || mFileCap == 0)
        return result(::write(mFd, buffer, size_t(size)));
    // A file that cannot be moved aside stays at its cap, and the write fails (the error kept), so
    // the port reports it rather than take the bytes as written.
    if (mFileBytes >= mFileCap && !rotateFile())
        return -1;
    const int64_t room = mFileCap - mFileBytes;
    const int32_t n = result(::write(mFd, buffer, size_t(size < room ? size : room)));
    if (n > 0)
        mFileBytes += n;
    return n;
}

void SerialPort::purge()
{
    if (mFd >= 0 && mDevice)
        tcflush(mFd, TCIOFLUSH);
}

int SerialPort::waitFor(const Wakeup& wakeup, bool readable, bool writable, int32_t timeoutMs)
{
    pollfd fds[2];
    nfds_t count = 0;
    fds[count++] = {wakeup.mFd, POLLIN, 0};
    const bool usePort = mFd >= 0 && mDevice && !mReleased.load() && (readable || writable);
    if (usePort)
        fds[count++] = {mFd, short((readable ? POLLIN : 0) | (writable ? POLLOUT : 0)), 0};
    const int n = poll(fds, count, timeoutMs);
    if (n <= 0)
        return 0;
    int bits = 0;
    if (fds[0].revents != 0)
        bits |= kWoken;
    if (usePort) {
        if (fds[1].revents & (POLLIN | POLLOUT))
            bits |= kReady;
        if (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL))
            bits |= kHangUp;
    }
    return bits;
}

}  // namespace platform
