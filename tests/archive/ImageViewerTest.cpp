// The image viewer: strokes become shapes, touches select, keys store and delete with undo.
#include "ScreenArchiveFixture.h"

#include "archive/ImageViewer.h"
#include "devices/DeviceHost.h"
#include "features/core/FeatureList.h"
#include "features/core/VideoImageFeature.h"
#include "module/ParamList.h"
#include "platform/host/FakeHost.h"
#include "programs/core/UndoStack.h"
#include "ui/DesktopWindow.h"

#include <cmath>

namespace {

Array<ScrPoint> pointsOf(const std::vector<ScrPoint>& points)
{
    Array<ScrPoint> out;
    for (const ScrPoint& p : points)
        out.append(p);
    return out;
}

// A closed loop round a rectangle, n points a side, clockwise from the top left corner.
std::vector<ScrPoint> loop(int left, int top, int right, int bottom, int n)
{
    // Each side leaves out its end corner, which the next side gives as its first point, so no
    // point comes twice. The last point stops one step short of the start: for loop(100, 100, 200,
    // 180, 10) that is 40 points, ending at (100, 108).
    std::vector<ScrPoint> out;
    for (int i = 0; i < n; ++i)
        out.emplace_back(left + (right - left) * i / n, top);
    for (int i = 0; i < n; ++i)
        out.emplace_back(right, top + (bottom - top) * i / n);
    for (int i = 0; i < n; ++i)
        out.emplace_back(right - (right - left) * i / n, bottom);
    for (int i = 0; i < n; ++i)
        out.emplace_back(left, bottom - (bottom - top) * i / n);
    return out;
}

// A main-screen pane that records the touches it is handed, in its parent's coordinates.
class RecordingPane : public Window {
public:
    RecordingPane(const ScrRect& rect, int16_t id) : Window(rect, id) {}
    bool touchPress(const ScrPoint& p, int32_t) override
    {
        // The point is kept as it was handed in, so a test can see whether the viewer turned its
        // own coordinates into the screen's.
        presses.push_back(p);
        return true;
    }
    void touchRelease(const ScrPoint& p) override { releases.push_back(p); }
    std::vector<ScrPoint> presses;
    std::vector<ScrPoint> releases;
};

// Every test starts with one archived image, a last feature that names it by id, and a viewer
// placed at (136, 95) on the screen. Touches are given in the viewer's coordinates, so (100, 400)
// is the screen's (236, 495).
class ImageViewerTest : public ScreenArchiveTest {
protected:
    void SetUp() override
    {
        ScreenArchiveTest::SetUp();
        mOldHost = deviceHost();
        setDeviceHost(&mHost);
        gFeatureList = new FeatureList;
        ASSERT_TRUE(gVideoArchiveImageStore.archiveImage(mImage, mImageId, CaptureTime()));
        auto* feature = new VideoImageFeature;
        feature->setImageId(mImageId);
        gLastFeature = CountPtr<Feature>(feature);
        mViewer = new VAViewerWindow(ScrRect(0, 0, 663, 413));
        mViewer->setOrigin(136, 95);
    }
    void TearDown() override
    {
        // The viewer goes first, while the fake host and the archive are still in place. The undo
        // entries and the archive's mode are global and would otherwise reach the next test, and
        // the global host must not go on pointing at mHost, which ends with the fixture.
        delete mViewer;
        clearUndo();
        gVideoArchive.setMode(0);
        setDeviceHost(mOldHost);
        ScreenArchiveTest::TearDown();
    }

    // Needs at least one point. Mode 1 is set anew for each stroke because a finished one puts the
    // mode back to 0; with lift false the stroke stays open for a key or the timeout to end.
    void stroke(const std::vector<ScrPoint>& points, bool lift = true)
    {
        gVideoArchive.setMode(1);
        mViewer->touchPress(points.front(), 0);
        for (std::size_t i = 1; i < points.size(); ++i)
            mViewer->touchMove(points[i], 0);
        if (lift)
            mViewer->touchRelease(points.back());
    }
    // Counts what is stored in the image itself, which the tests check apart from the viewer's own
    // list of objects.
    int32_t markupItems() const
    {
        int32_t texts = 0, markups = 0;
        VideoArchiveImageStore::countItems(mImage, texts, markups);
        return markups;
    }
    int32_t shapeKindOfItem(uint32_t index) const
    {
        uint32_t position = 0;
        CountPtr<VAMarkupObject> object;
        // nextMarkup moves position on by one item a call, so index + 1 calls reach the wanted
        // item; an image with fewer items gives -1.
        for (uint32_t i = 0; i <= index; ++i)
            if (!VideoArchiveImageStore::nextMarkup(mImage, position, object))
                return -1;
        int32_t props[7];
        object->getProperties(props);
        return props[2];
    }

    FakeHost mHost{1000};
    Host* mOldHost = nullptr;
    // These are initialised when the fixture is constructed, before SetUp puts its own list and
    // feature into the globals.
    KeepGlobal<CountPtr<FeatureList>> mKeepList{gFeatureList};
    KeepGlobal<CountPtr<Feature>> mKeepLast{gLastFeature};
    CountPtr<VqfImage> mImage;
    int32_t mImageId = 0;
    VAViewerWindow* mViewer = nullptr;
};

}  // namespace

TEST_F(ImageViewerTest, aStrokeBecomesNothingALineOrARectangle)
{
    const std::vector<ScrPoint> square = loop(100, 100, 200, 180, 10);
    std::vector<ScrPoint> stalled = square;
    // The first point now comes twice in a row; that alone turns the same loop from kind 1 into
    // kind 0.
    stalled.insert(stalled.begin() + 1, stalled.front());
    std::vector<ScrPoint> corner;  // three quarters only
    // y stays at 100 up to i = 15 while x runs on, then both grow by 3 a step. The path ends at
    // (187, 142), well away from its start, so it counts as a line and not as a closed loop.
    for (int i = 0; i < 30; ++i)
        corner.emplace_back(100 + 3 * i, 100 + (i < 15 ? 0 : 3 * (i - 15)));
    struct Case {
        const char* what;
        std::vector<ScrPoint> points;
        int32_t kind;
    };
    const Case cases[] = {
        {"one point", {{10, 10}}, 0},
        {"two points", {{10, 10}, {50, 20}}, 3},
        {"four points", {{10, 10}, {20, 20}, {30, 10}, {40, 20}}, 3},
        {"a loop", square, 1},
        {"a loop whose first points coincide", stalled, 0},
        {"a bend", corner, 3},
    };
    for (const Case& c : cases) {
        MarkupShape shape;
        EXPECT_EQ(VAViewerWindow::classifyStroke(pointsOf(c.points), shape), c.kind) << c.what;
        // The shape takes over every point of the stroke, even when the kind is 0.
        EXPECT_EQ(shape.points.count(), c.points.size()) << c.what;
    }
    EXPECT_EQ(mViewer->choices(0).count() + mViewer->choices(1).count() + mViewer->choices(2).count() +
                  mViewer->choices(3).count() + mViewer->choices(4).count(),
              110u);
}

TEST_F(ImageViewerTest, aDrawnLoopIsStoredAsARectangleAndFinishDropsTheStroke)
{
    stroke(loop(100, 100, 200, 180, 10));
    EXPECT_EQ(gVideoArchive.getMode(), 0);
    ASSERT_EQ(markupItems(), 1);
    EXPECT_EQ(shapeKindOfItem(0), 1);
    ASSERT_EQ(mViewer->objects().count(), 1u);
    CountPtr<VAMarkupObject> made;
    mViewer->objects().get(0, made);
    // The object's window spans nearly the whole viewer, not the bounds of the loop, which on the
    // screen would be 236 to 336 across and 195 to 275 down.
    EXPECT_EQ(made->getWindowRect(), ScrRect(141, 100, 779, 507));

    // Left unlifted, so that key 17 meets an open stroke: it ends the stroke and the mode but
    // stores nothing, and the count stays at the one rectangle.
    stroke({{10, 10}, {40, 40}, {80, 20}}, false);
    EXPECT_TRUE(mViewer->keyPress(17));
    EXPECT_EQ(gVideoArchive.getMode(), 0);
    EXPECT_FALSE(mViewer->isStrokeActive());
    EXPECT_EQ(markupItems(), 1);
    EXPECT_FALSE(mViewer->keyPress(3));  // PRINT goes on to the others
}

TEST_F(ImageViewerTest, aStillFingerEndsTheStrokeOnlyAfterMoreThan250Ms)
{
    stroke({{10, 10}, {40, 40}, {80, 20}}, false);
    // Exactly 250 ms is still within the limit; the one millisecond added below makes 251 and ends
    // the stroke, which is then stored as a line just as a lift would store it.
    mHost.advanceClock(250);
    mViewer->checkStrokeTimeout();
    EXPECT_TRUE(mViewer->isStrokeActive());
    mHost.advanceClock(1);
    mViewer->checkStrokeTimeout();
    EXPECT_FALSE(mViewer->isStrokeActive());
    EXPECT_EQ(markupItems(), 1);
    EXPECT_EQ(shapeKindOfItem(0), 3);
}

TEST_F(ImageViewerTest, theEarlierOfTwoOverlappingObjectsIsSelectedAndCancelDeletesItWithUndo)
{
    stroke({{100, 100}, {200, 100}});
    stroke({{100, 110}, {200, 110}});
    ASSERT_EQ(mViewer->objects().count(), 2u);
    CountPtr<VAMarkupObject> first;
    mViewer->objects().get(0, first);
    // The touch lies 5 pixels from each line, at y 100 and y 110, so distance cannot decide and
    // the object made first wins.
    mViewer->touchPress(ScrPoint(150, 105), 0);
    EXPECT_EQ(gVideoArchive.getMode(), 2);
    ASSERT_TRUE(gVideoArchive.getCurrentMarkup().isValid());
    EXPECT_EQ(gVideoArchive.getCurrentMarkup()->getId(), first->getId());

    // With an object selected (mode 2), key 18 takes it out of both the image and the viewer's
    // list.
    EXPECT_TRUE(mViewer->keyPress(18));
    EXPECT_EQ(gVideoArchive.getMode(), 0);
    EXPECT_EQ(markupItems(), 1);
    EXPECT_EQ(mViewer->objects().count(), 1u);
    undoLast();
    ASSERT_EQ(markupItems(), 2);
    uint32_t position = 0;
    CountPtr<VAMarkupObject> object;
    // The second call steps on to the second stored item. Its id must differ from the deleted
    // object's, so undo may not simply append that object under its old id.
    ASSERT_TRUE(VideoArchiveImageStore::nextMarkup(mImage, position, object));
    ASSERT_TRUE(VideoArchiveImageStore::nextMarkup(mImage, position, object));
    EXPECT_NE(object->getId(), first->getId());
}

TEST_F(ImageViewerTest, cancelInMoveModeStoresTheMovedObject)
{
    stroke({{100, 100}, {200, 100}});
    mViewer->touchPress(ScrPoint(150, 100), 0);
    gVideoArchive.setMode(3);
    // The drag runs from (150, 100) to (300, 200), which is 150 right and 100 down: the offset
    // expected below.
    mViewer->touchMove(ScrPoint(300, 200), 0);
    // In mode 3 the same key that deletes a selected object keeps it and writes the move to the
    // image, so the offset is read back from the stored item.
    EXPECT_TRUE(mViewer->keyPress(18));
    EXPECT_EQ(gVideoArchive.getMode(), 0);
    uint32_t position = 0;
    CountPtr<VAMarkupObject> stored;
    ASSERT_TRUE(VideoArchiveImageStore::nextMarkup(mImage, position, stored));
    EXPECT_EQ(static_cast<VAMarkupDrawObject&>(*stored).getOffset(), ScrPoint(150, 100));
}

TEST_F(ImageViewerTest, theTextCommandAddsATextBoxAndAMissingImageIsSaid)
{
    String text("Hello");
    ParamList input, output, registered;
    // The command gets only a pointer to the text, so the string must live until the call returns.
    // No viewer is passed either, yet the box has to turn up in this one.
    input.setPointer(0, &text);
    EXPECT_EQ(vaAddMarkupTextCommand(input, output, registered), 0);
    ASSERT_EQ(mViewer->objects().count(), 1u);
    CountPtr<VAMarkupObject> box;
    mViewer->objects().get(0, box);
    EXPECT_TRUE(box->isTextBox());
    EXPECT_TRUE(box->getText() == String("Hello"));

    // Only one image was archived, so this id belongs to none.
    static_cast<VideoImageFeature&>(*gLastFeature).setImageId(mImageId + 50);
    ScrContext dc;
    dc.clearScreen(0xFFFF);
    mViewer->paint(dc, 136, 95, 0);
    int ink = 0;
    // Scans the viewer's area of the screen for pixels that differ from the cleared 0xFFFF. It
    // shows that something was drawn in place of the image, not what the words are.
    for (int y = 95; y < 509; ++y)
        for (int x = 136; x < 800; ++x)
            ink += screentest::frame(x, y) != 0xFFFF;
    EXPECT_GT(ink, 0);
}

TEST_F(ImageViewerTest, touchesOnTheTabBarAndReleasesOnTheBottomPaneGoToThem)
{
    KeepGlobal<CountPtr<DesktopWindow>> keepDesktop(gDesktop);
    gDesktop = new DesktopWindow;
    // The desktop holds the panes through counted pointers; these plain ones only serve to read
    // the recorded touches and must not be used once the desktop is dropped at the end.
    auto* tabs = new RecordingPane(ScrRect(136, 484, 799, 508, 0), 1000);
    auto* bottom = new RecordingPane(ScrRect(136, 509, 799, 599, 0), 1006);
    gDesktop->addChild(CountPtr<Control>(tabs));
    gDesktop->addChild(CountPtr<Control>(bottom));
    const ScrPoint onTabs(100, 400);    // the screen's (236, 495)
    const ScrPoint onBottom(100, 450);  // the screen's (236, 545)

    // In mode 1 a press would start a stroke, so an inactive stroke afterwards shows that the tab
    // bar took the touch first.
    gVideoArchive.setMode(1);
    EXPECT_TRUE(mViewer->touchPress(onTabs, 0));
    EXPECT_FALSE(mViewer->isStrokeActive());
    ASSERT_EQ(tabs->presses.size(), 1u);
    EXPECT_EQ(tabs->presses[0].getX(), 236);
    EXPECT_EQ(tabs->presses[0].getY(), 495);
    mViewer->touchRelease(onTabs);
    EXPECT_EQ(tabs->releases.size(), 1u);

    // A stroke lifted over the bottom pane: the pane gets the release, the stroke goes on.
    mViewer->touchPress(ScrPoint(100, 100), 0);
    mViewer->touchMove(ScrPoint(150, 120), 0);
    // The viewer's y of 450 plus its origin of 95 gives 545, inside the bottom pane's 509 to 599.
    mViewer->touchRelease(onBottom);
    EXPECT_TRUE(mViewer->isStrokeActive());
    ASSERT_EQ(bottom->releases.size(), 1u);
    EXPECT_EQ(bottom->releases[0].getY(), 545);
    mViewer->keyPress(19);

    gDesktop = CountPtr<DesktopWindow>();
}
