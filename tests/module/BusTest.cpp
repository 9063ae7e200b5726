/*
 * Checks the command bus: commands and formulas that run by name, posted commands that wait for
 * the next step, and events that are queued by priority and delivered to their subscribers.
 * Handlers append to the global gCalls, so an expected list of strings fixes both what ran and in
 * which order. The bus works only while G_moduleState is true, so fixture and global tests set it
 * and put the old value back. The tests with the fixture use a bus of their own, while the last
 * two work on the one global bus through the free functions.
 */
#include "containers/CountPtr.h"
#include "module/CommandBus.h"
#include "posvec/Error.h"
#include "string/String.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// What the handlers did, in order: "<tag>" per call, or "<tag>:<first argument>" when given one.
std::vector<std::string> gCalls;
int gServiceRuns = 0;
CommandBus* gBus = nullptr;

// Reads the tag that the test put into the registered list. The count is checked first because
// getInt() throws when the argument is not there, so a handler registered without a list gets tag
// 0.
int32_t tagOf(ParamList& registered)
{
    int32_t tag = 0;
    if (registered.count() > 0) {
        registered.getInt(0, tag);
    }
    return tag;
}

// Tag 1 with a first argument of 7 gives "1:7", and without arguments it gives "1".
std::string describe(int32_t tag, ParamList& arguments)
{
    std::string text = std::to_string(tag);
    if (arguments.count() > 0) {
        int32_t value = 0;
        arguments.getInt(0, value);
        text += ":" + std::to_string(value);
    }
    return text;
}

// Answers in two ways that cannot be confused: tag 1 returns 11 and writes 1001 into the output
// list. A return value of 0 can therefore only come from the bus itself.
int32_t recordCommand(ParamList& input, ParamList& output, ParamList& registered)
{
    gCalls.push_back(describe(tagOf(registered), input));
    output.setInt(0, 1000 + tagOf(registered));
    return 10 + tagOf(registered);
}

int32_t recordEvent(ParamList& arguments, ParamList& registered)
{
    gCalls.push_back(describe(tagOf(registered), arguments));
    return 0;
}

ParamList tagged(int32_t tag)
{
    ParamList list;
    list.setInt(0, tag);
    return list;
}

// The same one-number list as tagged(). The second name shows at the call that the number is
// passed to a handler and not registered with it.
ParamList argument(int32_t value) { return tagged(value); }

void countService() { ++gServiceRuns; }

// Runs the bus in each test and gives every test fresh tables.
class BusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gCalls.clear();
        gServiceRuns = 0;
        gBus = &mBus;
        // The flag is global, so its old value is kept for TearDown(). It must be true here, or
        // the bus would refuse to run anything.
        mWasRunning = G_moduleState.load();
        G_moduleState = true;
    }
    void TearDown() override
    {
        // The hook is global too and would otherwise go on counting in later tests.
        setBoardServiceHook(nullptr);
        G_moduleState = mWasRunning;
        gBus = nullptr;
    }

    EventManager& events() { return mBus.events(); }
    // Subscribes recordEvent() under a tag and returns the id, which is 0 when the bus refuses the
    // subscription.
    uint32_t subscribe(const char* name, uint8_t priority, bool multiple, int32_t tag)
    {
        return events().subscribe(name, priority, multiple, recordEvent, tagged(tag));
    }

    // Each test gets a new fixture object, so tables, queue and subscription ids start afresh, and
    // the tests can expect ids from 1 on.
    CommandBus mBus;
    bool mWasRunning = false;
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(BusTest, executeWhileStoppedIsLoggedAndRunsNothing)
{
    mBus.registerCommand("Zoom In", recordCommand, tagged(1));
    G_moduleState = false;
    LogCapture log;
    ParamList in, out;
    EXPECT_EQ(mBus.execute("Zoom In", in, out), 0);
    EXPECT_EQ(mBus.executeFormula("Zoom In", in, out), 0);
    EXPECT_TRUE(gCalls.empty());
    // One line for each of the two refused calls. Both answered 0, which is not what
    // recordCommand() would have returned.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0], "CMD_Execute error, cmd = Zoom In");
}

TEST_F(BusTest, executeRunsTheFirstRegistrationWithItsRegisteredList)
{
    mBus.registerCommand("Zoom", recordCommand, tagged(1));
    mBus.registerCommand("Zoom", recordCommand, tagged(2));
    mBus.registerCommand("zoom", recordCommand, tagged(3));
    ParamList in = argument(7);
    ParamList out;
    // The second registration of a name does not replace the first: the answer is 10 + 1, not 12.
    // Names are told apart by case, so "zoom" reaches tag 3 and answers 13.
    EXPECT_EQ(mBus.execute("Zoom", in, out), 11);
    int32_t result = 0;
    out.getInt(0, result);
    EXPECT_EQ(result, 1001);
    EXPECT_EQ(mBus.execute("zoom", in, out), 13);
    EXPECT_EQ(gCalls, (Calls{"1:7", "3:7"}));
}

TEST_F(BusTest, unknownNamesAndEventNamesExecuteNothingSilently)
{
    subscribe("Paint", 255, false, 1);
    mBus.registerFormula("Area", recordCommand, tagged(4));
    LogCapture log;
    ParamList in, out;
    // An event name is no command, so this gives 0 and, unlike a call on a stopped bus, no line in
    // the log.
    EXPECT_EQ(mBus.execute("Paint", in, out), 0);
    EXPECT_EQ(mBus.execute("Area", in, out), 0);  // Formulas live in their own table.
    EXPECT_EQ(mBus.executeFormula("Nothing", in, out), 0);
    EXPECT_EQ(mBus.executeFormula("Area", in, out), 14);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(gCalls, (Calls{"4"}));
}

TEST_F(BusTest, theBoardServiceRunsBeforeEveryHandler)
{
    setBoardServiceHook(countService);
    mBus.registerCommand(
        "Cmd", [](ParamList&, ParamList&, ParamList&) -> int32_t { return gServiceRuns; }, ParamList());
    subscribe("Evt", 128, true, 1);
    subscribe("Evt", 128, true, 2);
    ParamList in, out;
    // The handler returns the count as it sees it, so 1 shows that the service ran before it and
    // not after.
    EXPECT_EQ(mBus.execute("Cmd", in, out), 1);
    events().raiseByName("Evt", ParamList());
    events().processEvents();
    // Two subscribers add two runs to the one for the command. The service goes with each handler
    // and not with each event, and send() below adds two more.
    EXPECT_EQ(gServiceRuns, 3);
    ParamList none;
    events().send("Evt", none);
    EXPECT_EQ(gServiceRuns, 5);
}

TEST_F(BusTest, postedCommandsRunAtTheNextStepInOrderWithTheirOwnCopies)
{
    mBus.registerCommand("A", recordCommand, tagged(1));
    mBus.registerCommand("B", recordCommand, tagged(2));
    // A command posted by a posted command runs in the same call, after those queued before it.
    mBus.registerCommand(
        "Chain",
        [](ParamList& in, ParamList& out, ParamList&) -> int32_t {
            gCalls.push_back("chain");
            gBus->post("A", argument(3), ParamList());
            return 0;
        },
        ParamList());
    ParamList in = argument(1);
    ParamList out;
    mBus.post("Chain", ParamList(), ParamList());
    mBus.post("B", in, out);
    // Changing the list after posting has no effect on the waiting command: B still records 1,
    // because the bus took a copy.
    in.setInt(0, 2);
    EXPECT_TRUE(gCalls.empty());
    mBus.processPosted();
    // The queue first holds Chain and B. Running Chain appends A behind B, and the same call goes
    // on until A is done as well.
    EXPECT_EQ(gCalls, (Calls{"chain", "2:1", "1:3"}));
    EXPECT_EQ(out.count(), 0u);  // The handler wrote into its copy only.
    gCalls.clear();
    mBus.processPosted();
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(BusTest, postedCommandsAreRefusedAndDroppedWhileStopped)
{
    mBus.registerCommand("A", recordCommand, tagged(1));
    mBus.post("A", ParamList(), ParamList());
    mBus.post("A", ParamList(), ParamList());
    G_moduleState = false;
    LogCapture log;
    // The entries were queued while the bus ran. Working them off while it is stopped logs one
    // error for each and drops them, so nothing is left to run once it starts again.
    mBus.processPosted();
    EXPECT_EQ(log.lines(), (Calls{"CMD_Execute error, cmd = A", "CMD_Execute error, cmd = A"}));
    G_moduleState = true;
    mBus.processPosted();
    EXPECT_TRUE(gCalls.empty());
}

namespace {

// Each thrower stands for one kind of exception a handler may let out.
struct Thrower {
    const char* name;
    CommandHandler command;
    EventHandler event;
    const char* expectedText;
};

// The tests call this with an empty list, so getInt() throws ParamError and the return is not
// reached.
int32_t missingArgument(ParamList& in, ParamList&, ParamList&)
{
    int32_t v = 0;
    in.getInt(0, v);
    return v;
}
// Dereferencing an empty CountPtr throws, which the expected text "SmartPtr=0" shows.
int32_t emptyPointer(ParamList&, ParamList&, ParamList&)
{
    CountPtr<int> none;
    return *none;
}
int32_t vectorError(ParamList&, ParamList&, ParamList&)
{
    throw Error("geo.cpp", 12, "date", Error::kTooShort, "normalise");
}
// Throws a plain character pointer and not an object, so a handler for class types alone would not
// catch it.
int32_t plainText(ParamList&, ParamList&, ParamList&) { throw "String::operator[]"; }
int32_t stringText(ParamList&, ParamList&, ParamList&) { throw String("bad text"); }
// Turns a command handler into an event handler, so that one set of throwing functions serves both
// tests. The handler is a template argument because the result has to be a plain function without
// captures. The output list is thrown away.
template <CommandHandler H>
int32_t asEvent(ParamList& arguments, ParamList& registered)
{
    ParamList out;
    return H(arguments, out, registered);
}

// The name serves also as the command or event name in the tests, so the names must differ from
// each other.
const Thrower kThrowers[] = {
    {"ParamError", missingArgument, asEvent<missingArgument>, "ParamError 1"},
    {"empty CountPtr", emptyPointer, asEvent<emptyPointer>, "SmartPtr=0"},
    {"Error", vectorError, asEvent<vectorError>, "Error 1 in normalise, geo.cpp line 12"},
    {"char text", plainText, asEvent<plainText>, "String::operator[]"},
    {"String", stringText, asEvent<stringText>, "bad text"},
};

}  // namespace

TEST_F(BusTest, aThrowingCommandIsLoggedAndAnswersZero)
{
    for (const Thrower& t : kThrowers) {
        SCOPED_TRACE(t.name);
        mBus.registerCommand(t.name, t.command, ParamList());
        LogCapture log;
        ParamList in, out;
        // The exception must not reach the caller. It becomes an answer of 0 and exactly one line
        // with the command's name and the text of the exception.
        EXPECT_EQ(mBus.execute(t.name, in, out), 0);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0], std::string("CMD_Execute exception, cmd = ") + t.name + ": " + t.expectedText);
    }
}

TEST_F(BusTest, aThrowingSubscriberIsLoggedAndTheNextOneStillRuns)
{
    for (const Thrower& t : kThrowers) {
        SCOPED_TRACE(t.name);
        gCalls.clear();
        subscribe(t.name, 128, true, 1);
        // The throwing subscriber stands between two recording ones, so "1" and "3" in gCalls show
        // that the delivery went on past it.
        events().subscribe(t.name, 128, true, t.event, ParamList());
        subscribe(t.name, 128, true, 3);
        events().raiseByName(t.name, ParamList());
        LogCapture log;
        events().processEvents();
        EXPECT_EQ(gCalls, (Calls{"1", "3"}));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0],
                  std::string("EVT_ProcessEvents exception, event = ") + t.name + ": " + t.expectedText);

        gCalls.clear();
        log.clear();
        ParamList none;
        // Sending directly treats the exception the same way, and still answers true because the
        // event is known.
        EXPECT_TRUE(events().send(t.name, none));
        EXPECT_EQ(gCalls, (Calls{"1", "3"}));
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

TEST_F(BusTest, eventsWithoutSeveralEntriesCoalesceKeepingTheLastArguments)
{
    subscribe("Paint", 255, false, 1);
    subscribe("Changed", 128, true, 2);
    for (int32_t i = 1; i <= 3; ++i) {
        EXPECT_TRUE(events().raiseByName("Paint", argument(i)));
        EXPECT_TRUE(events().raiseByName("Changed", argument(i)));
    }
    // Three raises of Changed make three entries, while the three raises of Paint share one: 3 + 1
    // = 4. The shared entry holds the last argument, so Paint is delivered as "1:3". It comes last
    // although it was raised first, because a lower priority number goes first.
    EXPECT_EQ(events().queuedCount(), 4);
    events().processEvents();
    EXPECT_EQ(gCalls, (Calls{"2:1", "2:2", "2:3", "1:3"}));
}

TEST_F(BusTest, entriesGoByPriorityAndFirstComeFirstServedAmongEquals)
{
    subscribe("Ordinary A", 128, true, 1);
    subscribe("Ordinary B", 128, true, 2);
    subscribe("Paint If Necessary", 192, false, 3);
    subscribe("Paint DRO Update", 192, false, 4);
    subscribe("Paint", 255, false, 5);
    events().raiseByName("Paint", ParamList());
    events().raiseByName("Paint If Necessary", ParamList());
    events().raiseByName("Ordinary B", ParamList());
    events().raiseByName("Paint DRO Update", ParamList());
    events().raiseByName("Ordinary A", ParamList());
    events().raiseByName("Ordinary B", ParamList());
    events().processEvents();
    // The entries at 128 come first in the order they were raised: B, A, B. Then come the two at
    // 192, again as raised, and the one at 255. The order of subscribing does not matter between
    // events.
    EXPECT_EQ(gCalls, (Calls{"2", "1", "2", "3", "4", "5"}));
}

TEST_F(BusTest, subscribersAreCalledInTheOrderTheySubscribed)
{
    const uint32_t first = subscribe("Evt", 128, true, 1);
    subscribe("Other", 128, true, 9);
    const uint32_t third = subscribe("Evt", 128, true, 3);
    subscribe("Evt", 128, true, 2);
    EXPECT_EQ(first, 1u);
    // Ids are counted over all events of the bus: the subscription to Other took number 2.
    EXPECT_EQ(third, 3u);
    events().raiseByName("Evt", ParamList());
    events().processEvents();
    EXPECT_EQ(gCalls, (Calls{"1", "3", "2"}));
}

TEST_F(BusTest, atMostThirtyTwoEntriesAreDeliveredPerStep)
{
    subscribe("Tick", 128, true, 1);
    for (int32_t i = 0; i < 40; ++i) {
        events().raiseByName("Tick", argument(i));
    }
    events().processEvents();
    EXPECT_EQ(gCalls.size(), 32u);
    // The first step takes arguments 0 to 31 and leaves the other 8 in the queue for the next one,
    // so a flood of events cannot hold up a single step without end.
    EXPECT_EQ(gCalls.back(), "1:31");
    EXPECT_EQ(events().queuedCount(), 8);
    events().processEvents();
    EXPECT_EQ(gCalls.size(), 40u);
    EXPECT_EQ(gCalls.back(), "1:39");
}

TEST_F(BusTest, aSubscriberRaisingItsOwnEventMakesANewEntryForTheSameStep)
{
    events().subscribe(
        "Paint", 255, false,
        [](ParamList& arguments, ParamList&) -> int32_t {
            gCalls.push_back("paint");
            // Raises again after the first and the second call and stops at the third. Without
            // this limit the event would keep making new entries.
            if (gCalls.size() < 3) {
                gBus->events().raiseByName("Paint", ParamList());
            }
            return 0;
        },
        ParamList());
    events().raiseByName("Paint", ParamList());
    events().processEvents();
    // Paint allows one waiting entry only, yet each raise from inside the subscriber counts. The
    // entry being delivered must therefore no longer be taken as waiting when its subscribers run.
    EXPECT_EQ(gCalls, (Calls{"paint", "paint", "paint"}));
    EXPECT_EQ(events().queuedCount(), 0);
}

TEST_F(BusTest, aSubscriptionWithAnotherPriorityIsRefused)
{
    EXPECT_EQ(subscribe("Evt", 128, true, 1), 1u);
    // The priority belongs to the event and is fixed by the first subscription. The refused call
    // answers 0 and uses up no id, so the next one gets 2.
    EXPECT_EQ(subscribe("Evt", 192, true, 2), 0u);
    EXPECT_EQ(subscribe("Evt", 128, false, 3), 2u);  // The first flag stays: several entries allowed.
    subscribe("Later", 192, false, 4);
    events().raiseByName("Later", ParamList());
    events().raiseByName("Evt", ParamList());
    events().raiseByName("Evt", ParamList());
    events().processEvents();
    // Two raises make two entries, each delivered to subscribers 1 and 3, and the refused tag 2
    // does not appear. Later was raised first but waits behind them at 192.
    EXPECT_EQ(gCalls, (Calls{"1", "3", "1", "3", "4"}));
}

TEST_F(BusTest, unsubscribedIdsNameNothing)
{
    const uint32_t a = subscribe("Evt", 128, true, 1);
    const uint32_t b = subscribe("Evt", 128, true, 2);
    EXPECT_TRUE(events().unsubscribe(a));
    EXPECT_FALSE(events().unsubscribe(a));
    // Zero is what a refused subscription returns, so it must not match an existing one.
    EXPECT_FALSE(events().unsubscribe(0));
    EXPECT_FALSE(events().raiseById(a, ParamList()));
    EXPECT_TRUE(events().raiseById(b, argument(5)));
    events().processEvents();
    EXPECT_EQ(gCalls, (Calls{"2:5"}));
}

TEST_F(BusTest, restoredRegistrationsAreThoseOfTheSaveAndTheLaterOnesAreGone)
{
    mBus.registerCommand("Keybd", recordCommand, tagged(1));
    mBus.registerFormula("Sum", recordCommand, tagged(2));
    const uint32_t kept = subscribe("Paint", 192, false, 3);
    const uint32_t dropped = subscribe("Show", 128, true, 4);
    BusRegistrations saved;
    // The save is a mark in the registrations. What is added from here on has to vanish at the
    // restore, while what was there before has to work as it did.
    mBus.saveRegistrations(saved);

    EXPECT_TRUE(events().unsubscribe(dropped));  // an earlier subscription ended meanwhile stays ended
    mBus.registerCommand("Keybd", recordCommand, tagged(5));
    mBus.registerCommand("Stand-in", recordCommand, tagged(6));
    mBus.registerFormula("Sum", recordCommand, tagged(7));
    const uint32_t later = subscribe("Paint", 192, false, 8);
    const uint32_t made = subscribe("New Event", 64, true, 9);
    events().raiseByName("New Event", argument(1));  // waits, and goes with its event
    events().raiseByName("Paint", argument(2));
    mBus.restoreRegistrations(saved);

    EXPECT_TRUE(events().subscribed(kept));
    EXPECT_FALSE(events().subscribed(dropped));
    EXPECT_FALSE(events().subscribed(later));
    EXPECT_FALSE(events().subscribed(made));
    // Two entries were waiting. The one for New Event went with its event, and the one for Paint
    // stays because that event is older than the save.
    EXPECT_EQ(events().queuedCount(), 1);
    ParamList in = argument(3), out;
    EXPECT_EQ(mBus.execute("Stand-in", in, out), 0);
    mBus.execute("Keybd", in, out);
    mBus.executeFormula("Sum", in, out);
    events().processEvents();
    // Each call reaches the registration from before the save, tags 1 and 2, and the waiting Paint
    // entry goes only to subscriber 3, not to the later 8.
    EXPECT_EQ(gCalls, (Calls{"1:3", "2:3", "3:2"}));

    // The event made after the save may come again with another priority; ids are never given twice.
    const uint32_t again = subscribe("New Event", 200, true, 10);
    EXPECT_GT(again, made);
    mBus.registerCommand("Keybd", recordCommand, tagged(11));
    // The same save is used a second time, so a restore must not use it up.
    mBus.restoreRegistrations(saved);
    EXPECT_FALSE(events().subscribed(again));
    gCalls.clear();
    mBus.execute("Keybd", in, out);
    EXPECT_EQ(gCalls, (Calls{"1:3"}));
}

// The data pointer must be the address of a vector of strings. The bus passes it through unchanged
// with each name.
void collectName(const char* name, void* data) { static_cast<std::vector<std::string>*>(data)->push_back(name); }

TEST_F(BusTest, theNameListsHoldEachRegisteredNameOnceAndNoFormula)
{
    mBus.registerCommand("Zoom", recordCommand, tagged(1));
    mBus.registerCommand("Keybd", recordCommand, tagged(2));
    mBus.registerCommand("Zoom", recordCommand, tagged(3));
    mBus.registerFormula("Sum", recordCommand, tagged(4));
    subscribe("Paint", 192, false, 5);
    subscribe("Show", 128, true, 6);
    subscribe("Show", 128, true, 7);
    BusRegistrations saved;
    mBus.saveRegistrations(saved);
    mBus.registerCommand("Stand-in", recordCommand, tagged(8));
    subscribe("New Event", 64, true, 9);
    mBus.restoreRegistrations(saved);

    std::vector<std::string> commands;
    mBus.forEachCommandName(collectName, &commands);
    // Zoom was registered twice and first, yet it appears once and after Keybd: the command names
    // come in sorted order.
    EXPECT_EQ(commands, (std::vector<std::string>{"Keybd", "Zoom"}));
    std::vector<std::string> events;
    // The local vector hides the member function of the same name, hence the explicit this.
    this->events().forEachName(collectName, &events);
    // No order is expected of the event names, so they are compared as a set. A set would hide a
    // name given twice, which is why the size is checked as well.
    EXPECT_EQ(std::set<std::string>(events.begin(), events.end()), (std::set<std::string>{"Paint", "Show"}));
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(BusTest, aSubscriberMayUnsubscribeAnotherDuringDelivery)
{
    // Static, so that the lambda can use it without a capture. Its id is known only after the
    // closing subscriber is registered, and that one has to come first to run before its victim.
    static uint32_t victim = 0;
    events().subscribe(
        "Close", 128, true,
        [](ParamList&, ParamList&) -> int32_t {
            gCalls.push_back("closer");
            gBus->events().unsubscribe(victim);
            return 0;
        },
        ParamList());
    victim = subscribe("Close", 128, true, 2);
    subscribe("Close", 128, true, 3);
    events().raiseByName("Close", ParamList());
    events().processEvents();
    // The victim was subscribed when the delivery began but is skipped, and the one behind it is
    // still reached.
    EXPECT_EQ(gCalls, (Calls{"closer", "3"}));
}

TEST_F(BusTest, raisingAndDispatchingAreRefusedWhileStoppedButSendingWorks)
{
    const uint32_t id = subscribe("Evt", 128, true, 1);
    // Raised while the bus runs. The entry has to outlast the stop and be delivered after the
    // restart.
    EXPECT_TRUE(events().raiseByName("Evt", argument(1)));
    G_moduleState = false;
    LogCapture log;
    EXPECT_FALSE(events().raiseByName("Evt", ParamList()));
    EXPECT_FALSE(events().raiseById(id, ParamList()));
    EXPECT_FALSE(events().processEvents());
    ParamList args = argument(2);
    EXPECT_TRUE(events().send("Evt", args));
    EXPECT_FALSE(events().send("Unknown", args));
    // Three refusals, three lines. Sending works while stopped, and an unknown name given to
    // send() answers false without a line.
    EXPECT_EQ(log.lines(), (Calls{"EVT_SetEventName error, event name = Evt", "EVT_SetEventId error, id = 1",
                                  "EVT_ProcessEvents error: G_moduleState = false"}));
    EXPECT_EQ(gCalls, (Calls{"1:2"}));
    EXPECT_EQ(events().queuedCount(), 1);

    G_moduleState = true;
    EXPECT_FALSE(events().raiseByName("Unknown", ParamList()));
    EXPECT_FALSE(events().raiseById(99, ParamList()));
    events().processEvents();
    EXPECT_EQ(gCalls, (Calls{"1:2", "1:1"}));
}

TEST_F(BusTest, sendingLeavesTheQueueAndTheQueuedFlagAlone)
{
    subscribe("Paint", 255, false, 1);
    events().raiseByName("Paint", argument(1));
    ParamList now = argument(2);
    events().send("Paint", now);
    events().raiseByName("Paint", argument(3));  // Still coalesces into the waiting entry.
    EXPECT_EQ(events().queuedCount(), 1);
    events().processEvents();
    // The sent event runs at once with 2 and leaves the waiting entry alone. The later raise then
    // replaces that entry's argument, so 1 is never delivered.
    EXPECT_EQ(gCalls, (Calls{"1:2", "1:3"}));
}

TEST_F(BusTest, debugShowsHowFarTheDispatcherGot)
{
    subscribe("Paint", 255, false, 1);
    events().raiseByName("Paint", ParamList());
    events().processEvents();
    LogCapture log;
    events().debug();
    // The step is already over when debug() is called, and the line still names the last event
    // delivered.
    EXPECT_EQ(log.lines(), (Calls{"EVT_Debug(4,6): Paint."}));
}

TEST_F(BusTest, raisingFromOtherThreadsDeliversEveryReportOnce)
{
    // Board threads raise while the user-interface thread dispatches; coalesced raises from
    // them may collapse, the others must all arrive exactly once.
    static std::atomic<int> delivered{0};
    delivered = 0;
    events().subscribe(
        "Cnc Event Callback", 128, true,
        [](ParamList& arguments, ParamList&) -> int32_t {
            int32_t value = 0;
            arguments.getInt(0, value);
            delivered += value;
            return 0;
        },
        ParamList());
    subscribe("Paint", 255, false, 2);

    constexpr int kThreads = 4;
    constexpr int kRaises = 400;
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kRaises; ++i) {
                ParamList report;
                report.setInt(0, 1);
                // Each raise carries the number 1, so the sum of the delivered values is the
                // number of reports that arrived.
                EXPECT_TRUE(gBus->events().raiseByName("Cnc Event Callback", report));
                gBus->events().raiseByName("Paint", ParamList());
            }
            ++finished;
        });
    }
    // This thread delivers while the others raise, so both sides work on the queue at the same
    // time. Subscribers run on this thread only, which is why gCalls needs no lock.
    while (finished.load() < kThreads) {
        events().processEvents();
    }
    for (std::thread& t : threads) {
        t.join();
    }
    // After the joins nobody raises any more, so the queue can only shrink. One step may leave
    // entries behind, hence the loop.
    while (events().queuedCount() > 0) {
        events().processEvents();
    }
    // 4 threads with 400 raises each make 1600 reports. A lost one lowers the sum, and one
    // delivered twice raises it.
    EXPECT_EQ(delivered.load(), kThreads * kRaises);
    EXPECT_GE(gCalls.size(), 1u);
    // Paint may collapse into fewer deliveries, depending on timing, so only the limits are
    // certain: at least one and at most one per raise.
    EXPECT_LE(gCalls.size(), static_cast<size_t>(kThreads * kRaises));
}

TEST(CommandBusGlobal, theFreeFunctionsWorkOnTheOneBus)
{
    const bool wasRunning = G_moduleState.load();
    G_moduleState = true;
    gCalls.clear();
    EXPECT_TRUE(CMD_Register("BusTest Global Cmd", recordCommand, tagged(6)));
    EXPECT_EQ(CMD_Execute("BusTest Global Cmd"), 16);
    EXPECT_TRUE(CMD_Post("BusTest Global Cmd"));
    CMD_ProcessPosted();
    // Registered without a list of its own, so the handler takes tag 0, answers 10 and records
    // "0".
    EXPECT_TRUE(CMD_RegisterFormula("BusTest Global Formula", recordCommand));
    ParamList in, out;
    EXPECT_EQ(CMD_ExecuteFormula("BusTest Global Formula", in, out), 10);

    const uint32_t id = EVT_Register("BusTest Global Event", 128, true, recordEvent, tagged(7));
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(EVT_SetEventName("BusTest Global Event"));
    EXPECT_TRUE(EVT_SetEventId(id, argument(8)));
    EXPECT_TRUE(EVT_ProcessEvents());
    EXPECT_TRUE(EVT_SendEventName("BusTest Global Event"));
    EXPECT_TRUE(EVT_Unregister(id));
    // The execute and the posted run give "6" twice and the formula gives "0". The two raised
    // events follow in order, the second with its argument, and the last "7" comes from sending.
    EXPECT_EQ(gCalls, (Calls{"6", "6", "0", "7", "7:8", "7"}));
    G_moduleState = wasRunning;
}

// A command's name cannot be raised as an event nor an event's executed: the bus's own names are typed.
template <class Name>
concept RaisedAsEvent = requires(Name name)
{
    EVT_SetEventName(name);
};
template <class Name>
concept RunAsCommand = requires(Name name)
{
    CMD_Execute(name);
    CMD_Post(name);
};
// Checked while compiling, so a break stops the build. The positive half matters as well: it shows
// that the calls are well formed, so the refusal of the other type is not due to a mistake in the
// concept.
static_assert(RaisedAsEvent<EventName> && !RaisedAsEvent<CommandName>);
static_assert(RunAsCommand<CommandName> && !RunAsCommand<EventName>);

TEST(CommandBusGlobal, aTypedNameReachesTheEntryOfItsText)
{
    BusRegistrationScope scope;
    const bool wasRunning = G_moduleState.load();
    G_moduleState = true;
    gCalls.clear();
    constexpr CommandName kTyped{"BusTest Typed Cmd"};
    constexpr EventName kTypedEvent{"BusTest Typed Event"};
    EXPECT_TRUE(CMD_Register(kTyped, recordCommand, tagged(4)));
    // Registered under the typed name and found by plain text, then again by the typed name: both
    // reach the same entry, with 10 + 4 as the answer.
    EXPECT_EQ(CMD_Execute("BusTest Typed Cmd"), 14);
    EXPECT_EQ(CMD_Execute(kTyped), 14);
    EXPECT_NE(EVT_Register(kTypedEvent, 128, true, recordEvent, tagged(5)), 0u);
    EXPECT_TRUE(EVT_SetEventName(kTypedEvent, argument(6)));
    EXPECT_TRUE(EVT_ProcessEvents());
    EXPECT_TRUE(EVT_SendEventName("BusTest Typed Event"));
    EXPECT_EQ(gCalls, (Calls{"4", "4", "5:6", "5"}));
    G_moduleState = wasRunning;
}
