#pragma once
// The board's windows on the toolkit's desktop over the fake host (the toolkit's fixture), with
// the setup and display settings, a datum, a board that records what the windows ask of it, a
// homing that records what the reference-mark search tells it, and a beeper that counts the tones.

#include "UiFixture.h"

#include "axisbd/core/AxisBd.h"
#include "axisbd/core/ManualBd.h"
#include "axisbd/windows/AxisWindowLinks.h"
#include "devices/Sound.h"
#include "geometry/core/Datum.h"
#include "misc/DisplaySettings.h"
#include "module/CommandBus.h"
#include "support/TestSupport.h"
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

// The windows' client with a homing that records the axes started, the messages, the states set
// from outside and the fences armed; a started homing is active. The video's tools and the setup
// centre go on to the client it found.
class RecordingHoming final : public AxisWindowClient {
public:
    RecordingHoming() : mOuter(&axisWindowClient()) { setAxisWindowClient(this); }
    ~RecordingHoming() override { setAxisWindowClient(mOuter); }
    RecordingHoming(const RecordingHoming&) = delete;
    RecordingHoming& operator=(const RecordingHoming&) = delete;

    bool isAutoHomeEnabled() override { return autoHomeEnabled; }
    bool getAutoHomeUseLimits(int32_t) override { return false; }
    double getVelocity(int32_t) override { return velocity; }
    void startAutoHome(int32_t axis, int32_t, double) override
    {
        homingStarts.push_back(axis);
        homingActive = true;
    }
    bool isSearchingRefMark() override { return searchingRefMark; }
    void handleInConZoneMessage(int32_t message) override { homingMessages.push_back(message); }
    bool isAutoHomeActive() override { return homingActive; }
    void setAutoHomeState(int32_t state) override { homingStates.push_back(state); }
    void setAutoHomeVelocity(double) override {}
    void sendSoftFences() override { ++softFenceSends; }

    int32_t toolMode() override { return mOuter->toolMode(); }
    void setToolMode(int32_t mode, bool check) override { mOuter->setToolMode(mode, check); }
    bool isEncoderPageOpen() override { return mOuter->isEncoderPageOpen(); }
    int32_t selectedAxis() override { return mOuter->selectedAxis(); }
    void savePage() override { mOuter->savePage(); }
    void loadPage() override { mOuter->loadPage(); }

    bool autoHomeEnabled = false;
    bool searchingRefMark = false;
    bool homingActive = false;
    double velocity = 0.0;                // of every axis, mm a second
    std::vector<int32_t> homingStarts;    // axes
    std::vector<int32_t> homingMessages;  // handed to the homing machine
    std::vector<int32_t> homingStates;    // set from outside
    int32_t softFenceSends = 0;

private:
    AxisWindowClient* mOuter;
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
        // A machine that homes at 50 mm a second.
        mHoming.autoHomeEnabled = true;
        mHoming.searchingRefMark = true;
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
    RecordingHoming mHoming;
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
