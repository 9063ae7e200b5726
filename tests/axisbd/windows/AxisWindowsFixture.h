#pragma once
// The board's windows on the toolkit's desktop over the fake host (the toolkit's fixture), with
// the setup and display settings, a datum, a board that records what the windows ask of it, homing
// by the shared machine fake, and a beeper that counts the tones.

#include "UiFixture.h"

#include "axisbd/core/AxisBd.h"
#include "axisbd/core/ManualBd.h"
#include "axisbd/windows/AxisWindowLinks.h"
#include "devices/Sound.h"
#include "geometry/core/Datum.h"
#include "misc/DisplaySettings.h"
#include "module/CommandBus.h"
#include "support/TestSupport.h"
#include "support/fakes/MachineFake.h"
#include "ui/MessageBoxWindow.h"

#include <deque>
#include <string>
#include <vector>

struct RecordingBoard : ManualBd {
    struct Search {
        bool enable[4];
        bool direction[4];
        bool ttl[4];
        bool anyOn() const { return enable[0] || enable[1] || enable[2] || enable[3]; }
    };
    std::vector<Search> searches;
    int32_t counts[4] = {};
    std::deque<bool> errors;  // flags of the next reads, then none
    bool readsFail = false;
    int referenceReads = 0;
    // Samples handed out in turn, channel 0 and 1; empty: a failed read.
    std::vector<std::pair<uint16_t, uint16_t>> signals;
    size_t nextSignal = 0;
    int32_t impedance = -1;
    int32_t gain[2] = {-1, -1};
    int32_t offset[2] = {-1, -1};
    std::vector<int32_t> impedanceSent;

    void startReferenceMarkSearch(const bool* enable, const bool* direction, const bool* ttl, bool, bool) override
    {
        Search s;
        for (int i = 0; i < 4; ++i) {
            s.enable[i] = enable[i];
            s.direction[i] = direction[i];
            s.ttl[i] = ttl[i];
        }
        searches.push_back(s);
    }
    bool readReferenceMark(int32_t axis, int32_t& count, bool& flag, double& value) override
    {
        ++referenceReads;
        if (readsFail || axis < 0 || axis > 3)
            return false;
        count = counts[axis];
        flag = false;
        if (!errors.empty()) {
            flag = errors.front();
            errors.pop_front();
        }
        value = 0.0;
        return true;
    }
    bool readEncoderSignals(int32_t, uint16_t& first, uint16_t& second) override
    {
        if (signals.empty())
            return false;
        first = signals[nextSignal % signals.size()].first;
        second = signals[nextSignal % signals.size()].second;
        ++nextSignal;
        return true;
    }
    void setImpedance(int32_t, int32_t value) override
    {
        impedance = value;
        impedanceSent.push_back(value);
    }
    void setEncoderGain(int32_t, int32_t channel, int32_t value) override { gain[channel & 1] = value; }
    void setEncoderOffset(int32_t, int32_t channel, int32_t value) override { offset[channel & 1] = value; }
};

struct CountingBeeper : Beeper {
    int beeps = 0;
    void beep(uint32_t, uint32_t, int32_t) override { ++beeps; }
};

class AxisWindowsTest : public UiTest {
protected:
    static constexpr int kScreenLeft = 66;
    static constexpr int kScreenTop = 168;

    void SetUp() override
    {
        UiTest::SetUp();
        registerMessageBoxCommands();
        gDisplaySettings = new DisplaySettings();
        gDatum = new Datum();
        mOldBoard = gAxisBd;
        gAxisBd = &mBoard;
        // A machine that homes at 10 % of 50 mm a second, towards negative counts.
        mHoming.autoHomeEnabled = true;
        mHoming.searchingRefMark = true;
        mHoming.autoHomeDir = 1;
        mHoming.autoHomeVel = 10;
        mHoming.velocity = 50.0;
        mAudio.setEnabled(true);
        mAudio.setBeeper(&mBeeper);
        gAudioDevice = &mAudio;
        mCompleted = 0;
        mCompleteId = EVT_Register("RefMarksComplete", 128, true, countComplete);
    }
    void TearDown() override
    {
        EVT_Unregister(mCompleteId);
        gAudioDevice = nullptr;
        gAxisBd = mOldBoard;
        UiTest::TearDown();
        gDatum = nullptr;
        gDisplaySettings = nullptr;
    }

    // Scripted panel input at screen coordinates.
    void clickAt(int x, int y)
    {
        mHost.pause(100);
        mHost.click(kScreenLeft + x, kScreenTop + y);
    }
    // The answers of a 400 x 170 box at (200, 215): Yes and No, or a touch on a box without buttons.
    void answerYes() { clickAt(200 + 145, 215 + 130); }
    void answerNo() { clickAt(200 + 250, 215 + 130); }
    void touchBox() { clickAt(400, 300); }
    // The multiline texts drawn (prompts and message boxes), in order.
    std::vector<std::string> shownTexts() const
    {
        std::vector<std::string> out;
        for (const RecordingLinks::Text& t : mLinks.texts)
            if (t.multiline)
                out.push_back(t.text);
        return out;
    }
    bool shown(const std::string& text) const
    {
        for (const std::string& t : shownTexts())
            if (t == text)
                return true;
        return false;
    }
    // Lets the clock run past the arming delay of the reference-mark search.
    void afterArming() { mHost.advanceClock(501); }
    int completed()
    {
        EVT_ProcessEvents();
        return mCompleted;
    }
    bool referenced(int32_t axis) const { return gDatum->isAxisReferenced(axis); }
    // The reference offset of a referenced axis: its DRO value at count 0, in counts, negated.
    double referenceOffset(int32_t axis)
    {
        gSetupSettings->setEncoderResolution(axis, 1.0);
        gDatum->setAxisCount(axis, 0.0);
        PosVec p;
        gDatum->getAxisPosition(p);
        return -(axis == 0 ? p.x() : axis == 1 ? p.y() : p.z());
    }

    RecordingBoard mBoard;
    MachineFake mHoming;
    CountingBeeper mBeeper;
    AudioDevice mAudio;
    AxisBd* mOldBoard = nullptr;
    uint32_t mCompleteId = 0;

    static int32_t countComplete(ParamList&, ParamList&)
    {
        ++mCompleted;
        return 0;
    }
    static inline int mCompleted = 0;
};
