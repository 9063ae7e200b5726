/*
 * Runs detectAxisBoard against simulated PCI and ISA drivers and checks which board object it
 * creates. Each case installs up to two boards, probes, and compares the logged line, the board
 * type and the global pointers. The globals outlive a case, so the board is deleted, the pointers
 * reset and the simulated boards removed before the next one.
 */
#include "BoardFixture.h"

#include "axisbd/core/AxisBdHw.h"
#include "axisbd/core/CncBd.h"
#include "axisbd/core/ManualBd.h"

namespace {

namespace bd = platform::boarddrv;

using BoardDetectTest = BoardTest;

TEST_F(BoardDetectTest, thePciBusIsProbedBeforeTheIsaBusEachCncClassFirst)
{
    struct Case {
        const char* name;
        int64_t pciRevision;    // -1: no PCI board
        const char* isaRecord;  // null: no ISA board
        const char* line;
        int32_t type;
        bool cnc;
    } cases[] = {
        {"PCI CNC", 0x800005, "3", "PCI Cnc Axis Board found", kBoardPciCnc, true},
        {"PCI DSP", 0x800004, nullptr, "PCI Dsp Axis Board found", kBoardPciDsp, true},
        {"PCI 2D CNC", 0xC00003, nullptr, "PCI 2D Cnc Axis Board found", kBoardPci2DCnc, true},
        {"PCI 2D DSP, OEM", 0xE00008, nullptr, "PCI 2D Dsp OEM Axis Board found", kBoardPci2DDsp, true},
        {"PCI manual", 0x000004, "3", "PCI Manual Axis Board found", kBoardPciManual, false},
        {"PCI 2D manual, OEM", 0x600007, nullptr, "PCI 2D Manual OEM Axis Board found", kBoardPci2DManual, false},
        {"ISA CNC", -1, "33", "ISA Cnc Axis Board found", kBoardIsaCnc, true},
        {"ISA manual", -1, "01", "ISA Manual Axis Board found", 2, false},
        {"none", -1, nullptr, "Unable to locate Axis Board!", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.pciRevision >= 0) {
            bd::SimulatedBoardConfig config;
            // The table holds the revision without its lowest four bits, so 0x800005 is installed
            // as 0x8000050.
            config.pciRevision = uint32_t(c.pciRevision) << 4;
            bd::installSimulatedBoard(bd::kPciDeviceName, config);
        }
        // Two cases, PCI CNC and PCI manual, install an ISA board as well. Both expect a PCI line,
        // which proves that the PCI bus wins even when its board is a manual one and the ISA board
        // a CNC.
        if (c.isaRecord != nullptr) {
            bd::SimulatedBoardConfig config;
            config.pnpInstance = std::string("ISAPNP\\Ostra\\") + c.isaRecord;
            bd::installSimulatedBoard(bd::kIsaDeviceName, config);
        }
        BoardLog log;
        detectAxisBoard();
        EXPECT_EQ(log.lines(), std::vector<std::string>{c.line});
        if (c.type == 0) {
            EXPECT_FALSE(isAxisBoardSelected());
            EXPECT_EQ(gAxisBdHw, nullptr);
        } else {
            ASSERT_TRUE(isAxisBoardSelected());
            EXPECT_EQ(gAxisBd->getBoardType(), c.type);
            EXPECT_EQ(gAxisBd->isCncBoard(), c.cnc);
            if (c.cnc) {
                // The cast brings both pointers to the same base type, so the comparison asks
                // whether they name one object.
                EXPECT_EQ(static_cast<AxisBd*>(gCncBd), gAxisBd);
            } else {
                EXPECT_EQ(static_cast<AxisBd*>(gManualBd), gAxisBd);
            }
            EXPECT_EQ(gAxisBdHw, gAxisBd->axisBdHw());
            ASSERT_NE(gAxisBdHw, nullptr);
            EXPECT_TRUE(gAxisBdHw->isDriverOpen());
            // A second probe keeps the board.
            AxisBd* first = gAxisBd;
            log.clear();
            detectAxisBoard();
            EXPECT_EQ(gAxisBd, first);
            EXPECT_TRUE(log.lines().empty());
            // The board has to be deleted while gAxisBd still points to it. The reset that follows
            // keeps TearDown from deleting it a second time.
            delete gAxisBd;
        }
        resetBoardPointers();
        bd::removeSimulatedBoards();
    }
}

}  // namespace
