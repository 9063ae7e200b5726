#pragma once
// The optical edge over a simulated 2D PCI CNC board: the board's signal-processor model keeps the
// pots, DACs and selector it is sent, answers the comparator from the light the test sets and sends
// a crossing of half light as board event 3, which reaches "Cnc Event Callback" as the board's
// dispatch would raise it.

#include "ProbesFixture.h"

#include "axisbd/core/PciCncBd.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "platform/boarddrv/DspModel.h"
#include "platform/boarddrv/PciBoardModel.h"
#include "platform/boarddrv/SimulatedBoard.h"
#include "probes/core/OpticalEdge.h"
#include "probes/core/OpticalEdgeHardware.h"
#include "probes/core/OpticalEdgeSources.h"
#include "probes/windows/OeSetup.h"
#include "services/ScopedService.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace bd = platform::boarddrv;

// What reached the sensor and the probe input, as (code, first word).
using Sent = std::vector<std::pair<uint16_t, int>>;

inline bool isSensorOrInputCode(uint16_t code)
{
    return (code >= 0x1240 && code <= 0x1320) || code == 0x0BA0 || code == 0x0BC0 || code == 0x0BE0 || code == 0x1040 ||
           code == 0x15A0;
}

class OpticalEdgeTest : public ProbesTest {
protected:
    void SetUp() override
    {
        ProbesTest::SetUp();
        bd::removeSimulatedBoards();
        bd::SimulatedBoardConfig config;
        config.pciRevision = 0xC00005u << 4;  // a 2D CNC board: it has the optical-edge functions
        mSimulated = bd::installSimulatedBoard(bd::kPciDeviceName, config);
        mModel = bd::PciBoardModel::attach(mSimulated);
        mDsp = bd::DspModel::attach(mSimulated);
        mCnc = std::make_unique<PciCncBd>();
        ASSERT_TRUE(mCnc->dsp().start(false, false));
        ASSERT_EQ(mCnc->getBoardType(), kBoardPci2DCnc);
        gAxisBd = mCnc.get();
        gCncBd = mCnc.get();
        gOeHardware = false;
        gOeTeachData = MagOeData();
        gOeDistCal = OeDistCal();
    }
    void TearDown() override
    {
        gAxisBd = &mBoard;
        gCncBd = &mBoard;
        if (mCnc != nullptr) {
            mCnc->stopDsp();
            mCnc.reset();
        }
        bd::removeSimulatedBoards();
        ProbesTest::TearDown();
    }
    // The sensor and probe-input commands the board received since the last call.
    Sent takeSent()
    {
        Sent sent;
        for (const bd::DspModel::Command& c : mDsp->commands())
            if (isSensorOrInputCode(c.code))
                sent.emplace_back(c.code, c.words.empty() ? -1 : int(c.words[0]));
        mDsp->clearCommands();
        return sent;
    }
    void withSensor(double light)
    {
        ASSERT_TRUE(OeDetectBoard());
        ASSERT_TRUE(gOeHardware);
        mDsp->setOeLight(light);
    }

    std::shared_ptr<bd::SimulatedBoard> mSimulated;
    std::shared_ptr<bd::PciBoardModel> mModel;
    std::shared_ptr<bd::DspModel> mDsp;
    std::unique_ptr<PciCncBd> mCnc;
    KeepGlobal<bool> mKeepHardware{gOeHardware};
    KeepGlobal<MagOeData> mKeepTeach{gOeTeachData};
    KeepGlobal<OeDistCal> mKeepCal{gOeDistCal};
    KeepGlobal<SystemConfig> mKeepConfig{gSystemConfig};
    KeepGlobal<int32_t> mKeepMode{gOeMode};
};

// The current magnification's record as the camera hands it out; installed while it lives.
struct RecordOeCamera : OeCamera {
    bool currentOeData(MagOeData& out) override
    {
        out = record;
        return true;
    }
    MagOeData record;
    ScopedService<OeCamera> installed{this, oeCamera, setOeCamera};
};
