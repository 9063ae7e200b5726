// Markup objects: their records, drawing, hit tests, drags, text boxes and the undo of a deletion.
#include "ScreenArchiveFixture.h"

#include "graphicsapi/core/ScrContext.h"
#include "programs/core/UndoStack.h"
#include "storage/File.h"
#include "storage/TokenFile.h"

#include <cmath>
#include <limits>

namespace {

// Both corners belong to a rectangle, so this area is 200 x 100 pixels and draw(0, 0, 200, 100,
// ...) shows it at scale 1.
const ScrRect kArea(0, 0, 199, 99);

// toRecord hands over an array that the caller must delete. The copy lets the tests keep and
// compare records without minding that.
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
    // The file lives on the heap, so bytes() can take the record from memory and no test touches
    // the drive for it.
    RecordWriter() { file.open("temp", "wb", File::kHeap); }
    // Each step returns the writer itself, so calls can be chained on a temporary. The defaults
    // make a thin, hollow rectangle: in the properties, index 0 is the line width, 1 the line end
    // marks, 2 the kind of shape and 4 the fill. For a text box the flag must be 1.
    RecordWriter& base(int32_t lineWidth = 0, ScrRect area = kArea, uint8_t flag = 0, int32_t kind = 1)
    {
        const int32_t id = 7;
        const int32_t props[7] = {lineWidth, 1, kind, 0, 1, 0, 0};
        // The record keeps coordinates in 16 bits, so the areas and boxes given here must lie
        // within -32768 to 32767.
        const int16_t rect[4] = {int16_t(area.getLeft()), int16_t(area.getTop()), int16_t(area.getRight()),
                                 int16_t(area.getBottom())};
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
    // The record ends after the corners; the start, the end and the points keep the record
    // constructor's values. That is enough for tests that only ask whether the bounds are
    // accepted.
    RecordWriter& corners(ScrPoint min, ScrPoint max)
    {
        point("mOffset", 0, 0).size(1.0, 1.0).point("shapeMin", min.getX(), min.getY());
        return point("shapeMax", max.getX(), max.getY());
    }
    // A text box of type 2 in the rectangle, its lead end at the area's centre.
    RecordWriter& textBox(const ScrRect& box, const char* text)
    {
        const int32_t type = 2;
        const int16_t rect[4] = {int16_t(box.getLeft()), int16_t(box.getTop()), int16_t(box.getRight()),
                                 int16_t(box.getBottom())};
        const uint8_t none = 0;
        const int32_t zero = 0;
        file.writeString("mText", String(text));
        file.write("mType", &type, 4);
        file.write("mRect", rect, sizeof rect);
        point("mLeadEnd", 320, 204);
        file.write("mMoveLead", &none, 1);
        file.write("mFeatureId", &zero, 4);
        file.write("nReportCmds", &zero, 4);
        return *this;
    }
    // Only the count is written, not the points. A test adds them with point("shapePt0", ...) and
    // so can claim more than it delivers.
    RecordWriter& drawing(uint32_t count)
    {
        point("mOffset", 3, 4).size(1.5, 2.0);
        point("shapeMin", 10, 10).point("shapeMax", 20, 20).point("shapeStart", 10, 10).point("shapeEnd", 20, 20);
        file.write("nShapePts", &count, 4);
        return *this;
    }
    // Closing the file ends the record, so this is the last call on a writer. The result is a copy
    // and outlives a temporary writer.
    std::vector<uint8_t> bytes()
    {
        file.close();
        return std::vector<uint8_t>(file.getData(), file.getData() + file.getSize());
    }
};

// Type 4 is a drawing and type 5 a text box. A refused record gives an invalid pointer, so callers
// check isValid() before they use the object.
CountPtr<VAMarkupObject> rebuilt(int32_t type, const std::vector<uint8_t>& bytes)
{
    return VAMarkupObject::fromRecord(type, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// The cast is unchecked: the object must be valid and made from a type 4 record. The reference
// lasts only as long as something still holds the object.
VAMarkupDrawObject& asDrawing(const CountPtr<VAMarkupObject>& object)
{
    return static_cast<VAMarkupDrawObject&>(*object);
}

}  // namespace

using MarkupTest = ScreenArchiveTest;

TEST_F(MarkupTest, aRecordWrittenAndReadKeepsEveryMember)
{
    // Kind 4 is a free stroke. Its corners are the extremes of all three points, x 10 to 40 and y
    // 8 to 30, while its start and end are simply the first and the last point.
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
    // The box is given one choice and feature id 9 on purpose: the checks below expect neither to
    // come back for a box of type 2.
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
    // The lead end counts from the area's corner, not from the screen's: the area is 640 x 409,
    // and half of that is 320 and 204. On the screen the same point is 5 further right and down.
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
    // -1, -1 is what the record constructor sets, which tells an offset never read apart from a
    // stored 0, 0.
    EXPECT_EQ(asDrawing(shortOne).getOffset(), ScrPoint(-1, -1));
    // A token of the wrong size ends the load the same way.
    RecordWriter wrong;
    wrong.base();
    // Two 32-bit numbers make 8 bytes where the offset takes 4.
    const int32_t wide[2] = {3, 4};
    wrong.file.write("mOffset", wide, sizeof wide);
    EXPECT_EQ(asDrawing(rebuilt(4, wrong.bytes())).getOffset(), ScrPoint(-1, -1));
    // A count far beyond the points present keeps the points that are there.
    RecordWriter counted;
    // The count promises a thousand million points and two follow. The reader has to stop at the
    // first one missing and must not rely on the count for the amount it keeps.
    counted.base().drawing(1000000000u).point("shapePt0", 1, 2).point("shapePt1", 3, 4);
    const CountPtr<VAMarkupObject> two = rebuilt(4, counted.bytes());
    ASSERT_TRUE(two.isValid());
    EXPECT_EQ(asDrawing(two).getShape().points.count(), 2u);
    EXPECT_EQ(asDrawing(two).getXSize(), 1.5);

    struct Case {
        double size;
        bool makes;
        double loads;  // the size of the object made
    };
    // Sizes of 0 (a resize onto the centre) or 1/64 to 64. Earlier builds' resize had no bound: a
    // touch far from a small shape stored more than 64, one a pixel from a wide shape's centre as
    // little as 1/399; such a size loads at the bound. A negative, non-finite or smaller size is
    // no build's: it gives a radius the clipping does not expect, and a resize divides by it.
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // Acceptance reaches further down than the bound itself. From 1/1024 up to 1/64 a size is
    // raised to 1/64, and above 64 it is lowered to 64, even at the largest double. The next value
    // below 1/1024 is refused, though 0 is kept.
    for (const Case& c : {Case{64.0, true, 64.0},
                          Case{std::nextafter(64.0, 65.0), true, 64.0},
                          Case{199.0, true, 64.0},
                          Case{1e300, true, 64.0},
                          Case{std::numeric_limits<double>::max(), true, 64.0},
                          Case{1.0 / 64, true, 1.0 / 64},
                          Case{std::nextafter(1.0 / 64, 0.0), true, 1.0 / 64},
                          Case{1.0 / 399, true, 1.0 / 64},
                          Case{1.0 / 1024, true, 1.0 / 64},
                          Case{0.0, true, 0.0},
                          Case{-0.0, true, -0.0},
                          Case{2.5, true, 2.5},
                          Case{std::nextafter(1.0 / 1024, 0.0), false, 0},
                          Case{1e-10, false, 0},
                          Case{-64.5, false, 0},
                          Case{-64.0, false, 0},
                          Case{-1.0 / 64, false, 0},
                          Case{-1e300, false, 0},
                          Case{kInf, false, 0},
                          Case{-kInf, false, 0},
                          Case{std::nan(""), false, 0}}) {
        RecordWriter sized;
        sized.base().point("mOffset", 0, 0).size(c.size, c.size);
        const std::vector<uint8_t> record = sized.bytes();
        const CountPtr<VAMarkupObject> made = rebuilt(4, record);
        ASSERT_EQ(made.isValid(), c.makes) << c.size;
        // recordFault judges a record without handing out an object. It has to agree with
        // fromRecord in each case, or the file check and the loading would treat the same record
        // differently.
        EXPECT_EQ(VAMarkupObject::recordFault(4, record.data(), uint32_t(record.size())) == nullptr, c.makes) << c.size;
        if (!made.isValid())
            continue;
        EXPECT_EQ(asDrawing(made).getXSize(), c.loads) << c.size;
        EXPECT_EQ(asDrawing(made).getYSize(), c.loads) << c.size;
        // Saved, the bounded size reads back as it was written.
        const std::vector<uint8_t> saved = recordOf(*made);
        const CountPtr<VAMarkupObject> again = rebuilt(4, saved);
        ASSERT_TRUE(again.isValid()) << c.size;
        EXPECT_EQ(asDrawing(again).getXSize(), c.loads) << c.size;
        // Comparing whole records shows that bounding happens once: the second save has nothing
        // left to change.
        EXPECT_EQ(recordOf(*again), saved) << c.size;
    }
    // Bytes that are no token stream make an object of the defaults, and no exception.
    const std::vector<uint8_t> junk = {0xF1, 0xFF, 1, 0x40, 0, 0, 0, 9, 9, 9};
    EXPECT_NO_THROW(rebuilt(5, junk));
}

TEST_F(MarkupTest, rectanglesAreOutlinesAndATextBoxOfFillOneIsNotFilled)
{
    // Fill 3 would colour a text box, as the last case here shows, but a drawn rectangle ignores
    // it. The left side at x 20 has ink and the middle at 40, 40 stays white.
    VAMarkupDrawObject rectangle(Props().set(2, 1).set(4, 3).v, kArea, shapeOf({{20, 20}, {60, 60}}));
    rectangle.draw(0, 0, 200, 100, true);
    EXPECT_NE(virt(20, 40), 0xFFFF);
    EXPECT_EQ(virt(40, 40), 0xFFFF);

    // The layer still shows the rectangle, whose ink could be taken for the box's frame.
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
    // Both boxes are built from the same area, type, text and width, so they share a rectangle,
    // and the centre worked out for the open one serves here too.
    EXPECT_EQ(virt(cx, cy), VideoArchive::getColor(0, 3));
}

TEST_F(MarkupTest, aThickLineAtHalfScaleGetsTheThreePixelPen)
{
    // The area of 200 x 100 is drawn into 100 x 50, so the line at y 40 lands on y 20. The single
    // column at x 50 then counts the pen's height: 3 pixels here, against 5 for the same width at
    // scale 1.
    VAMarkupDrawObject line(Props().set(0, 2).set(1, 1).set(2, 3).v, kArea, shapeOf({{20, 40}, {180, 40}}));
    line.draw(0, 0, 100, 50, true);
    EXPECT_EQ(inkIn(50, 10, 50, 30), 3);
}

TEST_F(MarkupTest, aCircleNearTheClipEdgeShrinksAndLineEndsSitWhereTheMarksSay)
{
    ScrContext dc;
    // inkIn() and virt() read the virtual layer, so the painter has to draw there.
    dc.setVirtualLayer(true);
    // The clip starts at x 100, 10 pixels left of the centre, so the radius of 50 shrinks to 10
    // and the circle spans 100 to 120. Hence no ink up to 99 or from 121 on, and some at the
    // clip's edge.
    gMarkupPainter.drawCircle(dc, ScrPoint(110, 200), 50, ScrRect(100, 100, 200, 200, ScrRect::kOriginSize), 0, 0,
                              false);
    EXPECT_EQ(inkIn(0, 0, 99, 599), 0);
    EXPECT_EQ(inkIn(121, 0, 799, 599), 0);
    EXPECT_NE(inkIn(100, 190, 101, 210), 0);

    const ScrRect clip(0, 0, 400, 400, ScrRect::kOriginSize);
    // Rows 98 to 102 are left out because the line itself runs along y 100. Ink counted above or
    // below them can only come from an arrow head.
    const auto headInk = [](int x0, int x1) { return inkIn(x0, 90, x1, 97) + inkIn(x0, 103, x1, 110); };
    struct Case {
        int32_t marks;
        bool headAtStart;
        bool headAtEnd;
    };
    // Mark 0 puts the head at the end of the line, 2 at its start, and 1 draws none.
    for (const Case& c : {Case{0, false, true}, Case{2, true, false}, Case{1, false, false}}) {
        clearVirtual(0xFFFF);
        gMarkupPainter.drawLine(dc, ScrPoint(100, 100), ScrPoint(300, 100), clip, 0, 0, c.marks, false);
        EXPECT_EQ(headInk(100, 125) != 0, c.headAtStart) << c.marks;
        EXPECT_EQ(headInk(275, 300) != 0, c.headAtEnd) << c.marks;
    }
    clearVirtual(0xFFFF);
    // With kOriginSize the last two numbers are a width and a height, so this clip covers x 0 to
    // 199: the line has ink at 199 and none at 200.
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
    // The limit is exclusive: 24 pixels above or below the line hits, 25 misses. Along the line a
    // touch 10 pixels past the end still counts, one 30 past it does not.
    for (const Case& c : {Case{{150, 124}, true}, Case{{150, 125}, false}, Case{{150, 76}, true},
                          Case{{230, 100}, false}, Case{{210, 100}, true}})
        EXPECT_EQ(line.hitTest(c.touch), c.hit) << c.touch.getX() << "," << c.touch.getY();
}

TEST_F(MarkupTest, resizingScalesAboutTheCentreAndMovesTheNearerLineEnd)
{
    // Mode 4 makes a drag resize the object. The mode belongs to the global archive, so it is put
    // back to 0 at the end of the test.
    gVideoArchive.setMode(4);
    VAMarkupDrawObject box(Props().set(2, 1).v, kArea, shapeOf({{100, 100}, {120, 110}}));
    // The centre is (110, 105) and the half size 10 x 5. The touch lies 20 and 10 away from the
    // centre, so both sizes become 2.
    box.drag(ScrPoint(130, 115), 0, 0);
    EXPECT_EQ(box.getXSize(), 2.0);
    EXPECT_EQ(box.getYSize(), 2.0);
    VAMarkupDrawObject flat(Props().set(2, 1).v, kArea, shapeOf({{100, 100}, {120, 100}}));
    // A shape without height has no half size to divide by, so its vertical size stays at 1
    // wherever the touch is. Across, 30 / 10 gives 3.
    flat.drag(ScrPoint(140, 130), 0, 0);
    EXPECT_EQ(flat.getXSize(), 3.0);
    EXPECT_EQ(flat.getYSize(), 1.0);

    VAMarkupDrawObject line(Props().set(2, 3).v, kArea, shapeOf({{100, 100}, {200, 100}}));
    // A line is not scaled like a box: the end nearer to the touch moves to it and the other one
    // stays.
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
    // Mode 3 makes a drag move the object.
    gVideoArchive.setMode(3);
    // The hit test comes before the drag because it also decides what the drag will move, the box
    // or its lead end; isMovingLead() tells which.
    ASSERT_TRUE(box.hitTest(ScrPoint(60, 30)));
    EXPECT_FALSE(box.isMovingLead());
    box.drag(ScrPoint(630, 200), 5, 5);
    // The area is 640 wide, so 639 is its last column, counted from the area's corner. The box
    // stops there with its width unchanged: 100 across is 101 pixels, since both edges belong to
    // it.
    EXPECT_EQ(box.getRect().getRight(), 639);
    EXPECT_EQ(box.getRect().getWidth(), 101);
    // The lead line runs from the area's centre to the box's nearest anchor.
    const ScrPoint lead = box.getLeadEnd();
    // A touch near the lead end, not exactly on it, is enough to pick it up.
    ASSERT_TRUE(box.hitTest(ScrPoint(lead.getX() + 10, lead.getY() - 3)));
    EXPECT_TRUE(box.isMovingLead());
    box.drag(ScrPoint(900, 700), 5, 5);
    // The drag goes far past the lower right corner, and the lead end is held at the last pixel of
    // the 640 x 409 area.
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
    // Only one more row of 14 pixels is asked for, so the test does not depend on the exact height
    // the font gives four lines.
    EXPECT_GE(four.getRect().getHeight(), one.getRect().getHeight() + 14);
    String endless;
    for (int i = 0; i < 200; ++i)
        endless += "word ";
    VAMarkupTextObject full(Props().v, viewer, 1, endless, 100, {}, 0);
    // Both corners belong to the box: a height of nh rows spans nh + 1 pixels.
    EXPECT_LE(full.getRect().getHeight(), viewer.getHeight() - 10 + 1);
    // The area is 409 high, so the box may have at most 400 rows and must have more than 371. The
    // lower limit shows that the box grew until less than about two more lines would fit.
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
    // The undo gets the id of the image, not the image, and shares the object with this test. That
    // is why the number given when it is added again can be read from `object` below.
    UndoDeleteMarkupObject(id, object).undo();
    EXPECT_NE(object->getId(), first);
    uint32_t position = 0;
    CountPtr<VAMarkupObject> back;
    ASSERT_TRUE(VideoArchiveImageStore::nextMarkup(image, position, back));
    EXPECT_EQ(back->getId(), object->getId());
    // A single markup is found: the removed record is gone and the undo has added the object once.
    EXPECT_FALSE(VideoArchiveImageStore::nextMarkup(image, position, back));
}

namespace {

// An image file of an id item and one markup item holding the record.
std::vector<uint8_t> fileWith(int32_t type, const std::vector<uint8_t>& record)
{
    // The record's type is also the type of the item that holds it, so one number serves for both.
    VqfImage image;
    image.mItems.append(VqfImage::makeValue(VqfImage::kImageId, 12));
    image.mItems.append(VqfImage::makeBlock(type, record.data(), uint32_t(record.size())));
    Array<uint8_t> bytes;
    // EXPECT_TRUE and not ASSERT_TRUE, because an ASSERT macro returns without a value and cannot
    // be used in a function that returns one.
    EXPECT_TRUE(image.toBytes(bytes));
    return std::vector<uint8_t>(bytes.firstPos(), bytes.firstPos() + bytes.count());
}

// A null pointer means the file passes the check; otherwise the text names the fault.
const char* fileFault(const std::vector<uint8_t>& bytes)
{
    return VqfImage::fault(bytes.data(), uint32_t(bytes.size()));
}

}  // namespace

TEST_F(MarkupTest, aWidthOfAnEarlierBuildLoadsHeldToTwoAndARecordNoBuildWroteFailsTheFileCheck)
{
    // Earlier builds took the line width unbounded from the settings: any width is held to 0-2.
    // Corners the wrong way round or an area under 64 pixels no build wrote.
    struct Case {
        const char* what;
        int32_t type;
        std::vector<uint8_t> record;
        bool makes;
        int32_t width;  // of the object made
    };
    // Both corners count, so 0 to 62 is 63 pixels, one too few, and 0 to 63 is exactly the 64 that
    // are allowed.
    const ScrRect narrow(0, 0, 62, 99);
    const ScrRect smallest(0, 0, 63, 63);
    const ScrRect box(20, 20, 80, 40);
    // The cases sit on either side of each limit. Equal corners, a single point, are accepted,
    // while a right corner one pixel left of the other is refused. The two widths at the ends of
    // the 32-bit range would overflow if they were used in arithmetic before being held.
    const Case cases[] = {
        {"thick", 4, RecordWriter().base(2).corners({10, 10}, {20, 20}).bytes(), true, 2},
        {"width 3", 4, RecordWriter().base(3).corners({10, 10}, {20, 20}).bytes(), true, 2},
        {"width -1", 4, RecordWriter().base(-1).corners({10, 10}, {20, 20}).bytes(), true, 0},
        {"width 2^31 - 1", 4, RecordWriter().base(0x7FFFFFFF).corners({10, 10}, {20, 20}).bytes(), true, 2},
        {"width -2^31", 4, RecordWriter().base(std::numeric_limits<int32_t>::min()).corners({10, 10}, {20, 20}).bytes(),
         true, 0},
        {"text width 3", 5, RecordWriter().base(3, kArea, 1).textBox(box, "A").bytes(), true, 2},
        {"text width 2^31 - 1", 5, RecordWriter().base(0x7FFFFFFF, kArea, 1).textBox(box, "A").bytes(), true, 2},
        {"text width 1", 5, RecordWriter().base(1, kArea, 1).textBox(box, "A").bytes(), true, 1},
        {"a point", 4, RecordWriter().base().corners({10, 10}, {10, 10}).bytes(), true, 0},
        {"max left of min", 4, RecordWriter().base().corners({20, 10}, {19, 20}).bytes(), false, 0},
        {"max above min", 4, RecordWriter().base(9).corners({10, 20}, {20, 19}).bytes(), false, 0},
        {"area 63 wide", 4, RecordWriter().base(0, narrow).corners({10, 10}, {20, 20}).bytes(), false, 0},
        {"area 64 x 64", 4, RecordWriter().base(0, smallest).corners({10, 10}, {20, 20}).bytes(), true, 0},
        {"text area 63 wide", 5, RecordWriter().base(0, narrow, 1).textBox(ScrRect(2, 2, 40, 30), "A").bytes(), false,
         0},
    };
    for (const Case& c : cases) {
        const CountPtr<VAMarkupObject> made = rebuilt(c.type, c.record);
        ASSERT_EQ(made.isValid(), c.makes) << c.what;
        const char* expected = c.makes ? nullptr : VAMarkupObject::kOutOfBounds;
        // EXPECT_STREQ takes two null pointers as equal, so one comparison covers both the
        // accepted and the refused records.
        EXPECT_STREQ(VAMarkupObject::recordFault(c.type, c.record.data(), uint32_t(c.record.size())), expected)
            << c.what;
        // The same record inside a whole file must get the same verdict, for the fault of an item
        // has to reach the check of the file.
        EXPECT_STREQ(fileFault(fileWith(c.type, c.record)), expected) << c.what;
        if (!made.isValid())
            continue;
        int32_t props[7];
        made->getProperties(props);
        EXPECT_EQ(props[0], c.width) << c.what;
        // Saving writes the width held.
        const CountPtr<VAMarkupObject> again = rebuilt(c.type, recordOf(*made));
        ASSERT_TRUE(again.isValid()) << c.what;
        again->getProperties(props);
        EXPECT_EQ(props[0], c.width) << c.what;
    }
}

TEST_F(MarkupTest, theFuzzedFileOfLineWidth2Pow31Minus1LoadsWithWidthTwoAndDrawsInsideThePicture)
{
    // A drawing item of a rectangle whose record stops after "mIsTextBox" (the members not read
    // keep the record constructor's values), line width 2^31 - 1: its pen width overflowed when
    // drawn. Its only fault is the width.
    const char* hex =
        "01000000040000000c00000004000000ab000000f1ff01040000006d004900640000000400000000000000f2fff1ff010c000000"
        "6d00500072006f00700065007200740069006500730000001c000000ffffff7f01000000010000000000000001000000000000"
        "0000000000f2fff1ff010c0000006d00570069006e0064006f00770052006500630074000000080000000a0028007002bd01f2"
        "fff1ff010b0000006d0049007300540065007800740042006f00780000000100000000f2ff";
    std::vector<uint8_t> file;
    // Two digits make one byte. Testing both characters keeps the loop from reading past the end
    // if the number of digits were odd, and the size check below catches a digit lost from the
    // literal.
    for (const char* p = hex; p[0] != 0 && p[1] != 0; p += 2)
        file.push_back(uint8_t(std::stoi(std::string(p, 2), nullptr, 16)));
    ASSERT_EQ(file.size(), 191u);
    EXPECT_EQ(fileFault(file), nullptr);
    CountPtr<VqfImage> image;
    ASSERT_TRUE(VqfImage::fromBytes(file.data(), uint32_t(file.size()), image));
    uint32_t position = 0;
    CountPtr<VAMarkupObject> object;
    ASSERT_TRUE(VideoArchiveImageStore::nextMarkup(image, position, object));
    EXPECT_FALSE(object->isTextBox());
    int32_t props[7];
    object->getProperties(props);
    EXPECT_EQ(props[0], 2);
    EXPECT_EQ(props[2], 1);
    EXPECT_EQ(object->getWindowRect(), ScrRect(10, 40, 624, 445));
    // The record stops before the sizes, so 1 is the record constructor's value.
    EXPECT_EQ(asDrawing(object).getXSize(), 1.0);
    // Drawn as the JPEG export and the printing draw it, and into a preview.
    for (const ScrRect& area :
         {ScrRect(0, 0, 640, 408, ScrRect::kOriginSize), ScrRect(100, 120, 495, 316, ScrRect::kOriginSize)}) {
        // Without this the ink of the first area would be counted with the second.
        clearVirtual(0xFFFF);
        object->draw(area.getLeft(), area.getTop(), area.getWidth(), area.getHeight(), true);
        // Ink on the whole screen equals ink inside the area only if nothing was drawn outside it.
        EXPECT_EQ(inkIn(0, 0, kScreenWidth - 1, kScreenHeight - 1),
                  inkIn(area.getLeft(), area.getTop(), area.getRight(), area.getBottom()))
            << area.getWidth();
    }
    EXPECT_TRUE(rebuilt(4, recordOf(*object)).isValid());

    // Widths handed in are held to 0-2: drawn at scale 1 a width beyond two is the thick pen.
    VAMarkupDrawObject line(Props().set(0, 0x7FFFFFFF).set(1, 1).set(2, 3).v, kArea, shapeOf({{20, 40}, {180, 40}}));
    line.getProperties(props);
    EXPECT_EQ(props[0], 2);
    clearVirtual(0xFFFF);
    line.draw(0, 0, 200, 100, true);
    // Five pixels is the thick pen at scale 1; a width of 2^31 - 1 has no further effect.
    EXPECT_EQ(inkIn(100, 30, 100, 50), 5);
    // setProperties holds the width just as the constructor does, here from below: -9 becomes 0.
    line.setProperties(Props().set(0, -9).v);
    line.getProperties(props);
    EXPECT_EQ(props[0], 0);
    EXPECT_TRUE(rebuilt(4, recordOf(line)).isValid());
}

TEST_F(MarkupTest, anImageFileAnEarlierBuildStretchedAMarkupInIsListedAndShowsTheMarkupBounded)
{
    // A 4 x 2 rectangle an earlier build's resize stretched to (300, 300), stored as size 199
    // with a width of 7 from the settings, in a whole image file on the drive.
    const ScrRect viewer(5, 5, 644, 413);
    RecordWriter stretched;
    stretched.base(7, viewer).point("mOffset", 0, 0).size(199.0, 199.0);
    stretched.point("shapeMin", 200, 200).point("shapeMax", 204, 202).point("shapeStart", 200, 200);
    stretched.point("shapeEnd", 204, 202);
    const uint32_t none = 0;
    // The shape needs no points of its own: a rectangle is drawn from its corners.
    stretched.file.write("nShapePts", &none, 4);
    VqfImage image;
    image.mItems.append(VqfImage::makeValue(VqfImage::kImageId, 1));
    std::vector<uint8_t> picture(VqfImage::kPictureBytes, 0);
    image.mItems.append(VqfImage::makeBlock(VqfImage::kPicture, picture.data(), uint32_t(picture.size())));
    // The first 8 bytes are skipped below, because makeBlock writes a header of its own.
    const std::vector<uint8_t> time = timeAndMore();  // the item's header, then its 36 bytes
    image.mItems.append(VqfImage::makeBlock(VqfImage::kArchiveTime, time.data() + 8, VqfImage::kTimeBytes));
    const std::vector<uint8_t> record = stretched.bytes();
    image.mItems.append(VqfImage::makeBlock(VqfImage::kDrawingMarkup, record.data(), uint32_t(record.size())));
    Array<uint8_t> bytes;
    ASSERT_TRUE(image.toBytes(bytes));
    writeBytes("1.vqf", std::vector<uint8_t>(bytes.firstPos(), bytes.firstPos() + bytes.count()));

    // The file has to be on the drive before this call, which builds the list from what it finds
    // there. The empty message list then shows that the odd size and width were not reported as
    // faults.
    gVideoArchive.selectUsbDrive();
    ASSERT_EQ(gVideoArchiveImageList.count(), 1);
    EXPECT_TRUE(messages().empty());
    CountPtr<VqfImage> listed;
    ASSERT_TRUE(gVideoArchiveImageStore.findImageById(1, listed));
    uint32_t position = 0;
    CountPtr<VAMarkupObject> object;
    ASSERT_TRUE(VideoArchiveImageStore::nextMarkup(listed, position, object));
    EXPECT_EQ(asDrawing(object).getXSize(), 64.0);
    EXPECT_EQ(asDrawing(object).getYSize(), 64.0);
    int32_t props[7];
    object->getProperties(props);
    EXPECT_EQ(props[0], 2);

    // Drawn at scale 1 about its centre (202, 201): 64 times its half size each way, clipped.
    clearVirtual(0xFFFF);
    object->draw(viewer.getLeft(), viewer.getTop(), viewer.getWidth(), viewer.getHeight(), true);
    const int ink = inkIn(0, 0, kScreenWidth - 1, kScreenHeight - 1);
    EXPECT_GT(ink, 0);
    EXPECT_EQ(inkIn(viewer.getLeft(), viewer.getTop(), viewer.getRight(), viewer.getBottom()), ink);
    // Half the width is 2, times 64 makes 128, so the left side stands at 202 - 128 = 74 in the
    // area and 79 on the screen. Three pixels either way leave room for the thick pen.
    EXPECT_GT(inkIn(5 + 202 - 128 - 3, 5 + 201 - 2, 5 + 202 - 128 + 3, 5 + 201 + 2), 0);  // its left side
    // These rows run through the middle, up to 100 pixels from the centre on each side. The sides
    // are 128 away and the top and bottom 64, so a hollow rectangle leaves them white.
    EXPECT_EQ(inkIn(5 + 202 - 100, 5 + 201 - 2, 5 + 202 + 100, 5 + 201 + 2), 0);          // hollow
    // The selected drive is global state too, and later tests expect the internal one.
    gVideoArchive.selectInternalDrive();
}

TEST_F(MarkupTest, aResizeDragHoldsTheSizeBoundsSoTheStretchedMarkupLoadsBackWhole)
{
    gVideoArchive.setMode(4);
    struct Case {
        const char* what;
        ScrPoint min;
        ScrPoint max;
        ScrPoint touch;
        double xSize;
        double ySize;
    };
    // A 4 x 2 rectangle stretched far, a resize onto the centre, a wide shape touched beside it.
    for (const Case& c : {Case{"stretched", {100, 100}, {104, 102}, {300, 300}, 64.0, 64.0},
                          Case{"onto the centre", {100, 100}, {104, 102}, {102, 101}, 0.0, 0.0},
                          Case{"beside the centre", {0, 0}, {32000, 2}, {16001, 2}, 1.0 / 64, 1.0},
                          Case{"within", {100, 100}, {120, 110}, {130, 115}, 2.0, 2.0}}) {
        VAMarkupDrawObject box(Props().set(2, 1).v, kArea, shapeOf({c.min, c.max}));
        box.drag(c.touch, 0, 0);
        EXPECT_EQ(box.getXSize(), c.xSize) << c.what;
        EXPECT_EQ(box.getYSize(), c.ySize) << c.what;
        // The drag and the loading have to keep the same bounds. If the drag let more through, the
        // markup would come back from the file with another size than the one last seen.
        const CountPtr<VAMarkupObject> back = rebuilt(4, recordOf(box));
        ASSERT_TRUE(back.isValid()) << c.what;
        EXPECT_EQ(asDrawing(back).getXSize(), c.xSize) << c.what;
    }
    // A line of the smallest size: the moved end stops at the edge of the record's coordinates.
    RecordWriter small;
    small.base(0, kArea, 0, 3).point("mOffset", 0, 0).size(1.0 / 64, 1.0 / 64);
    small.point("shapeMin", 100, 100).point("shapeMax", 200, 100).point("shapeStart", 100, 100);
    small.point("shapeEnd", 200, 100);
    const CountPtr<VAMarkupObject> line = rebuilt(4, small.bytes());
    ASSERT_TRUE(line.isValid());
    // The end is stored before scaling, so the distance from the centre is divided by 1/64: (30000
    // - 150) x 64 = 1910400, far beyond 16 bits. It stops at 32767, where a plain conversion would
    // wrap round.
    line->drag(ScrPoint(30000, 100), 0, 0);
    EXPECT_EQ(asDrawing(line).getShape().shapeEnd, ScrPoint(32767, 100));
    EXPECT_TRUE(rebuilt(4, recordOf(*line)).isValid());
}

TEST_F(MarkupTest, markupsAreDrawnInsideThePicturesAreaAndThePreviewsRectangle)
{
    // Made in the viewer's area, each reaching its edge or beyond: thick pens, arrow heads, rings
    // and text spread past the points they are drawn from.
    const ScrRect viewer(5, 5, 644, 413);
    struct Case {
        const char* what;
        int32_t type;
        std::vector<uint8_t> record;
    };
    // The object goes through its record, so what is drawn below is what loading a file would
    // give. For a line, min is the start and max the end, and they need not be in order of size.
    const auto drawing = [&](int32_t kind, int32_t marks, ScrPoint min, ScrPoint max) {
        VAMarkupDrawObject object(Props().set(0, 2).set(1, marks).set(2, kind).v, viewer, shapeOf({min, max}));
        return recordOf(object);
    };
    // Each case strains a different edge. The arrow out of the area has its head at the far,
    // clipped end, the one with mark 2 has it at the start inside. The circle has its centre at y
    // 400 and a radius of 40, so it would reach 440 in a picture that ends at 407.
    const Case cases[] = {
        {"thick frame at the corner", 4, drawing(1, 1, {600, 380}, {660, 420})},
        {"arrow out of the area", 4, drawing(3, 0, {320, 200}, {700, 500})},
        {"arrow back into it", 4, drawing(3, 2, {320, 200}, {700, 500})},
        {"thick circle on the bottom edge", 4, drawing(2, 1, {300, 360}, {380, 440})},
        {"stroke along the top", 4, drawing(4, 1, {100, 0}, {300, 0})},
        {"text past the right", 5,
         RecordWriter().base(2, viewer, 1).textBox(ScrRect(560, 100, 700, 160), "Bore 1 X 12.000").bytes()},
    };
    const ScrRect picture(0, 0, 640, 408, ScrRect::kOriginSize);
    // The preview has free screen on all four sides, so ink spilling any way is seen. The picture
    // starts at 0, 0, where only the right and the bottom can show it.
    const ScrRect preview(100, 120, 495, 316, ScrRect::kOriginSize);
    for (const Case& c : cases) {
        const CountPtr<VAMarkupObject> object = rebuilt(c.type, c.record);
        ASSERT_TRUE(object.isValid()) << c.what;
        for (const ScrRect& area : {picture, preview}) {
            clearVirtual(0xFFFF);
            object->draw(area.getLeft(), area.getTop(), area.getWidth(), area.getHeight(), true);
            const int inside = inkIn(area.getLeft(), area.getTop(), area.getRight(), area.getBottom());
            // Without this an object that draws nothing would pass the comparison below.
            EXPECT_GT(inside, 0) << c.what;
            EXPECT_EQ(inkIn(0, 0, kScreenWidth - 1, kScreenHeight - 1), inside)
                << c.what << " into " << area.getWidth();
        }
    }
    // A negative radius draws nothing.
    clearVirtual(0xFFFF);
    ScrContext dc;
    dc.setVirtualLayer(true);
    // The centre lies well inside the picture, so it is the radius and not the clipping that keeps
    // the layer white.
    gMarkupPainter.drawCircle(dc, ScrPoint(320, 380), -48, picture, 0, 2, false);
    EXPECT_EQ(inkIn(0, 0, kScreenWidth - 1, kScreenHeight - 1), 0);
}
