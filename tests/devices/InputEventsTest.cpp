/*
 * Tests the ring that holds input events between posting and delivery, and pollKeyPress, which
 * takes keys from it without the handlers. A catch-all key handler and a full-screen touch handler
 * append what they receive to two shared lists, which each set-up empties. Tests post events, run
 * processInputEvents and compare the lists, while the fake clock decides how old a waiting event
 * is.
 */
#include "DeviceFixture.h"

namespace {

struct Seen {
    int32_t key;
    int32_t pressed;
};
std::vector<Seen> gKeys;
std::vector<TouchSample> gTouches;

void recordKey(void*, int32_t key, int32_t pressed) { gKeys.push_back({key, pressed}); }
// Copies the sample, so the list does not depend on how long the pointed-to one lives.
void recordTouch(void*, int32_t, TouchSample* s) { gTouches.push_back(*s); }

class InputEventsTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        ASSERT_TRUE(initializeHardware());
        gKeys.clear();
        gTouches.clear();
        registerKeypadHandler(0, recordKey, nullptr, true);
        // The bounds are left, right, top and bottom, here the whole 800 by 600 screen.
        registerTouchHandler(0, 799, 0, 599, recordTouch, nullptr);
    }
    TouchSample sample(int x, int y, bool down)
    {
        TouchSample s;
        s.x = x;
        s.y = y;
        s.down = down;
        s.screen = true;
        return s;
    }
};

TEST_F(InputEventsTest, aFullRingKeepsTheFirstThreeEventsAndDiscardsTheNew)
{
    // The ring has three places: 4, 5 and 6 enter, and 7 is lost.
    for (int32_t key : {4, 5, 6, 7})
        postKeyEvent(key, true);
    processInputEvents();
    // Each press releases the one before it, so the handler sees press, release, press...
    std::vector<int32_t> presses;
    for (const Seen& s : gKeys)
        if (s.pressed)
            presses.push_back(s.key);
    EXPECT_EQ(presses, (std::vector<int32_t>{4, 5, 6}));
    postKeyEvent(8, true);  // There is room again.
    processInputEvents();
    EXPECT_EQ(gKeys.back().key, 8);
}

TEST_F(InputEventsTest, eventsThatWaitedOneHundredMillisecondsAreDropped)
{
    // The limit is exclusive: after 99 ms the press is delivered, after 100 ms it is dropped. In
    // both cases the ring ends up empty.
    struct Case {
        uint32_t waited;
        bool delivered;
    } cases[] = {{0, true}, {99, true}, {100, false}, {5000, false}};
    for (const Case& c : cases) {
        gKeys.clear();
        postKeyEvent(16, true);
        mHost.advanceClock(c.waited);
        processInputEvents();
        EXPECT_EQ(!gKeys.empty(), c.delivered) << c.waited;
        EXPECT_TRUE(gInputEvents.isEmpty());
        // Lets go of the held key, so the next case starts with none held.
        postKeyEvent(0, false);
        processInputEvents();
    }
}

TEST_F(InputEventsTest, touchUpIsTakenWithoutReachingAnyHandler)
{
    postTouchEvent(sample(10, 20, true));
    postTouchEvent(sample(10, 20, false));
    processInputEvents();
    ASSERT_EQ(gTouches.size(), 1u);
    EXPECT_EQ(gTouches[0].x, 10);
    EXPECT_EQ(gTouches[0].y, 20);
    EXPECT_TRUE(gTouches[0].down);
    EXPECT_TRUE(gInputEvents.isEmpty());
}

TEST_F(InputEventsTest, pollKeyPressSkipsTouchesAndSoundsTheKeyTone)
{
    gAudioDevice->setBeeper(&mBeeper);
    gAudioDevice->setEnabled(true);
    postTouchEvent(sample(1, 1, true));
    postTouchEvent(sample(1, 1, false));
    postKeyEvent(17, true);
    // The two touches in front of the key are taken out and discarded on the way to it.
    EXPECT_EQ(pollKeyPress(), 17);
    ASSERT_EQ(mBeeper.tones.size(), 1u);
    EXPECT_EQ(mBeeper.tones[0].hertz, 880u);
    EXPECT_TRUE(gKeys.empty());  // Nothing reached the handlers.

    postTouchEvent(sample(1, 1, true));
    postTouchEvent(sample(1, 1, false));
    // With only touches waiting the result is 0, and they are still removed from the ring.
    EXPECT_EQ(pollKeyPress(), 0);
    EXPECT_TRUE(gInputEvents.isEmpty());
}

TEST_F(InputEventsTest, pollKeyPressTakesTheHostsWaitingInputFirst)
{
    // The key goes to the host, not the ring, so pollKeyPress has to fetch host input itself
    // before it can return 16.
    mHost.keyDown(0x0D);  // The panel's ENTER key.
    EXPECT_EQ(pollKeyPress(), 16);
}

TEST_F(InputEventsTest, pollKeyPressReturnsWhileAQuitIsPending)
{
    mHost.postQuit(0);
    EXPECT_EQ(pollKeyPress(), 0);
}

TEST_F(InputEventsTest, hostInputBecomesRingEvents)
{
    HostEvent press;
    press.kind = HostEvent::KeyPress;
    press.key = 18;
    HostEvent touch;
    touch.kind = HostEvent::Touch;
    touch.x = 300;
    touch.y = 200;
    touch.z = 0;
    touch.down = true;
    HostEvent timer;
    timer.kind = HostEvent::Timer;
    EXPECT_TRUE(handleHostInput(press));
    EXPECT_TRUE(handleHostInput(touch));
    // The result tells whether the event was taken as input; a timer event is refused and adds
    // nothing to the ring.
    EXPECT_FALSE(handleHostInput(timer));
    processInputEvents();
    ASSERT_FALSE(gKeys.empty());
    EXPECT_EQ(gKeys[0].key, 18);
    ASSERT_EQ(gTouches.size(), 1u);
    EXPECT_EQ(gTouches[0].x, 300);
}

}  // namespace
