/*
 * Drives the global undo stack with actions that log their name when undone and count how many of
 * them are alive, so a test can see what was reverted, in which order, and whether the stack
 * destroyed what it was given. The fixture resets both records and puts a control in the desktop's
 * top-right corner whose dirty flag shows when the stack asks for a redraw. A table of scripts
 * covers pushes, groups and clears, each followed by two undos. The other tests cover a running
 * program, the redraw marks and an undo that throws.
 */
#include "ProgramFixture.h"

#include "support/TestSupport.h"
#include "ui/FillControl.h"

#include <functional>

namespace {

std::vector<std::string> gReverted;
// Raised by the constructor and lowered by the destructor, so 0 after an undo means that the stack
// has deleted each action it took over.
int gLiveActions = 0;

// Records its undo; may push, open a group, record a step or throw while it is undone.
class NamedAction : public UndoAction {
public:
    enum OnUndo { kNothing, kReenter, kThrow };
    explicit NamedAction(const char* name, OnUndo onUndo = kNothing) : mName(name), mOnUndo(onUndo) { ++gLiveActions; }
    ~NamedAction() override { --gLiveActions; }
    void undo() override
    {
        gReverted.push_back(mName);
        if (mOnUndo == kThrow)
            throw "undo failed";
        // The push, the group left open and the recorded step must all be ignored while an undo
        // runs. The table row for this case expects an empty stack, group depth 0, no group line
        // in the log and no live action, so "inner" has to be destroyed as well.
        if (mOnUndo == kReenter) {
            pushUndo(new NamedAction("inner"));
            beginGroupUndo();
            gProgramManager.addStep(new TestStep);
        }
    }

private:
    std::string mName;
    OnUndo mOnUndo;
};

void push(const char* name) { pushUndo(new NamedAction(name)); }

class UndoTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        gReverted.clear();
        gLiveActions = 0;
        mPad = CountPtr<Control>(new FillControl(ScrRect(600, 0, 799, 90), 1001, 0, 0));
        gDesktop->addChild(mPad);
        // Cleared after the control joins the desktop, so that the first padMarked() reports only
        // what the test itself caused.
        mPad->setDirty(false);
    }
    // Whether the top-right pad was marked since the last call.
    bool padMarked()
    {
        const bool marked = mPad->isDirty();
        mPad->setDirty(false);
        return marked;
    }
    CountPtr<Control> mPad;
};

}  // namespace

TEST_F(UndoTest, undoRevertsTheLastOperationNewestFirst)
{
    struct Row {
        const char* name;
        std::function<void()> script;
        std::vector<std::string> reverted;
        std::vector<std::string> log;  // group lines, in order
    };
    const Row rows[] = {
        {"empty stack", [] {}, {}, {}},
        {"two pushes keep the second",
         [] {
             push("A");
             push("B");
         },
         {"B"},
         {}},
        {"a group reverts all its actions",
         [] {
             beginGroupUndo();
             push("A");
             push("B");
             endGroupUndo();
         },
         {"B", "A"},
         {"Begin gInGroupUndo: 1", "End gInGroupUndo: 0"}},
        {"nested groups do not clear the outer one",
         [] {
             beginGroupUndo();
             push("A");
             beginGroupUndo();
             push("B");
             // The inner end only lowers the depth from 2 to 1, so "C" still joins the outer group
             // and a single undo reverts all three.
             endGroupUndo();
             push("C");
             endGroupUndo();
         },
         {"C", "B", "A"},
         {"Begin gInGroupUndo: 1", "Begin gInGroupUndo: 2", "End gInGroupUndo: 1", "End gInGroupUndo: 0"}},
        {"a push after a group replaces it",
         [] {
             beginGroupUndo();
             push("A");
             endGroupUndo();
             push("B");
         },
         {"B"},
         {"Begin gInGroupUndo: 1", "End gInGroupUndo: 0"}},
        {"an end without a group stays at 0", [] { endGroupUndo(); }, {}, {"End gInGroupUndo: 0"}},
        {"a clear inside a group ends it",
         [] {
             beginGroupUndo();
             push("A");
             // The clear drops "A" without undoing it and sets the depth to 0. The end that
             // follows therefore logs 0, and "B" and "C" are separate pushes of which only the
             // last is kept.
             clearUndo();
             endGroupUndo();
             push("B");
             push("C");
         },
         {"C"},
         {"Begin gInGroupUndo: 1", "End gInGroupUndo: 0"}},
        {"an undo that pushes, groups and records changes nothing",
         [] { pushUndo(new NamedAction("A", NamedAction::kReenter)); },
         {"A"},
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Emptied before the log capture starts, so that nothing left by an earlier row reaches
        // this row's results.
        clearUndo();
        gReverted.clear();
        LogCapture log;
        row.script();
        undoLast();
        EXPECT_EQ(gReverted, row.reverted);
        std::vector<std::string> groupLines;
        for (const std::string& line : log.lines())
            if (line.find("gInGroupUndo") != std::string::npos)
                groupLines.push_back(line);
        EXPECT_EQ(groupLines, row.log);
        EXPECT_EQ(gUndoStack.count(), 0);
        EXPECT_EQ(gInGroupUndo, 0);
        EXPECT_EQ(gInUndo, 0);
        EXPECT_EQ(gLiveActions, 0) << "every action is destroyed";
        undoLast();
        EXPECT_EQ(gReverted, row.reverted) << "a second Undo does nothing";
    }
}

TEST_F(UndoTest, whileAProgramRunsNothingIsPushedAndUndoStopsTheRun)
{
    recordProgram("Run", {new TestStep});
    gProgramControl.runButton();
    ASSERT_TRUE(gProgramManager.isRunning());
    LogCapture log;
    beginGroupUndo();
    push("A");
    endGroupUndo();
    EXPECT_EQ(gUndoStack.count(), 0);
    // The refused action is destroyed and not leaked, since pushUndo() owns what it is given even
    // when it keeps nothing.
    EXPECT_EQ(gLiveActions, 0);
    EXPECT_EQ(gInGroupUndo, 0);
    EXPECT_FALSE(log.contains("gInGroupUndo"));
    // During a run this call stops the program instead of reverting anything.
    undoLast();
    EXPECT_TRUE(gProgramManager.isIdle());
    EXPECT_TRUE(gReverted.empty());
}

TEST_F(UndoTest, thePadIsMarkedOnlyWhenTheStackTurnsEmptyOrNot)
{
    undoLast();
    EXPECT_FALSE(padMarked()) << "undo of an empty stack";
    beginGroupUndo();
    push("A");
    EXPECT_TRUE(padMarked()) << "first push into an empty stack";
    push("B");
    EXPECT_FALSE(padMarked()) << "a push into a group that holds an action";
    endGroupUndo();
    undoLast();
    EXPECT_TRUE(padMarked()) << "the last entry goes";
    push("C");
    // Uses up the mark made by pushing "C" into the empty stack, so that the next check sees only
    // the mark made by the clear.
    padMarked();
    clearUndo();
    EXPECT_TRUE(padMarked()) << "a non-empty stack cleared";
    clearUndo();
    EXPECT_FALSE(padMarked());
}

TEST_F(UndoTest, anUndoThatThrowsLeavesLaterPushesAndStepsWorking)
{
    pushUndo(new NamedAction("A", NamedAction::kThrow));
    EXPECT_ANY_THROW(undoLast());
    // The flag has to drop even when the exception leaves undoLast(). If it stayed set, later
    // pushes and steps would be ignored as they are inside a running undo.
    EXPECT_EQ(gInUndo, 0);
    push("B");
    EXPECT_EQ(gUndoStack.count(), 1) << "the next push is kept";
    sNames.push_back("After");
    gProgramControl.record();
    gProgramManager.addStep(new TestStep);
    EXPECT_EQ(stepCount(), 2) << "and steps are recorded again";
    clearUndo();
}

TEST(UndoAction, everyActionAnswersTheBaseName)
{
    struct Derived : UndoAction {};
    Derived derived;
    UndoAction& action = derived;
    EXPECT_STREQ(action.className(), "UndoAction");
}
