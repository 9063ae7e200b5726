// Markup objects: their records, drawing, hit tests, drags, text boxes and the undo of a deletion.
#include "ScreenArchiveFixture.h"

#include "graphicsapi/core/ScrContext.h"
#include "programs/core/UndoStack.h"
#include "storage/File.h"
#include "storage/TokenFile.h"

#include <cmath>
#include <limits>

namespace {

const ScrRect kArea(0, 0, 199, 99);

std::vector<uint8_t> recordOf(VAMarkupObject& object)
{
    uint32_t length = 0;
    uint8_t* bytes = object.toRecord(length);
    std::vector<uint8_t> out(bytes, bytes + length);
    delete[] bytes;
    return out;
}

// A drawing record written token by token, so that a test can leave out or damage any of them.
struct RecordWriter {
    TokenFile file;
    RecordWriter() { file.open("temp", "wb", File::kHeap); }
    RecordWriter& base()
    {
        const int32_t id = 7;
        const int32_t props[7] = {0, 1, 1, 0, 1, 0, 0};
        const int16_t rect[4] = {0, 0, 199, 99};
        const uint8_t flag = 0;
        file.write("mId", &id, 4);
        file.write("mProperties", props, sizeof props);
        file.write("mWindowRect", rect, sizeof rect);
        file.write("mIsTextBox", &flag, 1);
        return *this;
    }
    RecordWriter& point(const char* name, int16_t x, int16_t y)
    {
        const int16_t v[2] = {x, y};
        file.write(name, v, sizeof v);
        return *this;
    }
    RecordWriter& size(double x, double y)
    {
        file.write("mXSize", &x, 8);
        file.write("mYSize", &y, 8);
        return *this;
    }
    RecordWriter& drawing(uint32_t count)
    {
        point("mOffset", 3, 4).size(1.5, 2.0);
        point("shapeMin", 10, 10).point("shapeMax", 20, 20).point("shapeStart", 10, 10).point("shapeEnd", 20, 20);
        file.write("nShapePts", &count, 4);
        return *this;
    }
    std::vector<uint8_t> bytes()
    {
        file.close();
        return std::vector<uint8_t>(file.getData(), file.getData() + file.getSize());
    }
};

CountPtr<VAMarkupObject> rebuilt(int32_t type, const std::vector<uint8_t>& bytes)
{
    return VAMarkupObject::fromRecord(type, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

VAMarkupDrawObject& asDrawing(const CountPtr<VAMarkupObject>& object)
{
    return static_cast<VAMarkupDrawObject&>(*object);
}

}  // namespace

using MarkupTest = ScreenArchiveTest;

TEST_F(MarkupTest, aRecordWrittenAndReadKeepsEveryMember)
{
    VAMarkupDrawObject drawing(Props().set(2, 4).set(5, 3).v, kArea, shapeOf({{10, 12}, {40, 8}, {25, 30}}));
    drawing.setId(5);
    const CountPtr<VAMarkupObject> back = rebuilt(4, recordOf(drawing));
    ASSERT_TRUE(back.isValid());
    const VAMarkupDrawObject& d = asDrawing(back);
    int32_t props[7];
    d.getProperties(props);
    EXPECT_EQ(props[2], 4);
    EXPECT_EQ(props[5], 3);
    EXPECT_EQ(d.getId(), 5);
    EXPECT_FALSE(d.isTextBox());
    EXPECT_EQ(d.getWindowRect(), kArea);
    EXPECT_EQ(d.getOffset(), ScrPoint(0, 0));
    EXPECT_EQ(d.getShape().points.count(), 3u);
    EXPECT_EQ(d.getShape().shapeMin, ScrPoint(10, 8));
    EXPECT_EQ(d.getShape().shapeMax, ScrPoint(40, 30));
    EXPECT_EQ(d.getShape().shapeStart, ScrPoint(10, 12));
    EXPECT_EQ(d.getShape().shapeEnd, ScrPoint(25, 30));

    Array<CountPtr<QuickStringPair>> choices;
    choices.append(CountPtr<QuickStringPair>(new QuickStringPair("X", "rptx")));
    VAMarkupTextObject text(Props().v, ScrRect(5, 5, 644, 413), 2, "AB", 100, choices, 9);
    text.setId(3);
    const CountPtr<VAMarkupObject> again = rebuilt(5, recordOf(text));
    ASSERT_TRUE(again.isValid());
    auto& t = static_cast<VAMarkupTextObject&>(*again);
    EXPECT_TRUE(t.isTextBox());
    EXPECT_EQ(t.getId(), 3);
    EXPECT_EQ(QuickString(t.getText()), QuickString("AB"));
    EXPECT_EQ(t.getType(), 2);
    EXPECT_EQ(t.getRect(), text.getRect());
    EXPECT_EQ(t.getLeadEnd(), ScrPoint(320, 204));
    EXPECT_EQ(t.getFeatureId(), 0);  // only a feature-data box keeps one
    EXPECT_EQ(t.getChoices().count(), 0u);
}

TEST_F(MarkupTest, aRecordThatStopsShortKeepsWhatWasReadAndBadSizesMakeNoObject)
{
    // A missing token: the members after it keep the values of the record constructor.
    const CountPtr<VAMarkupObject> shortOne = rebuilt(4, RecordWriter().base().bytes());
    ASSERT_TRUE(shortOne.isValid());
    EXPECT_EQ(shortOne->getId(), 7);
    EXPECT_EQ(asDrawing(shortOne).getOffset(), ScrPoint(-1, -1));
    // A token of the wrong size ends the load the same way.
    RecordWriter wrong;
    wrong.base();
    const int32_t wide[2] = {3, 4};
    wrong.file.write("mOffset", wide, sizeof wide);
    EXPECT_EQ(asDrawing(rebuilt(4, wrong.bytes())).getOffset(), ScrPoint(-1, -1));
    // A count far beyond the points present keeps the points that are there.
    RecordWriter counted;
    counted.base().drawing(1000000000u).point("shapePt0", 1, 2).point("shapePt1", 3, 4);
    const CountPtr<VAMarkupObject> two = rebuilt(4, counted.bytes());
    ASSERT_TRUE(two.isValid());
    EXPECT_EQ(asDrawing(two).getShape().points.count(), 2u);
    EXPECT_EQ(asDrawing(two).getXSize(), 1.5);

    struct Case {
        double size;
        bool makes;
    };
    for (const Case& c : {Case{64.0, true}, Case{-64.5, false}, Case{std::numeric_limits<double>::infinity(), false},
                          Case{std::nan(""), false}}) {
        RecordWriter sized;
        sized.base().point("mOffset", 0, 0).size(1.0, c.size);
        EXPECT_EQ(rebuilt(4, sized.bytes()).isValid(), c.makes) << c.size;
    }
    // Bytes that are no token stream make an object of the defaults, and no exception.
    const std::vector<uint8_t> junk = {0xF1, 0xFF, 1, 0x40, 0, 0, 0, 9, 9, 9};
    EXPECT_NO_THROW(rebuilt(5, junk));
}

TEST_F(MarkupTest, rectanglesAreOutlinesAndATextBoxOfFillOneIsNotFilled)
{
    VAMarkupDrawObject rectangle(Props().set(2, 1).set(4, 3).v, kArea, shapeOf({{20, 20}, {60, 60}}));
    rectangle.draw(0, 0, 200, 100, true);
    EXPECT_NE(virt(20, 40), 0xFFFF);
    EXPECT_EQ(virt(40, 40), 0xFFFF);

    clearVirtual(0xFFFF);
    VAMarkupTextObject open(Props().set(4, 1).v, kArea, 1, "", 60, {}, 0);
    open.draw(0, 0, 200, 100, true);
    const ScrRect box = open.getRect();
    const int cx = (box.getLeft() + box.getRight()) / 2;
    const int cy = (box.getTop() + box.getBottom()) / 2;
    EXPECT_NE(virt(box.getLeft(), cy), 0xFFFF);
    EXPECT_EQ(virt(cx, cy), 0xFFFF);
    VAMarkupTextObject filled(Props().set(4, 3).v, kArea, 1, "", 60, {}, 0);
    filled.draw(0, 0, 200, 100, true);
    EXPECT_EQ(virt(cx, cy), VideoArchive::getColor(0, 3));
}

TEST_F(MarkupTest, aThickLineAtHalfScaleGetsTheThreePixelPen)
{
    VAMarkupDrawObject line(Props().set(0, 2).set(1, 1).set(2, 3).v, kArea, shapeOf({{20, 40}, {180, 40}}));
    line.draw(0, 0, 100, 50, true);
    EXPECT_EQ(inkIn(50, 10, 50, 30), 3);
}

TEST_F(MarkupTest, aCircleNearTheClipEdgeShrinksAndLineEndsSitWhereTheMarksSay)
{
    ScrContext dc;
    dc.setVirtualLayer(true);
    gMarkupPainter.drawCircle(dc, ScrPoint(110, 200), 50, ScrRect(100, 100, 200, 200, ScrRect::kOriginSize), 0, 0,
                              false);
    EXPECT_EQ(inkIn(0, 0, 99, 599), 0);
    EXPECT_EQ(inkIn(121, 0, 799, 599), 0);
    EXPECT_NE(inkIn(100, 190, 101, 210), 0);

    const ScrRect clip(0, 0, 400, 400, ScrRect::kOriginSize);
    const auto headInk = [](int x0, int x1) { return inkIn(x0, 90, x1, 97) + inkIn(x0, 103, x1, 110); };
    struct Case {
        int32_t marks;
        bool headAtStart;
        bool headAtEnd;
    };
    for (const Case& c : {Case{0, false, true}, Case{2, true, false}, Case{1, false, false}}) {
        clearVirtual(0xFFFF);
        gMarkupPainter.drawLine(dc, ScrPoint(100, 100), ScrPoint(300, 100), clip, 0, 0, c.marks, false);
        EXPECT_EQ(headInk(100, 125) != 0, c.headAtStart) << c.marks;
        EXPECT_EQ(headInk(275, 300) != 0, c.headAtEnd) << c.marks;
    }
    clearVirtual(0xFFFF);
    gMarkupPainter.drawLine(dc, ScrPoint(50, 100), ScrPoint(500, 100), ScrRect(0, 0, 200, 200, ScrRect::kOriginSize), 0,
                            0, 1, false);
    EXPECT_NE(virt(199, 100), 0xFFFF);
    EXPECT_EQ(virt(200, 100), 0xFFFF);
}

TEST_F(MarkupTest, aLineIsHitWithinTwentyFivePixelsAndNotBeyondItsEnds)
{
    VAMarkupDrawObject line(Props().set(2, 3).v, kArea, shapeOf({{100, 100}, {200, 100}}));
    struct Case {
        ScrPoint touch;
        bool hit;
    };
    for (const Case& c : {Case{{150, 124}, true}, Case{{150, 125}, false}, Case{{150, 76}, true},
                          Case{{230, 100}, false}, Case{{210, 100}, true}})
        EXPECT_EQ(line.hitTest(c.touch), c.hit) << c.touch.getX() << "," << c.touch.getY();
}

TEST_F(MarkupTest, resizingScalesAboutTheCentreAndMovesTheNearerLineEnd)
{
    gVideoArchive.setMode(4);
    VAMarkupDrawObject box(Props().set(2, 1).v, kArea, shapeOf({{100, 100}, {120, 110}}));
    box.drag(ScrPoint(130, 115), 0, 0);
    EXPECT_EQ(box.getXSize(), 2.0);
    EXPECT_EQ(box.getYSize(), 2.0);
    VAMarkupDrawObject flat(Props().set(2, 1).v, kArea, shapeOf({{100, 100}, {120, 100}}));
    flat.drag(ScrPoint(140, 130), 0, 0);
    EXPECT_EQ(flat.getXSize(), 3.0);
    EXPECT_EQ(flat.getYSize(), 1.0);

    VAMarkupDrawObject line(Props().set(2, 3).v, kArea, shapeOf({{100, 100}, {200, 100}}));
    line.drag(ScrPoint(110, 90), 0, 0);
    EXPECT_EQ(line.getShape().shapeStart, ScrPoint(110, 90));
    EXPECT_EQ(line.getShape().shapeEnd, ScrPoint(200, 100));
    VAMarkupDrawObject tie(Props().set(2, 3).v, kArea, shapeOf({{100, 100}, {200, 100}}));
    tie.drag(ScrPoint(150, 50), 0, 0);  // as far from both ends: the end moves
    EXPECT_EQ(tie.getShape().shapeStart, ScrPoint(100, 100));
    EXPECT_EQ(tie.getShape().shapeEnd, ScrPoint(150, 50));
    gVideoArchive.setMode(0);
}

TEST_F(MarkupTest, aMovedTextBoxAndItsLeadEndStayInsideTheArea)
{
    const ScrRect viewer(5, 5, 644, 413);
    VAMarkupTextObject box(Props().v, viewer, 2, "", 100, {}, 0);
    gVideoArchive.setMode(3);
    ASSERT_TRUE(box.hitTest(ScrPoint(60, 30)));
    EXPECT_FALSE(box.isMovingLead());
    box.drag(ScrPoint(630, 200), 5, 5);
    EXPECT_EQ(box.getRect().getRight(), 639);
    EXPECT_EQ(box.getRect().getWidth(), 101);
    // The lead line runs from the area's centre to the box's nearest anchor.
    const ScrPoint lead = box.getLeadEnd();
    ASSERT_TRUE(box.hitTest(ScrPoint(lead.getX() + 10, lead.getY() - 3)));
    EXPECT_TRUE(box.isMovingLead());
    box.drag(ScrPoint(900, 700), 5, 5);
    EXPECT_EQ(box.getLeadEnd(), ScrPoint(639, 408));
    gVideoArchive.setMode(0);
}

TEST_F(MarkupTest, longTextGrowsTheBoxOneLineAtATimeUpToTheAreaLessTen)
{
    const ScrRect viewer(5, 5, 644, 413);
    VAMarkupTextObject one(Props().v, viewer, 1, "A", 100, {}, 0);
    String lines;
    for (int i = 0; i < 4; ++i) {
        lines += "Line";
        lines += String::Char(10);
    }
    VAMarkupTextObject four(Props().v, viewer, 1, lines, 100, {}, 0);
    EXPECT_GE(four.getRect().getHeight(), one.getRect().getHeight() + 14);
    String endless;
    for (int i = 0; i < 200; ++i)
        endless += "word ";
    VAMarkupTextObject full(Props().v, viewer, 1, endless, 100, {}, 0);
    // Both corners belong to the box: a height of nh rows spans nh + 1 pixels.
    EXPECT_LE(full.getRect().getHeight(), viewer.getHeight() - 10 + 1);
    EXPECT_GT(full.getRect().getHeight(), viewer.getHeight() - 10 - 2 * 14);
}

TEST_F(MarkupTest, undoingADeletionAddsTheObjectBackUnderANewNumber)
{
    CountPtr<VqfImage> image;
    int32_t id = 0;
    ASSERT_TRUE(gVideoArchiveImageStore.archiveImage(image, id, CaptureTime()));
    CountPtr<VAMarkupObject> object(new VAMarkupDrawObject(Props().v, kArea, shapeOf({{1, 1}, {9, 9}})));
    ASSERT_TRUE(gVideoArchiveImageStore.addMarkup(image, *object));
    const int32_t first = object->getId();
    EXPECT_EQ(first, 1);
    ASSERT_TRUE(gVideoArchiveImageStore.removeMarkup(image, *object));
    UndoDeleteMarkupObject(id, object).undo();
    EXPECT_NE(object->getId(), first);
    uint32_t position = 0;
    CountPtr<VAMarkupObject> back;
    ASSERT_TRUE(VideoArchiveImageStore::nextMarkup(image, position, back));
    EXPECT_EQ(back->getId(), object->getId());
    EXPECT_FALSE(VideoArchiveImageStore::nextMarkup(image, position, back));
}
