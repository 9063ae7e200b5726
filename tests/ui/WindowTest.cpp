/*
 * Checks how a window hands touches, keys, focus, hiding, dirtiness and painting to its children,
 * and how it finds, reorders and removes them. Probe controls write what they receive to a log
 * owned by the test, so the order of delivery can be compared as a list of strings. The child
 * added last lies on top: presses and keys are offered from the top down until one child takes
 * them, releases go to all the children, and painting runs from the bottom up.
 */
#include "UiFixture.h"

#include "ui/Window.h"

#include <memory>

namespace {

// A control that records the input it sees and takes it when told to.
class Probe : public Control {
public:
    Probe(const ScrRect& rect, int16_t id, bool takes = true) : Control(rect, id), mTakes(takes) {}
    bool touchPress(const ScrPoint& p, int32_t flag) override
    {
        log->push_back("press " + std::to_string(getId()));
        lastPoint = p;
        lastFlag = flag;
        return mTakes;
    }
    bool touchMove(const ScrPoint&, int32_t) override
    {
        log->push_back("move " + std::to_string(getId()));
        return mTakes;
    }
    void touchRelease(const ScrPoint&) override { log->push_back("release " + std::to_string(getId())); }
    bool keyPress(int32_t) override
    {
        log->push_back("key " + std::to_string(getId()));
        return mTakes;
    }
    void keyRelease(int32_t) override { log->push_back("keyup " + std::to_string(getId())); }
    bool canFocus() override { return focusable; }

    // Not owned, and needed before the probe gets any input, as the handlers write through it
    // unchecked. The tests declare the log ahead of the window, so it outlives the probes' use of
    // it.
    std::vector<std::string>* log = nullptr;
    ScrPoint lastPoint;
    int32_t lastFlag = 0;
    bool focusable = false;

private:
    // The answer to presses, moves and keys. With false, the log shows where the window turns
    // next.
    bool mTakes;
};

struct ChildLayout {
    ScrRect rect;
    int16_t id;
    bool takes;
};

// One layout and one press. The expected list holds the offers in order, including those a child
// refused, and taken is the window's own answer.
struct RouteCase {
    const char* name;
    std::vector<ChildLayout> children;  // bottom first
    int32_t touchZone;
    ScrPoint point;
    std::vector<std::string> expected;
    bool taken;
};

// The window lies at (100, 100); points are in its parent's frame.
const std::vector<RouteCase>& routeCases()
{
    // The fallback picks the nearest child that is less than the zone away. Point (113, 105) is
    // (13, 5) in the window: 3 columns past a child ending at 10 and 4 before one starting at 17,
    // so the first gets it. A child starting at 16 is also 3 away, and the upper one wins the tie.
    // Point (115, 105) is exactly 5 away and reaches nothing. A refusal by a child under the point
    // does not stop the fallback: the background refuses (48, 55), and the button 2 columns away
    // gets the press.
    static const std::vector<RouteCase> cases = {
        {"overlapping: the upper one first",
         {{ScrRect(0, 0, 50, 50), 1, true}, {ScrRect(10, 10, 60, 60), 2, true}},
         5,
         ScrPoint(120, 120),
         {"press 2"},
         true},
        {"upper one refuses: the one below",
         {{ScrRect(0, 0, 50, 50), 1, true}, {ScrRect(10, 10, 60, 60), 2, false}},
         5,
         ScrPoint(120, 120),
         {"press 2", "press 1"},
         true},
        {"nearest of two outside",
         {{ScrRect(0, 0, 10, 10), 1, true}, {ScrRect(17, 0, 30, 10), 2, true}},
         5,
         ScrPoint(113, 105),
         {"press 1"},
         true},
        {"equal distance: the upper one",
         {{ScrRect(0, 0, 10, 10), 1, true}, {ScrRect(16, 0, 30, 10), 2, true}},
         5,
         ScrPoint(113, 105),
         {"press 2"},
         true},
        {"exactly the zone away: nothing", {{ScrRect(0, 0, 10, 10), 1, true}}, 5, ScrPoint(115, 105), {}, false},
        {"background under the point, button near",
         {{ScrRect(0, 0, 200, 200), 1, false}, {ScrRect(50, 50, 60, 60), 2, true}},
         5,
         ScrPoint(148, 155),
         {"press 1", "press 2"},
         true},
        {"zone 0 turns the fallback off", {{ScrRect(0, 0, 10, 10), 1, true}}, 0, ScrPoint(111, 105), {}, false},
        {"negative zone counts as 0", {{ScrRect(0, 0, 10, 10), 1, true}}, -3, ScrPoint(111, 105), {}, false},
        {"nearest takes nothing: not taken",
         {{ScrRect(0, 0, 10, 10), 1, false}},
         5,
         ScrPoint(112, 105),
         {"press 1"},
         false},
    };
    return cases;
}

TEST_F(UiTest, TouchRoutingTriesTopFirstThenTheNearestWithinTheZone)
{
    for (const RouteCase& c : routeCases()) {
        gSetupSettings->setTouchZone(c.touchZone);
        std::vector<std::string> log;
        Window window(ScrRect(100, 100, 399, 399), 9);
        for (const ChildLayout& child : c.children) {
            Probe* probe = new Probe(child.rect, child.id, child.takes);
            probe->log = &log;
            window.addChild(CountPtr<Control>(probe));
        }
        EXPECT_EQ(window.touchPress(c.point, 7), c.taken) << c.name;
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

// The move lands at (38, 5) in the window, 2 columns left of child 1, so it needs the default
// touch zone of fresh settings to be above 2. The release point is far from both children and
// still reaches them, the upper one first.
TEST_F(UiTest, TouchMovesGoToTheNearestAsMovesAndReleasesReachEveryChild)
{
    std::vector<std::string> log;
    Window window(ScrRect(100, 100, 399, 399), 9);
    for (int16_t id = 1; id <= 2; ++id) {
        Probe* probe = new Probe(ScrRect(id * 40, 0, id * 40 + 10, 10), id);
        probe->log = &log;
        window.addChild(CountPtr<Control>(probe));
    }
    EXPECT_TRUE(window.touchMove(ScrPoint(138, 105), 0));
    window.touchRelease(ScrPoint(0, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"move 1", "release 2", "release 1"}));
}

// The window's corner is taken off the point, (120 - 100, 130 - 100) = (20, 30), and the flag
// passes through unchanged.
TEST_F(UiTest, TouchArrivesInTheChildFrameWithItsFlag)
{
    std::vector<std::string> log;
    Window window(ScrRect(100, 100, 399, 399), 9);
    Probe* probe = new Probe(ScrRect(0, 0, 50, 50), 1);
    probe->log = &log;
    window.addChild(CountPtr<Control>(probe));
    window.touchPress(ScrPoint(120, 130), 42);
    EXPECT_EQ(probe->lastPoint, ScrPoint(20, 30));
    EXPECT_EQ(probe->lastFlag, 42);
}

// Child 2 takes the key, so child 1 never sees the press but still gets the release. A window
// without children takes no key.
TEST_F(UiTest, KeysGoTopmostFirstAndReleasesToAll)
{
    std::vector<std::string> log;
    Window empty(ScrRect(0, 0, 10, 10), 1);
    EXPECT_FALSE(empty.keyPress(16));
    Window window(ScrRect(0, 0, 100, 100), 9);
    for (int16_t id = 1; id <= 2; ++id) {
        Probe* probe = new Probe(ScrRect(0, 0, 10, 10), id);
        probe->log = &log;
        window.addChild(CountPtr<Control>(probe));
    }
    EXPECT_TRUE(window.keyPress(16));
    window.keyRelease(16);
    EXPECT_EQ(log, (std::vector<std::string>{"key 2", "keyup 2", "keyup 1"}));
}

// A button-like control that removes itself from its window when pressed.
class SelfRemover : public Control {
public:
    SelfRemover(const ScrRect& rect, Window* owner) : Control(rect, 5), mOwner(owner) {}
    bool keyPress(int32_t) override
    {
        // This changes the window's list of children while its keyPress is still walking it. The
        // window may hold the last reference, so no member is used after this call.
        mOwner->removeChild(static_cast<Control*>(this));
        return false;
    }

private:
    Window* mOwner;
};

// The remover lies on top and refuses the key, which would otherwise pass to the probe below. Its
// removal ends the walk instead, so the probe's log stays empty.
TEST_F(UiTest, AChildRemovingItselfEndsTheWalkSafely)
{
    std::vector<std::string> log;
    Window window(ScrRect(0, 0, 100, 100), 9);
    Probe* below = new Probe(ScrRect(0, 0, 10, 10), 1);
    below->log = &log;
    window.addChild(CountPtr<Control>(below));
    window.addChild(CountPtr<Control>(new SelfRemover(ScrRect(0, 0, 10, 10), &window)));
    EXPECT_FALSE(window.keyPress(16));
    EXPECT_EQ(window.childCount(), 1);
    EXPECT_TRUE(log.empty()) << "the walk ends where its child went away";
}

TEST_F(UiTest, OriginsLookupAndBounds)
{
    CountPtr<Control> outer(new Window(ScrRect(100, 50, 300, 250), 10));
    gDesktop->addChild(outer);
    Window* outerWindow = static_cast<Window*>(&*outer);
    CountPtr<Control> inner(new Window(ScrRect(10, 20, 50, 60), 11));
    outerWindow->addChild(inner);
    CountPtr<Control> first(new Control(ScrRect(0, 0, 5, 5), 12));
    static_cast<Window*>(&*inner)->addChild(first);
    CountPtr<Control> second(new Control(ScrRect(400, 400, 410, 410), 12));
    outerWindow->addChild(second);

    // An origin is the screen position of the parent's corner and leaves out the control's own
    // rectangle: 100 for inner, and 100 + 10 and 50 + 20 for the control inside it.
    EXPECT_EQ(inner->getOriginX(), 100);
    EXPECT_EQ(first->getOriginX(), 110);
    EXPECT_EQ(first->getOriginY(), 70);

    CountPtr<Control> found;
    ASSERT_TRUE(gDesktop->findChildById(12, found));
    EXPECT_TRUE(found == first) << "depth first, from the bottom";
    EXPECT_FALSE(outer->findChildById(10, found)) << "a window does not find itself";

    // The bounds grow to take in children that reach past the window. The second control ends at
    // 410 in the outer window's frame, which gives 100 + 410 and 50 + 410.
    ScrRect bounds;
    outer->getBounds(bounds);
    EXPECT_EQ(bounds, ScrRect(100, 50, 510, 460));
}

TEST_F(UiTest, RemovingAChildInvalidatesWhatLayUnderIt)
{
    Window window(ScrRect(0, 0, 500, 500), 9);
    CountPtr<Control> under(new Control(ScrRect(0, 0, 50, 50), 1));
    CountPtr<Control> aside(new Control(ScrRect(400, 10, 450, 50), 2));
    CountPtr<Control> nested(new Window(ScrRect(300, 300, 400, 400), 3));
    CountPtr<Control> grandchild(new Control(ScrRect(0, 0, 10, 10), 4));
    window.addChild(under);
    window.addChild(aside);
    window.addChild(nested);
    static_cast<Window*>(&*nested)->addChild(grandchild);
    // Covers 40 to 305 both ways. It overlaps the first child at 40 to 50 and the nested window
    // with its child from 300 on, but ends before the one that starts at column 400.
    CountPtr<Control> top(new Control(ScrRect(40, 40, 305, 305), 5));
    window.addChild(top);
    window.setDirty(false);

    // Neither a control that was never added nor a null pointer may change the child count or
    // dirty the child it would cover.
    CountPtr<Control> stranger(new Control(ScrRect(0, 0, 499, 499), 6));
    window.removeChild(stranger);
    window.removeChild(CountPtr<Control>());
    EXPECT_FALSE(under->isDirty());
    EXPECT_EQ(window.childCount(), 4);

    window.removeChild(top);
    EXPECT_TRUE(under->isDirty());
    EXPECT_FALSE(aside->isDirty());
    EXPECT_TRUE(nested->isDirty());
    EXPECT_TRUE(grandchild->isDirty());
    EXPECT_FALSE(window.hasChild(top));
    EXPECT_FALSE(window.hasChild(CountPtr<Control>()));
}

TEST_F(UiTest, BringToFrontAndRemoveTop)
{
    std::vector<std::string> log;
    Window window(ScrRect(0, 0, 100, 100), 9);
    CountPtr<Control> a(new Probe(ScrRect(0, 0, 10, 10), 1));
    CountPtr<Control> b(new Probe(ScrRect(0, 0, 10, 10), 2));
    static_cast<Probe*>(&*a)->log = &log;
    static_cast<Probe*>(&*b)->log = &log;
    window.addChild(a);
    window.addChild(b);
    // Probe 2 was added last and starts on top. After the move probe 1 takes the first key; it is
    // then the top child and is removed, so the second key goes to probe 2.
    EXPECT_TRUE(window.bringToFront(a));
    EXPECT_FALSE(window.bringToFront(CountPtr<Control>(new Control(ScrRect(0, 0, 1, 1), 3))));
    window.keyPress(1);
    window.removeTopChild();
    window.keyPress(1);
    EXPECT_EQ(log, (std::vector<std::string>{"key 1", "key 2"}));
}

// The grandchild shows that a change on the outer window goes through the nested one and does not
// stop at the first level.
TEST_F(UiTest, HidingAndDirtinessReachTheWholeSubtree)
{
    Window window(ScrRect(0, 0, 100, 100), 9);
    CountPtr<Control> child(new Control(ScrRect(0, 0, 10, 10), 1));
    CountPtr<Control> nested(new Window(ScrRect(0, 0, 10, 10), 2));
    CountPtr<Control> grandchild(new Control(ScrRect(0, 0, 10, 10), 3));
    window.addChild(child);
    window.addChild(nested);
    static_cast<Window*>(&*nested)->addChild(grandchild);
    window.setHidden(true);
    EXPECT_TRUE(child->isHidden());
    EXPECT_TRUE(grandchild->isHidden());
    window.setHidden(false);
    EXPECT_FALSE(grandchild->isHidden());
    window.setDirty(false);
    EXPECT_FALSE(child->isDirty());
    EXPECT_FALSE(grandchild->isDirty());
}

TEST_F(UiTest, FocusMovesToTheNextFocusableAndWraps)
{
    Window window(ScrRect(0, 0, 100, 100), 9);
    Probe* probes[3];
    for (int16_t i = 0; i < 3; ++i) {
        probes[i] = new Probe(ScrRect(0, 0, 10, 10), i);
        // The middle probe refuses the focus, so a step from the first must pass over it to the
        // third.
        probes[i]->focusable = i != 1;
        window.addChild(CountPtr<Control>(probes[i]));
    }
    // focusNext only moves a focus that exists, so setFocus has to give the first one.
    EXPECT_FALSE(window.focusNext()) << "nothing had the focus";
    EXPECT_FALSE(probes[0]->hasFocus());
    probes[0]->setFocus(true);
    EXPECT_TRUE(window.focusNext());
    EXPECT_TRUE(probes[2]->hasFocus());
    EXPECT_FALSE(probes[0]->hasFocus());
    EXPECT_TRUE(window.focusNext());
    EXPECT_TRUE(probes[0]->hasFocus()) << "wraps to the first";
    EXPECT_FALSE(probes[2]->hasFocus());
}

// A leave without an enter must not take the depth below 0. After two enters the first leave only
// lowers the depth to 1, and the second one ends the modal state.
TEST_F(UiTest, ModalCountersBalance)
{
    leaveModal();
    EXPECT_EQ(gModalDepth, 0);
    EXPECT_FALSE(gModalActive);
    enterModal();
    enterModal();
    leaveModal();
    EXPECT_TRUE(gModalActive);
    EXPECT_EQ(gModalDepth, 1);
    leaveModal();
    EXPECT_FALSE(gModalActive);
}

// Paints its rectangle in one colour, to show painting order and position.
class Swatch : public Control {
public:
    Swatch(const ScrRect& rect, uint16_t color) : Control(rect, 0), mColor(color) {}
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override
    {
        if (!isHidden()) {
            // Moves a copy, as mRect has to stay in the parent's frame for the next paint.
            ScrRect r(mRect);
            r.offset(x, y);
            context.fillRect(r.getLeft(), r.getRight(), r.getTop(), r.getBottom(), mColor);
        }
        Control::paint(context, x, y, mode);
    }

private:
    uint16_t mColor;
};

// The first swatch covers 100 to 120 on the screen and the second 110 to 130, so (115, 115) lies
// in both and must show the later one. The third starts at column 200, well past the window's last
// column, 150.
TEST_F(UiTest, WindowsPaintChildrenBottomFirstAndOutsideThemselves)
{
    fillScreen(0);
    Window window(ScrRect(100, 100, 150, 150), 9);
    window.addChild(CountPtr<Control>(new Swatch(ScrRect(0, 0, 20, 20), 0x1111)));
    window.addChild(CountPtr<Control>(new Swatch(ScrRect(10, 10, 30, 30), 0x2222)));
    window.addChild(CountPtr<Control>(new Swatch(ScrRect(100, 0, 110, 10), 0x3333)));
    ScrContext context;
    window.paint(context, 0, 0, 0);
    EXPECT_EQ(pixel(105, 105), 0x1111);
    EXPECT_EQ(pixel(115, 115), 0x2222);
    EXPECT_EQ(pixel(205, 105), 0x3333) << "no clipping to the window";

    // Cleared so that colours left from the first paint cannot be taken for drawing by the hidden
    // window.
    fillScreen(0);
    window.setHidden(true);
    window.paint(context, 0, 0, 0);
    EXPECT_EQ(pixel(105, 105), 0);
}

}  // namespace
