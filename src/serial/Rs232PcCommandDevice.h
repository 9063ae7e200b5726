#pragma once
// The host PC's commands on a serial line: remote key presses, the position or the last probed
// point, a beep, the version, and the optical-edge commands. Unknown lines are ignored unanswered.

#include "serial/Rs232Device.h"

class Rs232PcCommandDevice : public Rs232TextDevice {
public:
    Rs232PcCommandDevice() : Rs232TextDevice(kPcComm, "PC Comm", 256) {}

    bool send(const char* text) override { return mEnabled && sendLine(text); }

    // The key code of a name after "@" (exact, case-sensitive), or 0.
    static int32_t keyCode(const char* name);

    // The longest answer to one line: the help text, 292 bytes with CR LF line ends.
    static constexpr int32_t kAnswerBytes = 512;

protected:
    void handleLine(const char* line) override;
    int32_t answerBytes() const override { return kAnswerBytes; }

private:
    void sendHelp();
    void sendVersion();
    void startOeTest();
    void sendPosition();
};
