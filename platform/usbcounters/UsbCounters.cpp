/*
 * Loads the two counter libraries at run time and forwards typed calls to them. libraryPath turns
 * a file name into a full path, Library holds the dlopen handle, and each load looks up the one
 * symbol that later calls go through: a table of functions for the encoder counter, a single
 * function for the linear scale. Until load has succeeded, those calls return an error code
 * instead of reaching a library. The lock guards the folder alone, not the library objects.
 */
#include "platform/usbcounters/UsbCounters.h"

#include "platform/camera/CameraLibrary.h"
#include "platform/paths/UnitFolder.h"

#include <dlfcn.h>

#include <cstdio>
#include <mutex>

namespace platform::usbcounters {

namespace {

std::mutex gFolderLock;
char gFolder[4096] = {};

constexpr int32_t kNotOpened = -1;

}  // namespace

// Affects later opens only; a library already loaded stays as it is. An empty folder sends
// libraryPath to assetFilePath.
void setLibraryFolder(const char* folder)
{
    std::lock_guard<std::mutex> lock(gFolderLock);
    std::snprintf(gFolder, sizeof gFolder, "%s", folder != nullptr ? folder : "");
}

bool libraryPath(const char* file, char* out, std::size_t size)
{
    if (out == nullptr || size == 0)
        return false;
    out[0] = '\0';
    if (!isPlainFileName(file))
        return false;
    {
        std::lock_guard<std::mutex> lock(gFolderLock);
        // A folder that is set is final: when its path does not fit or is not absolute, the answer
        // is false, without falling back to assetFilePath.
        if (gFolder[0] != '\0') {
            const int n = std::snprintf(out, size, "%s/%s", gFolder, file);
            // snprintf returns the length it needed, so n equal to size already means a cut path:
            // 16 characters plus the terminator do not fit in 16 bytes.
            if (n < 0 || std::size_t(n) >= size || out[0] != '/') {
                out[0] = '\0';
                return false;
            }
            return true;
        }
    }
    return assetFilePath(file, out, size);
}

Library::~Library() { close(); }

bool Library::open(const char* file)
{
    // An open handle wins whatever file is named; close first to load another.
    if (mHandle != nullptr)
        return true;
    char path[4096];
    if (!libraryPath(file, path, sizeof path))
        return false;
    // RTLD_NOW makes unresolved functions fail here rather than at their first call, and
    // RTLD_LOCAL keeps this library's symbols from resolving those of libraries loaded later.
    mHandle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    return mHandle != nullptr;
}

// Pointers obtained through symbol must not be used after this, as dlclose may unmap what they
// point to.
void Library::close()
{
    if (mHandle != nullptr)
        dlclose(mHandle);
    mHandle = nullptr;
}

void* Library::symbol(const char* name) const { return mHandle != nullptr ? dlsym(mHandle, name) : nullptr; }

// ---- The encoder counter

bool EncoderCounterLibrary::load()
{
    if (mTable != nullptr)
        return true;
    if (!mLibrary.open(kEncoderCounterFile))
        return false;
    // The symbol's address is that of the table's first entry, not of a pointer to the table.
    mTable = static_cast<void* const*>(mLibrary.symbol(TARVO_ENCODER_COUNTER_TABLE));
    // Without this close, a later load would find the handle still open and not try the file
    // again.
    if (mTable == nullptr)
        mLibrary.close();
    return mTable != nullptr;
}

void* EncoderCounterLibrary::ordinal(int n) const
{
    return mTable != nullptr && n > 0 && n < kOrdinalCount ? mTable[n] : nullptr;
}

const EncoderCounterSimulation* EncoderCounterLibrary::simulation() const
{
    using Get = const EncoderCounterSimulation* (*)();
    auto get = reinterpret_cast<Get>(mLibrary.symbol(TARVO_ENCODER_COUNTER_SIMULATION));
    return get != nullptr ? get() : nullptr;
}

namespace {

// Nothing checks Call against n: it must be the signature the ABI header lists for that ordinal,
// or the call is undefined. A missing table or entry gives the same code as a counter that is not
// opened.
template <class Call, class... Args>
int32_t callOrdinal(const EncoderCounterLibrary& library, int n, Args... args)
{
    auto call = reinterpret_cast<Call>(library.ordinal(n));
    return call != nullptr ? call(args...) : kNotOpened;
}

}  // namespace

int32_t EncoderCounterLibrary::open() { return callOrdinal<OpenCall>(*this, 1); }
// Calls ordinal 2 only; the library and its table stay loaded, so open can be called again without
// load.
int32_t EncoderCounterLibrary::close() { return callOrdinal<OpenCall>(*this, 2); }

int32_t EncoderCounterLibrary::hardwareVersion(uint32_t& version)
{
    return callOrdinal<Value32Call>(*this, 12, int32_t(0), &version);
}

int32_t EncoderCounterLibrary::firmwareVersion(uint8_t& a, uint8_t& b, uint8_t& c, uint8_t& d)
{
    return callOrdinal<FirmwareCall>(*this, 13, int32_t(0), &a, &b, &c, &d);
}

int32_t EncoderCounterLibrary::serialNumber(uint32_t& number)
{
    return callOrdinal<Value32Call>(*this, 15, int32_t(0), &number);
}

int32_t EncoderCounterLibrary::encoderVoltage(uint16_t& reading)
{
    return callOrdinal<Value16Call>(*this, 16, int32_t(0), &reading);
}

int32_t EncoderCounterLibrary::externalVoltage(uint16_t& reading)
{
    return callOrdinal<Value16Call>(*this, 17, int32_t(0), &reading);
}

int32_t EncoderCounterLibrary::setInterpolation(int16_t axis, uint8_t mode)
{
    return callOrdinal<SetModeCall>(*this, 21, int32_t(0), axis, mode);
}

int32_t EncoderCounterLibrary::readInterpolation(int16_t axis, uint8_t& mode)
{
    return callOrdinal<GetModeCall>(*this, 22, int32_t(0), axis, &mode);
}

int32_t EncoderCounterLibrary::latchCounters() { return callOrdinal<LatchCall>(*this, 54, int32_t(0), int32_t(21)); }

int32_t EncoderCounterLibrary::readCounter(int16_t axis, int32_t& count)
{
    return callOrdinal<ReadCountCall>(*this, 62, int32_t(0), axis, int32_t(0), &count);
}

// ---- The linear-scale counter

bool LinearScaleLibrary::load()
{
    if (mCall != nullptr)
        return true;
    if (!mLibrary.open(kLinearScaleFile))
        return false;
    mCall = reinterpret_cast<LinearScaleCall>(mLibrary.symbol(TARVO_LINEAR_SCALE_FUNCTION));
    if (mCall == nullptr)
        mLibrary.close();
    return mCall != nullptr;
}

const LinearScaleSimulation* LinearScaleLibrary::simulation() const
{
    using Get = const LinearScaleSimulation* (*)();
    auto get = reinterpret_cast<Get>(mLibrary.symbol(TARVO_LINEAR_SCALE_SIMULATION));
    return get != nullptr ? get() : nullptr;
}

// The array sizes are not enforced, since both parameters are plain pointers; the caller has to
// provide the full 8 and 16 bytes.
int32_t LinearScaleLibrary::call(int32_t command, int32_t channel, uint8_t out[kLinearScaleOut],
                                 uint8_t in[kLinearScaleIn])
{
    return mCall != nullptr ? mCall(command, channel, out, in) : kNotInstalled;
}

}  // namespace platform::usbcounters
