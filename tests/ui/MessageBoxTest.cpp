/*
 * These tests cover message boxes by button set: layout, answers to keys and touches, drawing and
 * timed closing. Most open a box with openBox and send keys or touches straight to the desktop,
 * then read the answer from the box and from gMessageBoxResult. Others queue clicks first and call
 * showMessageBox or showTimedMessage, which block until the box closes. Button ids double as
 * answers, and 0 means closed without a button. The entry box is tested with a fake field supplied
 * through the factory.
 */
#include "NoticeFixture.h"

#include "ui/ButtonFace.h"

#include <vector>

namespace {

// The usual box: (200, 215)-(600, 385) on the screen.
const ScrRect kUsual(400, 170, 0, 0, ScrRect::kCentred);
// Not a possible answer: the answers in these tables run from 0 to 8.
constexpr int kStaysOpen = -1;

// The plain pointer gives access to the box's own methods, while the counted one keeps it alive
// after closing has taken it off the desktop, so that its result can still be read.
struct OpenBox {
    MessageBoxWindow* box;
    CountPtr<Control> held;
};

OpenBox openBox(int32_t set, int32_t kind = 0)
{
    MessageBoxWindow* box = new MessageBoxWindow(kUsual, String("Question"), set, kind, 10, nullptr, 0, true);
    CountPtr<Control> held(box);
    gDesktop->addChild(held);
    return {box, held};
}

// The screen point at the middle of the box's button with this id.
bool buttonCentre(MessageBoxWindow* box, int16_t id, ScrPoint& out)
{
    CountPtr<Control> button;
    if (!box->findChildById(id, button))
        return false;
    // Button rectangles are relative to the box, so the box's origin is added. For Yes in the
    // usual box this gives 200 + (100 + 189) / 2 = 344 and 215 + (111 + 159) / 2 = 350.
    ScrRect* r = button->getRect();
    out = ScrPoint(static_cast<int16_t>(box->getRect()->getLeft() + (r->getLeft() + r->getRight()) / 2),
                   static_cast<int16_t>(box->getRect()->getTop() + (r->getTop() + r->getBottom()) / 2));
    return true;
}

struct Layout {
    const char* name;
    int32_t set;
    std::vector<std::pair<int16_t, int>> buttons;  // id and left edge, left to right
};

TEST_F(NoticeTest, EachButtonSetLaysOutItsButtonsAlongTheBottom)
{
    // Two buttons stand 110 apart and three stand 100 apart. A single one starts at 155, which
    // puts its middle at half the box width of 400. A set number above the known ones gives a box
    // without buttons rather than an error.
    const std::vector<Layout> layouts = {
        {"none", 0, {}},
        {"yes no", 1, {{2, 100}, {1, 210}}},
        {"ok cancel", 2, {{3, 100}, {4, 210}}},
        {"entry ok cancel", 3, {{3, 100}, {4, 210}}},
        {"ok", 4, {{3, 155}}},
        {"wizard next", 5, {{4, 55}, {7, 155}, {6, 255}}},
        {"wizard finish", 6, {{4, 55}, {7, 155}, {5, 255}}},
        {"ok disable", 7, {{3, 100}, {8, 210}}},
        {"above the sets", 8, {}},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        OpenBox open = openBox(layout.set);
        EXPECT_EQ(*open.box->getRect(), ScrRect(200, 215, 600, 385));
        ControlList* children = open.box->getChildren();
        // Asserted before the loop, which uses the child's position as index into the expected
        // buttons.
        ASSERT_EQ(children->count(), layout.buttons.size());
        ControlIterator it(*children);
        CountPtr<Control> child;
        size_t i = 0;
        for (it.first(); it.get(child); it.next(), ++i) {
            EXPECT_EQ(child->getId(), layout.buttons[i].first);
            int left = layout.buttons[i].second;
            EXPECT_EQ(*child->getRect(), ScrRect(left, 111, left + 89, 159));
            auto* face = dynamic_cast<TextButtonIcon*>(&*child);
            ASSERT_NE(face, nullptr);
            // All buttons send the same command, so the id is what tells them apart.
            EXPECT_EQ(face->getPressCommand(), QuickString("Message Box Handler"));
        }
        open.box->close(false);
    }
}

struct KeyRow {
    const char* name;
    int32_t set;
    int answers[4];  // ENTER, FINISH, CANCEL, QUIT; kStaysOpen when the box stays
};

TEST_F(NoticeTest, TheKeysAnswerByButtonSet)
{
    // ENTER and FINISH give the affirmative button's id, CANCEL and QUIT the other one's. A box
    // with only Ok behaves like one without buttons: it closes with 0, not 3, and ignores CANCEL.
    // The first wizard page takes none of the four keys.
    const KeyRow rows[] = {
        {"none", 0, {0, 0, kStaysOpen, 0}},
        {"yes no", 1, {2, 2, 1, 1}},
        {"ok cancel", 2, {3, 3, 4, 4}},
        {"entry without a field", 3, {3, 3, 4, 4}},
        {"ok", 4, {0, 0, kStaysOpen, 0}},
        {"wizard next", 5, {kStaysOpen, kStaysOpen, kStaysOpen, kStaysOpen}},
        {"wizard finish", 6, {5, 5, 4, 4}},
        {"ok disable", 7, {3, 3, 8, 8}},
        {"above the sets", 9, {kStaysOpen, kStaysOpen, kStaysOpen, kStaysOpen}},
    };
    const int32_t keys[] = {kEnter, kFinish, kCancel, kQuit};
    for (const KeyRow& row : rows) {
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(std::string(row.name) + " key " + std::to_string(keys[k]));
            OpenBox open = openBox(row.set);
            // No row expects 77, so the later comparison shows that closing really wrote the
            // global.
            gMessageBoxResult = 77;
            open.box->setAnswer(0);
            pressKey(4);  // a digit never closes a box
            EXPECT_TRUE(open.box->isRunning());
            pressKey(keys[k]);
            if (row.answers[k] == kStaysOpen) {
                EXPECT_TRUE(open.box->isRunning());
                // A box that stayed open is closed by hand, so that it does not receive the next
                // row's keys.
                open.box->close(false);
                continue;
            }
            EXPECT_FALSE(open.box->isRunning());
            EXPECT_FALSE(gDesktop->hasChild(open.held));
            EXPECT_EQ(open.box->getResult(), row.answers[k]);
            EXPECT_EQ(gMessageBoxResult, row.answers[k]) << "the global follows the box";
        }
    }
    EXPECT_TRUE(calls().empty()) << "no key reached the desktop's table";
}

struct TouchRow {
    const char* name;
    int32_t set;
    // Zero is free for this use because button ids start at 1.
    int16_t button;  // 0: a touch at `at` instead
    ScrPoint at;
    int answer;  // kStaysOpen when the box stays
};

TEST_F(NoticeTest, TouchesAnswerWithTheButtonOrCloseFromOutside)
{
    // A touch beyond the box closes it with 0, but a margin around it still counts as inside: x
    // 197 is 3 left of the edge at 200 and changes nothing. A box without buttons closes wherever
    // it is touched.
    const TouchRow rows[] = {
        {"yes", 1, 2, {}, 2},
        {"no", 1, 1, {}, 1},
        {"ok of ok cancel", 2, 3, {}, 3},
        {"cancel of ok cancel", 2, 4, {}, 4},
        {"ok alone", 4, 3, {}, 3},
        {"next", 5, 6, {}, 6},
        {"back", 5, 7, {}, 7},
        {"finish", 6, 5, {}, 5},
        {"disable", 7, 8, {}, 8},
        {"inside away from the buttons", 1, 0, {220, 230}, kStaysOpen},
        {"just outside, within the zone", 1, 0, {197, 230}, kStaysOpen},
        {"outside the zone", 1, 0, {100, 100}, 0},
        {"far outside a wizard", 5, 0, {799, 599}, 0},
        {"inside a box without buttons", 0, 0, {400, 300}, 0},
        {"outside a box without buttons", 0, 0, {10, 10}, 0},
    };
    for (const TouchRow& row : rows) {
        SCOPED_TRACE(row.name);
        OpenBox open = openBox(row.set);
        ScrPoint at = row.at;
        if (row.button != 0) {
            ASSERT_TRUE(buttonCentre(open.box, row.button, at));
        }
        // The press must be reported as taken even when it lies outside the box, so nothing below
        // the box reacts to it.
        EXPECT_TRUE(gDesktop->touchPress(at, 0));
        gDesktop->touchRelease(at);
        if (row.answer == kStaysOpen) {
            EXPECT_TRUE(open.box->isRunning());
            EXPECT_EQ(open.box->getResult(), 0);
            open.box->close(false);
            continue;
        }
        EXPECT_FALSE(open.box->isRunning());
        EXPECT_EQ(open.box->getResult(), row.answer);
        EXPECT_EQ(gMessageBoxResult, row.answer);
    }
}

// Runs the modal call three times, by click and by ENTER, and checks that the box leaves the main
// window as the only child.
TEST_F(NoticeTest, ShowMessageBoxRunsCentredAndReturnsTheTouchedAnswer)
{
    addMainWindow();
    // No at x 210..299, y 111..159 of the box at (200, 215).
    clickAt(200 + 250, 215 + 130);
    EXPECT_EQ(showMessageBox(String("Sure?"), 1, 0, 10, nullptr, true, 400, 170), 1);
    EXPECT_EQ(gDesktop->childCount(), 1);
    EXPECT_EQ(gModalDepth, 0);
    EXPECT_EQ(pixel(400, 300), kMainColor) << "the screen below is painted again";
    EXPECT_FALSE(mHost.limitHit());

    // The key is queued before the call, which does not return until the box has closed.
    mHost.pause(100);
    mHost.keyDown(0x0D);
    EXPECT_EQ(showMessageBox(String("Sure?"), 1, 0, 10, nullptr, true, 400, 170), 2) << "ENTER is Yes";
    mHost.pause(100);
    mHost.keyDown(0x0D);
    EXPECT_EQ(showMessageBox(String("Noted."), 4, 0, 10, nullptr, false, 400, 170), 0)
        << "ENTER closes an Ok box unanswered";
}

TEST_F(NoticeTest, TheBoxDrawsItsTextAboveTheButtonsInTheColoursOfItsKind)
{
    struct Row {
        const char* name;
        int32_t set;
        int32_t kind;
        int32_t scheme;
        int32_t textBottom;  // -1: no text
    };
    // Only a box of set 0 takes its colours from the kind; the others use scheme 0. The text ends
    // 10 above whatever lies below it: with no buttons at 385 - 10 = 375, otherwise at the button
    // top 215 + 111 = 326 or the field top 215 + 70 = 285.
    const Row rows[] = {
        {"notice blue", 0, 0, 5, 375}, {"notice yellow", 0, 1, 4, 375},
        {"notice grey", 0, 2, 6, 375}, {"notice other kind", 0, 7, 0, 375},
        {"question", 1, 1, 0, 326},    {"entry", 3, 0, 0, 285},
        {"wizard", 5, 2, 0, 326},      {"panel only", 8, 0, 0, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        OpenBox open = openBox(row.set, row.kind);
        // Cleared after opening, so the list holds just the texts of the paint that follows.
        mNoticeLinks.texts.clear();
        ScrContext context;
        gDesktop->paint(context, 0, 0, 0);
        std::vector<std::string> drawn = messages();
        if (row.textBottom < 0) {
            EXPECT_TRUE(drawn.empty());
        } else {
            ASSERT_EQ(drawn.size(), 1u);
            const RecordingLinks::Text& text = mNoticeLinks.texts.front();
            EXPECT_EQ(text.text, "Question");
            EXPECT_EQ(text.scheme, row.scheme);
            EXPECT_EQ(text.left, 210);
            EXPECT_EQ(text.right, 590);
            EXPECT_EQ(text.top, 225);
            EXPECT_EQ(text.bottom, row.textBottom);
        }
        // Painting must clear the dirty mark, or the box would be drawn again without need.
        EXPECT_FALSE(open.box->isDirty());
        open.box->close(false);
    }

    // The message is recorded as multi-line text and the button labels are not, which is how the
    // two are told apart here.
    OpenBox question = openBox(1);
    mNoticeLinks.texts.clear();
    ScrContext context;
    gDesktop->paint(context, 0, 0, 0);
    std::vector<std::string> labels;
    for (const auto& text : mNoticeLinks.texts)
        if (!text.multiline)
            labels.push_back(text.text);
    EXPECT_EQ(labels, (std::vector<std::string>{english("ListYes"), english("ListNo")}));
    question.box->close(false);
}

TEST_F(NoticeTest, TimedNoticeClosesByItselfOrOnAnyTouchButNotOnCancel)
{
    addMainWindow();
    uint32_t start = mHost.tickCount();
    EXPECT_EQ(showTimedMessage(String("Saved."), 0, 1.5), 0);
    uint32_t elapsed = mHost.tickCount() - start;
    // 1.5 seconds are 1500 ticks; the box may close up to 200 late but not early.
    EXPECT_GE(elapsed, 1500u);
    EXPECT_LT(elapsed, 1700u);
    EXPECT_EQ(gDesktop->childCount(), 1);

    TimedMessageBoxWindow* timed = new TimedMessageBoxWindow(kUsual, String("Saved."), 1, 5);
    CountPtr<Control> held(timed);
    gDesktop->addChild(held);
    EXPECT_EQ(timed->getButtonSet(), 0);
    EXPECT_EQ(timed->getEditType(), 7);
    EXPECT_TRUE(timed->getRepaintOnClose());
    // Like any box without buttons it ignores CANCEL, and a touch inside it is enough to close it.
    pressKey(kCancel);
    EXPECT_TRUE(timed->isRunning());
    EXPECT_TRUE(gDesktop->touchPress(ScrPoint(300, 300), 0));
    EXPECT_FALSE(timed->isRunning());
    EXPECT_EQ(timed->getResult(), 0);
}

// The answer of the outer box survives a failure notice that its own closing repaint opens.
TEST_F(NoticeTest, ABoxOpenedWhileAnotherClosesKeepsTheOuterAnswer)
{
    addMainWindow();
    // The failure is pending before the box opens, so the repaint on closing finds it and shows
    // the notice while the outer box is still finishing. The second click is then used up by the
    // notice.
    gDesktop->signalFailure(3);
    clickAt(200 + 145, 215 + 130);  // Yes
    clickAt(400, 300);              // closes the notice
    EXPECT_EQ(showMessageBox(String("Sure?"), 1, 0, 10, nullptr, true, 400, 170), 2);
    // Both boxes share this global, so it must hold the outer answer again after the notice has
    // gone.
    EXPECT_EQ(gMessageBoxResult, 2);
    std::vector<std::string> drawn = messages();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back(), english("ConstructionFailure")) << "the notice was shown on the way";
    EXPECT_EQ(gDesktop->getPendingFailure(), 0);
    EXPECT_EQ(gModalDepth, 0);
    EXPECT_FALSE(mHost.limitHit());
}

// A field that takes touches and keys and holds a text, in place of the edit box.
class FakeField : public Control {
public:
    FakeField() : Control(ScrRect(50, 70, 349, 99), 0) {}
    bool touchPress(const ScrPoint&, int32_t) override { return true; }
    // ENTER moves the typed text into the held one. Digits are taken without effect, and other
    // keys are refused so that FINISH, CANCEL and QUIT reach the box.
    bool keyPress(int32_t key) override
    {
        if (key == kEnter) {
            mText = mTyped;
            return true;
        }
        return key >= 4 && key <= 13;
    }
    // This is the text the box copies, so it shows whether the typing had been taken over by then.
    QuickString getValueText() override { return QuickString(mText.c_str()); }
    // The held and the typed text differ on purpose, which lets a result reveal which of them was
    // copied.
    std::string mText = "initial";
    std::string mTyped = "typed";
};

CountPtr<Control> makeFakeField(MessageBoxWindow&) { return CountPtr<Control>(new FakeField()); }

TEST_F(NoticeTest, TheEntryBoxCopiesTheFieldOnOkOnly)
{
    // The factory must be in place before a box is built, since the box already has its field when
    // the test first looks; it is removed again at the end.
    setMessageBoxFieldFactory(makeFakeField);
    struct Row {
        const char* name;
        bool touch;
        int32_t keyOrButton;
        int answer;
        std::string result;  // what the caller's string holds afterwards
    };
    // Only ENTER puts "typed" into the held text, so the Ok row shows that the button makes the
    // field commit before the copy. FINISH copies without that step and yields "initial".
    const Row rows[] = {
        {"FINISH copies what the field holds", false, kFinish, 3, "initial"},
        {"the Ok button takes over the typing first", true, 3, 3, "typed"},
        {"the Cancel button copies nothing", true, 4, 4, "caller"},
        {"QUIT copies nothing", false, kQuit, 4, "caller"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        String result("caller");
        MessageBoxWindow* box = new MessageBoxWindow(kUsual, String("Value"), 3, 0, 0, &result, 0, false);
        CountPtr<Control> held(box);
        gDesktop->addChild(held);
        ASSERT_TRUE(box->getEditField().isValid());
        EXPECT_TRUE(box->hasChild(box->getEditField()));
        // ENTER goes to the field, which keeps the box open.
        pressKey(kEnter);
        // The ENTER above has already moved "typed" into the field. Setting it back keeps the
        // FINISH and Ok rows distinguishable.
        static_cast<FakeField&>(*box->getEditField()).mText = "initial";
        EXPECT_TRUE(box->isRunning());
        // A touch the field takes is no answer, even after another box left one behind.
        gMessageBoxResult = 2;
        // The point is (200, 85) inside the box, which lies within the field's 50 to 349 by 70 to
        // 99.
        EXPECT_TRUE(gDesktop->touchPress(ScrPoint(400, 300), 0));
        EXPECT_TRUE(box->isRunning());
        if (row.touch) {
            ScrPoint at;
            ASSERT_TRUE(buttonCentre(box, static_cast<int16_t>(row.keyOrButton), at));
            gDesktop->touchPress(at, 0);
            gDesktop->touchRelease(at);
        } else {
            pressKey(row.keyOrButton);
        }
        EXPECT_FALSE(box->isRunning());
        EXPECT_EQ(box->getResult(), row.answer);
        EXPECT_EQ(std::string(QuickString(result).c_str()), row.result);
    }
    // Without a string to copy into, Ok must still close the box with its own answer.
    MessageBoxWindow* noResult = new MessageBoxWindow(kUsual, String("Value"), 3, 0, 0, nullptr, 0, false);
    CountPtr<Control> held(noResult);
    gDesktop->addChild(held);
    ScrPoint ok;
    ASSERT_TRUE(buttonCentre(noResult, 3, ok));
    gDesktop->touchPress(ok, 0);
    EXPECT_EQ(noResult->getResult(), 3) << "answered although nothing is copied";
    setMessageBoxFieldFactory(nullptr);
}

}  // namespace
