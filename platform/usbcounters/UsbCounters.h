#pragma once
// Loading of the two USB counter libraries. Each is opened by absolute path from the asset folder
// (or the folder a test names), never through a search path; a file that is missing or lacks its
// entry is a library that does not open, and every call then answers the device's own "not
// there" result. The libraries are thread-safe; these wrappers add no lock.

#include "platform/usbcounters/UsbCounterAbi.h"

#include <cstddef>

namespace platform::usbcounters {

constexpr const char* kEncoderCounterFile = "tarvo-zorvan.so";
constexpr const char* kLinearScaleFile = "tarvo-belvik.so";

// Null puts the asset folder back.
void setLibraryFolder(const char* folder);
// The library's absolute path; false (out empty) when it cannot be made.
bool libraryPath(const char* file, char* out, std::size_t size);

class Library {
public:
    Library() = default;
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    bool open(const char* file);
    void close();
    bool isOpen() const { return mHandle != nullptr; }
    void* symbol(const char* name) const;

private:
    void* mHandle = nullptr;
};

// The encoder counter's library, by ordinal. Without it every call answers -1 (not opened).
class EncoderCounterLibrary {
public:
    bool load();
    bool isLoaded() const { return mTable != nullptr; }
    // The function of the ordinal, or null.
    void* ordinal(int n) const;
    // Null when the library is not loaded.
    const EncoderCounterSimulation* simulation() const;

    int32_t open();
    int32_t close();
    int32_t hardwareVersion(uint32_t& version);
    int32_t firmwareVersion(uint8_t& a, uint8_t& b, uint8_t& c, uint8_t& d);
    int32_t serialNumber(uint32_t& number);
    int32_t encoderVoltage(uint16_t& reading);
    int32_t externalVoltage(uint16_t& reading);
    int32_t setInterpolation(int16_t axis, uint8_t mode);
    int32_t readInterpolation(int16_t axis, uint8_t& mode);
    int32_t latchCounters();
    int32_t readCounter(int16_t axis, int32_t& count);

private:
    Library mLibrary;
    void* const* mTable = nullptr;
};

// The linear-scale counter's library. Without it every call answers -91 (driver not installed).
class LinearScaleLibrary {
public:
    static constexpr int32_t kNotInstalled = -91;

    bool load();
    bool isLoaded() const { return mCall != nullptr; }
    const LinearScaleSimulation* simulation() const;
    int32_t call(int32_t command, int32_t channel, uint8_t out[kLinearScaleOut], uint8_t in[kLinearScaleIn]);

private:
    Library mLibrary;
    LinearScaleCall mCall = nullptr;
};

}  // namespace platform::usbcounters
