// The hardware information page on the setup frame: the rows it draws at each paint from the
// software version, the board's information texts and the board's answers.
#include "SetupCentreFixture.h"

#include "axisbd/core/AxisBd.h"
#include "devices/DeviceBringUp.h"
#include "setup/HardwarePage.h"

#include <set>

namespace {

// The embedded board has a slew limit and shows its FPGA version.
struct RevisionBoard : AxisBd {
    // Each case sets this before its paint. With it on, the FPGA row is expected to show the 7.0
    // below as "7"; with it off, the row shows "0".
    bool embedded = false;
    // One decimal more than the page shows: the expected row is "3.45", so the page cuts the
    // number, where rounding would give 3.46.
    double getBoardRevision() override { return 3.456; }
    double getFpgaVersion() override { return 7.0; }
    bool isEmbeddedBoard() override { return embedded; }
};

// The default comparison covers label, value and top, so comparing two vectors also catches a
// missing, extra, moved or reordered row.
struct Drawn {
    std::string label, value;
    int32_t top;
    bool operator==(const Drawn&) const = default;
};

class HardwarePage : public SetupCentreTest {
protected:
    void SetUp() override
    {
        SetupCentreTest::SetUp();
        // Both globals are saved before they are replaced; setBoardInfoDefaults() below overwrites
        // gBoardInfo in place.
        mOldInfo = gBoardInfo;
        mOldBoard = gAxisBd;
        gAxisBd = &mBoard;
        gSystemConfig.setSoftwareVersion(SystemConfig::kSoftwareVersion, SystemConfig::kSoftwareVersion);
        setBoardInfoDefaults();
        useTestPages("Hardware");
    }

    void TearDown() override
    {
        // gAxisBd points into this fixture, so it has to go back before mBoard is destroyed.
        gAxisBd = mOldBoard;
        gBoardInfo = mOldInfo;
        SetupCentreTest::TearDown();
    }

    // The page's rows as one paint draws them: label and value side by side.
    std::vector<Drawn> paintedRows()
    {
        Control* page = nullptr;
        // Stops at the first page of the right type or at the null after the last page; the cast
        // gives null for other pages, which keeps the loop going.
        for (uint32_t i = 0; page == nullptr && pageAt(i) != nullptr; ++i)
            page = dynamic_cast<SetupCenterHardwareWindow*>(pageAt(i));
        // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded
        // here and the empty list returned below.
        EXPECT_NE(page, nullptr);
        if (page == nullptr)
            return {};
        // Texts left from an earlier paint would be paired up as rows of this one.
        UiTest::mLinks.texts.clear();
        ScrContext context;
        page->paint(context, 0, 0, 0);
        EXPECT_FALSE(page->isDirty());
        std::vector<Drawn> rows;
        // Texts are taken in pairs, label then value. Writing i + 1 < size() avoids the unsigned
        // wrap that size() - 1 would have on an empty list.
        for (size_t i = 0; i + 1 < UiTest::mLinks.texts.size(); i += 2) {
            const RecordingLinks::Text& label = UiTest::mLinks.texts[i];
            const RecordingLinks::Text& value = UiTest::mLinks.texts[i + 1];
            EXPECT_EQ(label.left, 185);
            EXPECT_EQ(label.right, 435);
            EXPECT_EQ(value.left, 436);
            EXPECT_EQ(value.right, 779);
            EXPECT_EQ(value.bottom - value.top, 35);
            EXPECT_EQ(label.scheme, 0);
            // A pair with an empty label still has its columns checked but is not reported as a
            // row.
            if (!label.text.empty())
                rows.push_back({label.text, value.text, label.top});
        }
        return rows;
    }

    RevisionBoard mBoard;
    BoardInfo mOldInfo;
    AxisBd* mOldBoard = nullptr;
};

}  // namespace

TEST_F(HardwarePage, theRowsShowTheVersionTheBoardTextsAndTheEncoderTypesOfTheMachinesAxes)
{
    // Rows are 35 apart. The position at 355, between the flash size and the encoder card, has no
    // labelled row.
    const std::vector<Drawn> head = {{"Version:", "2.00.01", 145},
                                     {"Bootloader Version:", "0.01m", 180},
                                     {"FPGA Version:", "0", 215},
                                     {"Motherboard Revision:", "3.45", 250},
                                     {"Serial Number:", "00000000", 285},
                                     {"Flash Size:", "32MB", 320},
                                     {"Installed Encoder Card:", "Pellmark, revision 0", 390}};
    struct Case {
        bool z, q, slew;
        const char* xType;
        std::vector<Drawn> types;
        const char* fpga;
    };
    // In the last case the empty X type removes all the encoder rows, although Z and Q are enabled
    // and the Y type is untouched.
    const Case cases[] = {
        {false, false, false, "1Vpp", {{"X Encoder Type:", "1Vpp", 425}, {"Y Encoder Type:", "1Vpp", 460}}, "0"},
        {true,
         true,
         true,
         "1Vpp",
         {{"X Encoder Type:", "1Vpp", 425},
          {"Y Encoder Type:", "1Vpp", 460},
          {"Z Encoder Type:", "1Vpp", 495},
          {"Q Encoder Type:", "1Vpp", 530}},
         "7"},
        {true, true, false, "", {}, "0"},
    };
    // The page draws what holds at the paint: one page serves every case.
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.z) + std::to_string(c.slew) + c.xType);
        gSystemConfig.setZAxisEnabled(c.z);
        gSystemConfig.setQAxisEnabled(c.q);
        mBoard.embedded = c.slew;
        gBoardInfo.signalType[0] = c.xType;
        std::vector<Drawn> want = head;
        // Index 2 is the FPGA row of head; it moves if a row is put in before it.
        want[2].value = c.fpga;
        want.insert(want.end(), c.types.begin(), c.types.end());
        EXPECT_EQ(paintedRows(), want);
    }
    // On the screen: the version's value box holds text, the row below the Y type stays bare.
    gSystemConfig.setZAxisEnabled(false);
    gSystemConfig.setQAxisEnabled(false);
    gBoardInfo.signalType[0] = "1Vpp";
    UiTest::mLinks.drawing = true;
    // Called for its paint alone; the rows are not needed.
    paintedRows();
    // Counts the different colours in the value column of one row. A result of 1 means bare
    // background, more means something was drawn.
    const auto inked = [](int top) {
        std::set<uint16_t> colours;
        for (int y = top; y < top + 35; ++y)
            for (int x = 436; x < 779; ++x)
                colours.insert(pixel(x, y));
        return colours.size();
    };
    EXPECT_GT(inked(145), 1u);
    // 495 is where the Z type stood in the second case, so nothing may be drawn there with Z off.
    EXPECT_EQ(inked(495), 1u);
}
