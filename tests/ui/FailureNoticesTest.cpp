/*
 * Checks how a signalled failure turns into a notice text and when that notice reaches the screen.
 * Signal commands only record a kind as pending on gDesktop; a later paint opens the notice, and
 * the pending kind is back at 0 once it has closed. The notice runs its own loop inside that
 * paint, so tests queue the closing touch or key before they paint. The pending kind and the
 * reason live in globals shared by the tests, and some tests clear them by hand at the end.
 */
#include "NoticeFixture.h"

#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "string/QuickString.h"

#include <string>
#include <vector>

namespace {

// The fit status matters only for kind 4, and there only the value 8 changes the text: 4/5 stays
// ChangeTypeFailure while 4/8 becomes ChangeTypeBadAngle. Kinds 1 and 3 ignore an 8. Kind 9 shares
// the text of kind 2.
TEST_F(NoticeTest, EachFailureKindHasItsText)
{
    struct Row {
        int32_t kind;
        int32_t fitStatus;
        const char* key;
    };
    const Row rows[] = {
        {1, 0, "MeasurementFailure"},  {1, 8, "MeasurementFailure"},     {2, 0, "MeasurementFailureProg"},
        {3, 8, "ConstructionFailure"}, {4, 0, "ChangeTypeFailure"},      {4, 5, "ChangeTypeFailure"},
        {4, 8, "ChangeTypeBadAngle"},  {9, 0, "MeasurementFailureProg"},
    };
    for (const Row& row : rows)
        EXPECT_STREQ(FailureNotices::textKey(row.kind, row.fitStatus), row.key) << row.kind << "/" << row.fitStatus;
}

// Cell 0 separates the two measurement kinds: exactly 1 gives kind 2, while 0, 7 or a missing cell
// gives kind 1. A long and an int cell are read alike.
TEST_F(NoticeTest, TheSignalCommandsRecordTheKind)
{
    struct Row {
        const char* name;
        const char* command;
        int cellType;  // 0 none, 3 long, 4 int
        int32_t value;
        int32_t kind;
    };
    const Row rows[] = {
        {"measurement", "Signal Measurement Failure", 3, 0, 1},
        {"measurement in a program", "Signal Measurement Failure", 3, 1, 2},
        {"measurement, int cell", "Signal Measurement Failure", 4, 1, 2},
        {"measurement, other value", "Signal Measurement Failure", 3, 7, 1},
        {"measurement, no cell", "Signal Measurement Failure", 0, 0, 1},
        {"construction", "Signal Construction Failure", 0, 0, 3},
        {"change type", "Signal Change Type Failure", 0, 0, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Two neighbouring rows expect kind 2, so without this reset a command that recorded
        // nothing could pass on the previous row's value.
        gDesktop->signalFailure(0);
        ParamList input;
        ParamList output;
        if (row.cellType == 3)
            input.setLong(0, row.value);
        else if (row.cellType == 4)
            input.setInt(0, row.value);
        CMD_Execute(row.command, input, output);
        EXPECT_EQ(gDesktop->getPendingFailure(), row.kind);
    }
    gDesktop->signalFailure(0);
}

// A reason is shown only if cell 1 holds a pointer to a known key. A missing, null, numeric or
// overlong one falls back to the general text, and kind 3 is recorded in every case.
TEST_F(NoticeTest, AConstructionRefusedForAReasonNamesItAfterTheGeneralLine)
{
    const std::string general = english("ConstructionFailure");
    const std::string named = english("CFGeneric") + " " + english("CFNoIntersect");
    // With an empty translation the expected text would hold no reason, and the row for a named
    // reason would prove little.
    ASSERT_FALSE(english("CFNoIntersect").empty());
    // Lives outside the rows because the last row keeps only a pointer into its buffer.
    const std::string tooLong(60, 'K');
    struct Row {
        const char* name;
        int cell;  // 0 no reason cell, 1 the key as a pointer, 2 a long in its place
        const char* key;
        std::string shown;
    };
    const Row rows[] = {
        {"no reason", 0, nullptr, general},
        {"a reason", 1, "CFNoIntersect", named},
        {"a null reason", 1, nullptr, general},
        {"a number where the key belongs", 2, nullptr, general},
        {"a key longer than any", 1, tooLong.c_str(), general},
    };
    // The reason is not reset between rows. The null reason comes right after CFNoIntersect, so a
    // reason left over from the earlier command would show up there.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ParamList input;
        ParamList output;
        input.setLong(0, 1);
        if (row.cell == 1)
            input.setPointer(1, row.key);
        else if (row.cell == 2)
            input.setLong(1, 7);
        CMD_Execute("Signal Construction Failure", input, output);
        EXPECT_EQ(gDesktop->getPendingFailure(), 3);
        EXPECT_EQ(QuickString(FailureNotices::noticeText(3, 0, gFailureNotices.reason())).c_str(), row.shown);
    }
    // Only a construction's notice carries a reason.
    EXPECT_EQ(QuickString(FailureNotices::noticeText(1, 0, "CFNoIntersect")).c_str(), english("MeasurementFailure"));
    gDesktop->signalFailure(0);
    // Clearing the pending kind is a separate step from clearing the stored reason, so both are
    // done.
    gFailureNotices.reset();
}

TEST_F(NoticeTest, AFailureIsShownFromThePaintPathAsAYellowNotice)
{
    addMainWindow();
    gScreenPainted = true;
    ParamList circleOver120Degrees;
    // Cell 0 carries the fit status for this command; 8 together with kind 4 selects
    // ChangeTypeBadAngle below.
    circleOver120Degrees.setLong(0, 8);
    ParamList output;
    CMD_Execute("Signal Change Type Failure", circleOver120Degrees, output);
    EXPECT_EQ(gDesktop->childCount(), 1) << "nothing is shown yet";

    // The touch must already be waiting when the paint events are handled, since it is what closes
    // the notice from inside its loop.
    clickAt(20, 20);
    gPaintScheduler.requestPaintIfNecessary();
    gPaintScheduler.flush();
    // Cleared after the flush, so the single text counted below was drawn while the paint events
    // were being taken.
    mNoticeLinks.texts.clear();
    std::vector<std::string> events = takePaintEvents();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], "Paint If Necessary");
    EXPECT_EQ(events[1], "Paint");

    std::vector<std::string> drawn = messages();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0], english("ChangeTypeBadAngle"));
    EXPECT_EQ(mNoticeLinks.texts[0].scheme, 4) << "yellow, without buttons";
    EXPECT_EQ(mNoticeLinks.texts[0].left, 210);
    EXPECT_EQ(mNoticeLinks.texts[0].bottom, 375);
    EXPECT_EQ(gDesktop->getPendingFailure(), 0);
    EXPECT_FALSE(gFailureNotices.isShowing());
    EXPECT_EQ(gDesktop->childCount(), 1);
    EXPECT_EQ(gModalDepth, 0);
    EXPECT_EQ(pixel(400, 300), kMainColor) << "painted again without the box";
    EXPECT_FALSE(mHost.limitHit());
}

// The last seen kind outlives the notice. A second kind 3 therefore looks unchanged to
// paintIfNecessary and stays pending until paintAll shows it.
TEST_F(NoticeTest, ASecondFailureOfTheSameKindWaitsForTheNextFullPaint)
{
    addMainWindow();
    gScreenPainted = true;
    ScrContext context;
    CMD_Execute("Signal Construction Failure");
    gDesktop->paintIfNecessary(context, 0, 0, 0);
    EXPECT_EQ(gPaintScheduler.pendingPaintRequests(), 0) << "flushed into one event";
    clickAt(400, 300);
    mNoticeLinks.texts.clear();
    takePaintEvents();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(gFailureNotices.lastSeen(), 3) << "kept after the notice";

    CMD_Execute("Signal Construction Failure");
    mNoticeLinks.texts.clear();
    gDesktop->paintIfNecessary(context, 0, 0, 0);
    EXPECT_TRUE(takePaintEvents().empty()) << "the same kind asks for no paint";
    EXPECT_TRUE(messages().empty());

    // The first touch was used up by the first notice, so the second one needs its own.
    clickAt(400, 300);
    gDesktop->paintAll(context, 0, 0, 0);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], english("ConstructionFailure"));
    EXPECT_EQ(gDesktop->getPendingFailure(), 0);
}

// The pending kind is cleared after the notice closes, which also wipes the 3 recorded while the
// notice for kind 1 was open.
TEST_F(NoticeTest, AFailureSignalledWhileANoticeIsOpenIsDropped)
{
    addMainWindow();
    ScrContext context;
    gDesktop->signalFailure(1);
    // The closing touch arrives together with a construction failure.
    gSignalOnNextTouch = 3;
    clickAt(400, 300);
    mNoticeLinks.texts.clear();
    gDesktop->paint(context, 0, 0, 0);
    EXPECT_EQ(messages(), (std::vector<std::string>{english("MeasurementFailure")})) << "one notice only";
    EXPECT_EQ(gDesktop->getPendingFailure(), 0);
    // Proves that the touch really raised the second failure; otherwise the test could pass
    // without one ever being signalled.
    EXPECT_EQ(gSignalOnNextTouch, 0);
    EXPECT_FALSE(mHost.limitHit());
}

// Paint events that the notice's own loop delivers paint the notice, not a second one.
int32_t paintFromInside(ParamList&, ParamList&, ParamList&)
{
    ScrContext context;
    // Runs from the loop of the open notice, so this call is nested in the paint that opened it.
    gDesktop->paint(context, 0, 0, 0);
    return 0;
}

TEST_F(NoticeTest, PaintsWhileANoticeIsOpenOpenNoSecondOne)
{
    addMainWindow();
    CMD_Register("Test Paint From Inside", paintFromInside);
    gDesktop->signalFailure(2);
    mHost.pause(100);
    // ENTER closes the notice; before it, a full paint runs inside the notice's loop.
    ScrContext context;
    gSignalOnNextTouch = 0;
    mHost.keyDown(0x0D);
    // Posted rather than executed, because it has to wait until the paint below has opened the
    // notice and its loop picks the command up.
    CMD_Post("Test Paint From Inside");
    mNoticeLinks.texts.clear();
    gDesktop->paint(context, 0, 0, 0);
    std::vector<std::string> drawn = messages();
    // One text comes from the notice opening and at least one more from the nested paint. The
    // exact number of repaints is left open, but each must show the text of kind 2.
    ASSERT_GE(drawn.size(), 2u) << "the notice painted twice";
    for (const std::string& text : drawn)
        EXPECT_EQ(text, english("MeasurementFailureProg"));
    EXPECT_EQ(gModalDepth, 0);
    EXPECT_FALSE(gFailureNotices.isShowing());
}

}  // namespace
