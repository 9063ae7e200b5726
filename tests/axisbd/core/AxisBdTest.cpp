/*
 * Checks how the board interface behaves while no board is selected, and how the return function
 * table hands board events to registered functions. The default instances answer calls with fixed
 * results, and many of these calls also log that they were not overwritten. For the table, small
 * recording functions copy what they are given into globals that the tests then compare. The last
 * test replaces a registration while another thread delivers.
 */
#include "BoardFixture.h"

#include "axisbd/core/AxisBdHw.h"
#include "axisbd/core/CncBd.h"
#include "axisbd/core/ManualBd.h"
#include "axisbd/core/ReturnFunctionTable.h"

#include <atomic>
#include <thread>

namespace {

const std::string kNotOverwritten = "Error: AxisBd virtual function not overwritten";

using AxisBdTest = BoardTest;

TEST_F(AxisBdTest, theDefaultInstancesLogAndAnswerTheBaseResults)
{
    BoardLog log;
    AxisBd& bd = *gAxisBd;
    EXPECT_EQ(bd.getBoardType(), 1);
    EXPECT_EQ(log.lines(), std::vector<std::string>{kNotOverwritten});

    log.clear();
    EXPECT_FALSE(bd.isBoardPresent());
    EXPECT_FALSE(bd.isEmbeddedBoard());
    EXPECT_EQ(bd.getFpgaVersion(), 0.0);
    EXPECT_TRUE(log.lines().empty());

    // The 7s are marks: finding one still there after getCounts() shows that the base version
    // leaves the caller's array alone.
    int32_t counts[4] = {7, 7, 7, 7}, second[4];
    bool errors[4];
    uint16_t s = 1, c = 1;
    const bool off[4] = {};
    // The calls run while this array is being filled, so their log lines are already there when
    // the loop looks at the answers.
    struct Query {
        const char* name;
        bool answer;
    } queries[] = {
        {"isCncBoard", bd.isCncBoard()},
        {"isPciBoard", bd.isPciBoard()},
        {"initializeBoard", bd.initializeBoard(false)},
        {"getCounts", bd.getCounts(counts, second, errors)},
        {"readEncoderSignals", bd.readEncoderSignals(0, s, c)},
        {"registerReturnFunction",
         bd.registerReturnFunction(0, 0, [](int32_t, BoardUserData, const uint16_t*, int32_t) {})},
    };
    bd.startReferenceMarkSearch(off, off, off, false, false);
    for (const Query& q : queries)
        EXPECT_FALSE(q.answer) << q.name;
    EXPECT_EQ(counts[0], 7);  // Untouched.
    // One line for each of the six queries and one for startReferenceMarkSearch(), 7 in all.
    EXPECT_EQ(log.lines().size(), std::size(queries) + 1);
    EXPECT_FALSE(isAxisBoardSelected());

    log.clear();
    EXPECT_TRUE(gCncBd->isCncBoard());
    gCncBd->service();
    EXPECT_EQ(gCncBd->axisBdHw(), nullptr);
    EXPECT_EQ(gAxisBdHw, nullptr);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(AxisBdTest, aNullHardwareAccessIsStoredAndLogged)
{
    struct Board : ManualBd {};
    Board board;
    AxisBdHw hw;
    board.setAxisBdHw(&hw);
    EXPECT_EQ(board.axisBdHw(), &hw);
    BoardLog log;
    board.setAxisBdHw(nullptr);
    EXPECT_EQ(board.axisBdHw(), nullptr);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"AxisBd: Fatal Error: Invalid pointer to AxisBdHw"});
}

struct Delivery {
    int32_t index = -1;
    BoardUserData userData = 0;
    int32_t count = 0;
    uint16_t first = 0;
    int calls = 0;
};
Delivery gFirst;
Delivery gSecond;

void recordFirst(int32_t index, BoardUserData userData, const uint16_t* words, int32_t count)
{
    // Replaces the whole record but carries the call count on. The first word is read only when
    // count is above 0, so an empty delivery may come with a null pointer.
    gFirst = {index, userData, count, count > 0 ? words[0] : uint16_t(0), gFirst.calls + 1};
}

void recordSecond(int32_t index, BoardUserData userData, const uint16_t* words, int32_t count)
{
    gSecond = {index, userData, count, count > 0 ? words[0] : uint16_t(0), gSecond.calls + 1};
}

TEST(ReturnFunctionTableTest, registrationsAreRefusedOutsideTheTableOrWithoutAFunction)
{
    // The record is a global and outlives a test, so it is reset before its calls are counted.
    gFirst = Delivery();
    ReturnFunctionTable table;
    int anchor = 0;
    const auto self = reinterpret_cast<BoardUserData>(&anchor);  // A board registers itself.
    ASSERT_TRUE(table.set(kEventReferenceMark, self, recordFirst));
    struct Case {
        const char* name;
        int32_t index;
        BoardReturnFunction function;
    } refused[] = {{"index 14", 14, recordSecond},
                   {"index -1", -1, recordSecond},
                   {"null over an entry", kEventReferenceMark, nullptr}};
    // A refused set() must also leave the table as it was: the delivery below still reaches
    // recordFirst, although a null function was offered for the same index.
    for (const Case& c : refused)
        EXPECT_FALSE(table.set(c.index, 0, c.function)) << c.name;
    table.clear(14);  // Ignored.

    const uint16_t words[3] = {2, 0x5678, 0x1234};
    EXPECT_TRUE(table.deliver(kEventReferenceMark, words, 3));
    EXPECT_EQ(gFirst.calls, 1);
    EXPECT_EQ(gFirst.index, kEventReferenceMark);
    EXPECT_EQ(gFirst.userData, self);  // The whole pointer, on any word size.
    EXPECT_EQ(gFirst.count, 3);
    EXPECT_EQ(gFirst.first, 2);
    EXPECT_FALSE(table.deliver(14, words, 3));
    // The index is inside the table but has no function registered, which gives the same false as
    // an index outside it.
    EXPECT_FALSE(table.deliver(kEventDspStart, words, 0));

    table.clear(kEventReferenceMark);
    EXPECT_FALSE(table.has(kEventReferenceMark));
    EXPECT_FALSE(table.deliver(kEventReferenceMark, words, 3));
    EXPECT_EQ(gFirst.calls, 1);
}

// A board thread delivers while the main thread re-registers: every call sees the function
// together with its own registration's user data.
TEST(ReturnFunctionTableTest, aDeliveryNeverMixesTwoRegistrations)
{
    // Static because the member functions of a local struct cannot use the test's automatic
    // variables; atomic because the board thread changes it.
    static std::atomic<int> mismatches{0};
    struct Check {
        static void first(int32_t, BoardUserData userData, const uint16_t*, int32_t)
        {
            if (userData != 1)
                ++mismatches;
        }
        static void second(int32_t, BoardUserData userData, const uint16_t*, int32_t)
        {
            if (userData != 2)
                ++mismatches;
        }
    };
    ReturnFunctionTable table;
    // Registered before the thread starts, so the first delivery already finds a complete entry.
    table.set(kEventProbe, 1, Check::first);
    std::atomic<bool> done{false};
    std::thread board([&] {
        while (!done)
            table.deliver(kEventProbe, nullptr, 0);
    });
    // Even steps register second with 2 and odd steps first with 1. If a delivery took the
    // function of one and the user data of the other, say first with 2, the check would count a
    // mismatch.
    for (int i = 0; i < 20000; ++i) {
        if (i % 2 == 0)
            table.set(kEventProbe, 2, Check::second);
        else
            table.set(kEventProbe, 1, Check::first);
    }
    done = true;
    board.join();
    EXPECT_EQ(mismatches.load(), 0);
}

}  // namespace
