#pragma once
// The unit's host services for the printer kit: memory, the tick count, a busy wait that keeps
// the main loop running, the printer's status messages (each shown once per change), the device
// identification of the printer the kit expects (a Deskjet 6540), and the device output, which
// goes into the 2 MiB print buffer while capturing is on and is dropped otherwise.

#include "platform/printkit/PrintKit.h"

#include <cstdint>

class String;

class TarvoSystemServices : public apdk::SystemServices {
public:
    static constexpr uint32_t kPrintBufferSize = 2097152;
    static constexpr int32_t kDeviceIdBytes = 190;

    TarvoSystemServices();
    ~TarvoSystemServices() override;

    int32_t flushIO() override { return 0; }
    int32_t abortIO() override { return 0; }
    void displayPrinterStatus(int32_t status) override;
    int32_t busyWait(uint32_t msec) override;
    // Writes the identification into the buffer when it holds it (190 bytes); else fails.
    int32_t readDeviceId(uint8_t* buffer, int32_t length) override;
    void* allocMem(int32_t size) override;
    void freeMem(void* block) override;
    int32_t getStatusInfo(uint8_t*) override { return 0; }
    int32_t toDevice(const uint8_t* bytes, uint32_t* count) override;
    int32_t fromDevice(uint8_t*, uint32_t*) override { return 0; }
    uint32_t getSystemTickCount() override;
    float power(float x, float y) override;

    // Writes the filled part of the print buffer to "dump.bin" on the drive and empties it.
    void dumpPrintBuffer();

    int32_t statusShown() const { return mStatusShown; }
    int32_t lastStatus() const { return mLastStatus; }

    // The identification text (at most 186 characters, with a "MDL:" field); empty or refused
    // (false) gives the Deskjet 6540's.
    static bool setDeviceId(const char* id);
    static void setCapturing(bool on);
    static uint32_t printBufferFill();

protected:
    // The seams of the wait and the message: one main-loop step, and the box of a status text.
    virtual void runLoopStep();
    virtual void showStatusBox(const String& text, int32_t buttonSet);

private:
    int32_t mStatusShown = 0;
    int32_t mLastStatus = 1;
};

// One step of the main loop for a print that runs inside a handler (the report's layout and its
// pages), as clientex's serviceStep: the reports reach the loop through the printer, which
// already waits on it. False once the quit is pending.
bool printServiceStep();

// The log text of a kit result; "No Error Found" for 0 and every code the kit does not name.
const char* kitErrorText(int32_t code);
