#pragma once
// The shared fake of the axis board. Its selection: no board until detectAxisBoard finds the
// installed one (installed) or createEmulatedBoard makes one (the USB counter only when usb).
// Counts, status and counter errors are set by the test; a read hands the errors over once.
// The settings' hand-overs are recorded as texts ("gain <axis> <channel> <value>", ...), the
// other calls as counts. Installed while it lives.

#include "services/AxisBoard.h"
#include "services/ScopedService.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class AxisBoardFake : public AxisBoard {
public:
    void detectAxisBoard() override
    {
        ++detects;
        if (installed && type < 0)
            type = 3;
    }
    bool isBoardPresent() override { return type >= 0; }
    bool isBoardSelected() override { return selected; }
    bool createEmulatedBoard(int32_t t) override
    {
        if (type >= 0 || (t == kUsbCounter && !usb))
            return false;
        type = t;
        return true;
    }
    bool initializeBoard(bool mode) override
    {
        initMode = mode ? 1 : 0;
        return startsWell;
    }
    void resetCounters() override
    {
        ++resets;
        for (int32_t& c : counts)
            c = 0;
    }
    void startReferenceMarkSearch(const bool* search, const bool*, const bool*, bool, bool) override
    {
        ++searchStarts;
        searchOn = false;
        for (int i = 0; i < 4; ++i)
            searchOn = searchOn || search[i];
    }
    void setProbeSource(int32_t source) override { probeSource = source; }
    void enableProbeInput(bool on) override { probeInput = on ? 1 : 0; }
    int32_t getBoardType() override { return type; }
    bool isCncBoard() override { return cnc; }
    bool isPciBoard() override { return pci; }
    bool getCounts(int32_t c[4], int32_t s[4], bool e[4]) override
    {
        for (int i = 0; i < 4; ++i) {
            c[i] = counts[i];
            s[i] = status[i];
            e[i] = errors[i];
            errors[i] = false;
        }
        return readable;
    }
    void serviceCncBoard() override { ++serviceCount; }
    void pollEmbeddedBoard() override { ++pollCount; }
    void stopBoardThreads() override { ++threadStops; }

    void setEncoderType(uint16_t axis, bool typeZero) override { note("encoderType", {axis, typeZero ? 1 : 0}); }
    void setImpedance(uint16_t axis, uint16_t value) override { note("impedance", {axis, value}); }
    void setEncoderGain(uint16_t axis, uint16_t channel, uint16_t value) override
    {
        note("gain", {axis, channel, value});
    }
    void setEncoderOffset(uint16_t axis, uint16_t channel, uint16_t value) override
    {
        note("offset", {axis, channel, value});
    }
    bool supportsSlewLimit() override { return slewLimitSupported; }
    void setSlewLimit(int32_t axis, int32_t value) override { note("slewLimit", {axis, value}); }
    void setOpticalEdgeDebounceDistance(int32_t counts) override { note("oeDistance", {counts}); }
    void setOpticalEdgeDebounceTime(double seconds) override { calls.push_back("oeTime " + std::to_string(seconds)); }

    bool getOpticalEdgeHold(int32_t c[4], int32_t s[4]) override
    {
        for (int i = 0; i < 4; ++i) {
            c[i] = heldCounts[i];
            s[i] = heldStatus[i];
        }
        return holding;
    }

    void setCount(int32_t axis, int32_t count) { counts[axis] = count; }
    void raiseError(int32_t axis) { errors[axis] = true; }

    bool has(const std::string& call) const
    {
        for (const std::string& c : calls)
            if (c == call)
                return true;
        return false;
    }
    // The recorded calls that start with the prefix, in order.
    std::vector<std::string> callsStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> found;
        for (const std::string& c : calls)
            if (c.rfind(prefix, 0) == 0)
                found.push_back(c);
        return found;
    }

    // Answers.
    bool installed = false;
    bool usb = false;
    int32_t type = -1;
    // Whether a board stands chosen, as the settings' hand-overs ask; apart from the type, so that
    // a test of the hand-overs needs no selection first.
    bool selected = true;
    bool startsWell = true;
    bool cnc = false;
    bool pci = false;
    bool readable = true;
    int32_t counts[4] = {};
    int32_t status[4] = {};
    bool errors[4] = {};
    bool slewLimitSupported = false;
    bool holding = false;
    int32_t heldCounts[4] = {};
    int32_t heldStatus[4] = {};

    // Records.
    int detects = 0;
    int32_t probeSource = 0;
    int32_t probeInput = 0;
    int32_t initMode = -1;
    int32_t resets = 0;
    int32_t searchStarts = 0;
    bool searchOn = false;
    int32_t serviceCount = 0;
    int32_t pollCount = 0;
    int32_t threadStops = 0;
    std::vector<std::string> calls;  // the settings' hand-overs

private:
    void note(const char* what, std::initializer_list<int32_t> values)
    {
        std::string call = what;
        for (int32_t v : values)
            call += " " + std::to_string(v);
        calls.push_back(call);
    }
    ScopedService<AxisBoard> mInstalled{this, axisBoard, setAxisBoard};
};
