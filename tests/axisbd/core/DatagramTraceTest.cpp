/*
 * Checks how datagrams become readable trace lines. The name table is tested first, since the
 * trace looks up both the command's name and its item types by code. Then traceDatagram is called
 * directly with prepared words, and finally a real query runs over the link with the trace
 * switched on. Expected lines are compared whole, so a change of wording or number format shows up
 * here.
 */
#include "DspFixture.h"

#include "axisbd/core/DspCommandCodes.h"
#include "axisbd/core/DspCommandNames.h"

#include <cstring>

namespace {

using DatagramTraceTest = DspTest;

TEST_F(DatagramTraceTest, everyRowOfTheNameTableIsFoundByItsCodeAndUnknownCodesByNone)
{
    for (int32_t i = 0; i < kDspCommandNameCount; ++i) {
        SCOPED_TRACE(gDspCommandNames[i].name);
        if (i > 0) {
            // The codes must rise strictly from row to row, which also rules out a code that
            // appears twice.
            ASSERT_LT(gDspCommandNames[i - 1].code, gDspCommandNames[i].code);
        }
        // The lookup drops the low five bits, which would turn 0xFFFF into 0xFFE0. That code
        // matches no row, as the check after the loop shows, so this row cannot be found in the
        // same way as the others.
        if (gDspCommandNames[i].code != 0xFFFF) {
            EXPECT_EQ(AxisBdHw::findCommandName(gDspCommandNames[i].code | 0x1F), i);
        }
    }
    EXPECT_STREQ(gDspCommandNames[AxisBdHw::findCommandName(0x0F01)].name, "Enable Part Following Matrix");
    // Row 0 is the answer for a code that has no row of its own.
    EXPECT_EQ(AxisBdHw::findCommandName(0x0660), 0);
    EXPECT_EQ(AxisBdHw::findCommandName(0xFFE0), 0);
    EXPECT_STREQ(gDspCommandNames[kDspCommandNameCount - 1].name, "Check For Unsolicited DG's");
}

TEST_F(DatagramTraceTest, theCommandWordsTheBoardsSendAreTheRowsTheirNamesSay)
{
    // Names with capitals, numbers, signs and a repeated name.
    const struct {
        uint16_t code;
        const char* name;
    } cases[] = {
        {DspCommand::kResetCounters, "Reset Counters"},
        {DspCommand::kSetXAnalogOrTtlScale, "Set X Analog or TTL Scale"},
        {DspCommand::kSetTtlInputLine4, "Set TTL Input Line #4"},
        {DspCommand::kActivateExtendedIOLine, "Activate Extended I/O Line"},
        {DspCommand::k5AxisAbsoluteGoto, "5 Axis Absolute Goto"},
        {DspCommand::kReadXAxisSineCosineValues, "Read X Axis Sine/Cosine Values"},
        {DspCommand::kReadDspInPort, "Read DSP InPort"},
        {DspCommand::kReadDspInPort2, "Read DSP InPort"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(gDspCommandNames[AxisBdHw::findCommandName(c.code)].name, c.name);
    }
    EXPECT_EQ(DspCommand::kReadDspInPort, 0xEA40);
    EXPECT_EQ(DspCommand::kReadDspInPort2, 0xEC00);
    // The last row has count bits; the trace's lookup drops them.
    EXPECT_EQ(DspCommand::kCheckForUnsolicitedDGs, gDspCommandNames[kDspCommandNameCount - 1].code);
}

TEST_F(DatagramTraceTest, eachDatagramTracesAsOneLineDecodedByItsItemTypes)
{
    struct Case {
        const char* name;
        uint16_t code;
        // The id is printed for queries and their replies, whose lines begin with 1. The
        // acceleration command is given id 5, but its line begins with 0 and leaves the id out.
        uint32_t id;
        std::vector<uint16_t> words;
        // The count is kept apart from the words so that it can be smaller. In the drift voltage
        // case it is 1, yet the float is still decoded from both words: 0x0000, 0x3FC0 is 1.5.
        int32_t count;
        bool received;
        const char* line;  // null: nothing
    } cases[] = {
        {"word and float", 0x0DA0, 5, {2, 0x0000, 0x4120}, 3, false, "0 Sent Cmd: Set Axis Acceleration Data: 2, 10"},
        {"counts polled", 0xEEA0, 5, {1, 2}, 2, true, nullptr},
        {"counts polled, sent", 0xEEA0, 5, {}, 0, false, nullptr},
        {"count bits ignored", 0x0F01, 0, {1}, 1, false, "0 Sent Cmd: Enable Part Following Matrix Data: 1"},
        {"unknown code", 0x0660, 0, {65535, 3}, 2, false, "0 Sent Cmd: Unknown Data: 65535, 3"},
        {"a reply carries its id",
         0xEE00,
         77,
         {960, 64576, 410, 2048},
         4,
         true,
         "1 Received Id: 77 Cmd: Get Encoder Voltages Data: 960, 64576, 410, 2048"},
        {"a reply without words", 0xEE20, 3, {}, 0, true, "1 Received Id: 3 Cmd: Read X Counter"},
        {"integers and floats",
         0x0A20,
         0,
         {1, 0xFFFF, 0xFFFF, 0x86A0, 0x0001},
         5,
         false,
         "0 Sent Cmd: Setup Software Fence Data: 1, -1, 100000"},
        {"second word beyond the count",
         0x0840,
         0,
         {0x0000, 0x3FC0},
         1,
         false,
         "0 Sent Cmd: Set Drift Voltage Data: 1.5"},
        {"more words than types",
         0x03C0,
         0,
         {0, 0x3F80, 7},
         3,
         false,
         "0 Sent Cmd: Set Probe Direction Threshold Data: 1, 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mLog.clear();
        // The buffer has the full datagram size and starts at zero, because decoding can read past
        // the count when an item takes two words.
        uint16_t words[DspDatagram::kDataWords] = {};
        for (std::size_t i = 0; i < c.words.size(); ++i)
            words[i] = c.words[i];
        mHw->traceDatagram(c.code, c.id, words, c.count, c.received);
        if (c.line == nullptr)
            EXPECT_TRUE(mLog.lines().empty());
        else
            EXPECT_EQ(mLog.lines(), std::vector<std::string>{c.line});
    }
}

TEST_F(DatagramTraceTest, wordsAfterTheTypedItemsDecodeAsWordsUpToTheDatagramsEnd)
{
    uint16_t words[DspDatagram::kDataWords] = {};
    // Index 30 is the last of the 31 words traced, so the 9 appears only if decoding runs to the
    // very end. The first line has 15 floats and one word, 16 items. The second has 12 items of
    // two words each and 7 single words, 19 items.
    words[30] = 9;
    // "Log of Doubles": fifteen floats take thirty words; the word after them is a word.
    mHw->traceDatagram(0xF0A0, 0, words, 31, true);
    ASSERT_EQ(mLog.lines().size(), 1u);
    EXPECT_EQ(mLog.lines()[0], "0 Received Cmd: Log of Doubles Data: 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9");
    mLog.clear();
    // "OE Event": four integers and eight floats fill 24 words, seven plain words follow.
    mHw->traceDatagram(0xF080, 0, words, 31, true);
    ASSERT_EQ(mLog.lines().size(), 1u);
    EXPECT_EQ(mLog.lines()[0],
              "0 Received Cmd: OE Event Data: 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9");
}

TEST_F(DatagramTraceTest, theLinkTracesItsQueriesAndRepliesWhileTheTraceIsOn)
{
    // The trace is switched on before the link is used, so that the query with id 1 is recorded.
    mHw->setDatagramTrace(true);
    DspComm& dsp = link();
    uint16_t data[31] = {};
    uint16_t cmd = 0xEEC0;
    int32_t count = 0;
    ASSERT_TRUE(dsp.send(cmd, data, count, 1000));
    // The sent line is already there when send returns. The received line may come slightly later
    // from the link's own thread, so it is waited for.
    EXPECT_EQ(mLog.count("1 Sent Id: 1 Cmd: Read Revision Register"), 1);
    EXPECT_TRUE(mLog.waitFor("1 Received Id: 1 Cmd: Read Revision Register Data: 10"));
}

}  // namespace
