/*
 * Checks that a video image takes its pixel size, skew and capture time from the camera and the
 * clock when it is built, and keeps them through cloning, saving and loading. The fixture puts a
 * fixed local time behind the clock and holds a fake camera, so a test must set both before it
 * constructs the image they should affect. Records go through token files, either saved by an
 * image or written key by key to leave one out or spoil it. The remaining tests cover the mapping
 * from world points to pixels and the displayed values in other reference frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>

#include "GeometryFixture.h"
#include "geometry/core/MathVideoImage.h"
#include "storage/File.h"
#include "storage/TokenFile.h"
#include "string/String.h"
#include "support/TestSupport.h"

namespace {

// 5 March 2009, 14:07:09, a Thursday.
void marchFifth(std::tm& out)
{
    // Clearing the whole struct first gives fields not set below a known value. Months and days of
    // the year count from zero: March is 2, and 5 March 2009 is 31 + 28 + 4 = 63.
    out = std::tm{};
    out.tm_sec = 9;
    out.tm_min = 7;
    out.tm_hour = 14;
    out.tm_mday = 5;
    out.tm_mon = 2;
    out.tm_year = 109;
    out.tm_wday = 4;
    out.tm_yday = 63;
    out.tm_isdst = 0;
}

// Leaves its argument untouched, as a clock that fails would, so the time an image ends up with is
// whatever the caller had put there before the call.
void clockWithoutAnswer(std::tm&) {}

// Copies the text out into a std::string, so that a failed EXPECT_EQ compares and prints
// characters rather than String objects.
std::string stampText(const String& s)
{
    char buffer[64];
    s.getChars(buffer, sizeof buffer);
    return buffer;
}

class MathVideoImageTest : public GeometryFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the fixed clock is in place only
        // while the base environment exists.
        GeometryFixture::SetUp();
        setLocalTimeReader(marchFifth);
    }
    void TearDown() override
    {
        // The reader is set through a free function and not on the fixture object, so it would
        // carry over into the next test if it were not taken out here.
        setLocalTimeReader(nullptr);
        GeometryFixture::TearDown();
    }
    void setMagnification(double x, double y)
    {
        // Affects only images built afterwards. Setting the camera present is part of it: an image
        // built before this call reports pixel sizes of 0.
        mCamera.mag.mPixelSizeX = x;
        mCamera.mag.mPixelSizeY = y;
        mCamera.present = true;
    }
    FakeCamera mCamera;
};

// What a record written by hand holds; each member switches one key off or spoils it.
struct Record {
    // Cases fill these members by position, so their order matters: {true, true, 35} keeps both
    // keys and cuts the time stamp to 35 bytes.
    bool pos = true;
    bool xPixelSize = true;
    uint32_t dateBytes = CaptureTime::kBytes;
    double yPixelSize = 0.02;
};

// Returns false if the file can't be opened or a write fails. Once ok is false the && chains skip
// the remaining writes, but the file is still closed.
bool writeRecord(const char* name, const Record& r)
{
    TokenFile out;
    if (!out.open(name, "wb", File::kUsb))
        return false;
    bool ok;
    {
        // The scope has a block of its own so that it ends before out.close(); its destructor must
        // not run on a closed file.
        TokenScope scope(out, "MathVideoImage");
        ok = scope.entered();
        if (r.pos)
            ok = ok && out.writePosVec("Pos", PosVec(4, 5, 6));
        ok = ok && out.writeInt("X Image Size", 640.0) && out.writeInt("Y Image Size", 408.0);
        if (r.xPixelSize)
            ok = ok && out.writeInt("X Pixel Size", 0.01);
        ok = ok && out.writeInt("Y Pixel Size", r.yPixelSize) && out.writeInt("Camera Skew", 0.25);
        std::tm t;
        marchFifth(t);
        // dateBytes is used as the length to write from this buffer, so a case may ask for at most
        // 40 bytes. A value of 0 leaves the key out altogether.
        uint8_t bytes[40] = {};
        CaptureTime::fromTm(t).toBytes(bytes);
        if (r.dateBytes > 0)
            ok = ok && out.write("dateTime", bytes, r.dateBytes);
        MathFeat base;
        base.setType(14);  // the base part of an image's record names its kind
        ok = ok && base.save(out);
    }
    out.close();
    return ok;
}

}  // namespace

TEST_F(MathVideoImageTest, newImageTakesTheUnitsMagnificationSkewAndTime)
{
    // Built before any magnification is set: the size in pixels has its default of 638 by 407, but
    // with pixel sizes of 0 the displayed extent is 0 too.
    MathVideoImage plain;
    EXPECT_EQ(plain.getType(), 14);
    EXPECT_TRUE(plain.traits().isPositional());
    double x, y;
    plain.getImageSize(x, y);
    EXPECT_EQ(x, 638.0);
    EXPECT_EQ(y, 407.0);
    plain.getPixelSize(x, y);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
    EXPECT_EQ(plain.GetDisplayedL(), 0.0);
    EXPECT_EQ(plain.GetDisplayedW(), 0.0);
    EXPECT_EQ(plain.getCameraSkew(), 0.0);

    setMagnification(0.01, 0.02);
    mCamera.cameraSkew = 0.125;
    MathVideoImage image;
    // Width comes from the X values and length from the Y values: 638 * 0.01 = 6.38 and 407 * 0.02
    // = 8.14.
    EXPECT_DOUBLE_EQ(image.GetDisplayedW(), 6.38);
    EXPECT_DOUBLE_EQ(image.GetDisplayedL(), 8.14);
    EXPECT_EQ(image.getCameraSkew(), 0.125);
    String date, time;
    image.getDateText(date);
    image.getTimeText(time);
    EXPECT_EQ(stampText(date), "03/05/09");
    EXPECT_EQ(stampText(time), "14:07:09");
    // The order of day and month is chosen when the text is asked for, so the same image shows its
    // date the other way round without being changed.
    gDisplaySettings->setEuroDate(true);
    image.getDateText(date);
    EXPECT_EQ(stampText(date), "05/03/09");

    // A clone keeps what the image was taken with.
    setMagnification(0.5, 0.5);
    mCamera.cameraSkew = 1.0;
    // Camera and clock now both differ from what the image was taken with, so a clone that read
    // them again would show 0.5, 1.0 and a zero time.
    setLocalTimeReader(clockWithoutAnswer);
    CountPtr<MathFeat> clone;
    image.clone(clone);
    auto* copy = dynamic_cast<MathVideoImage*>(&*clone);
    ASSERT_NE(copy, nullptr);
    copy->getPixelSize(x, y);
    EXPECT_EQ(x, 0.01);
    EXPECT_EQ(y, 0.02);
    EXPECT_EQ(copy->getCameraSkew(), 0.125);
    CaptureTime original, copied;
    image.getDateTime(original);
    copy->getDateTime(copied);
    EXPECT_TRUE(copied == original);
    // Equality alone would also hold for two empty times; the year 109 shows that the real one was
    // carried over.
    EXPECT_EQ(copied.yearsSince1900, 109);
}

TEST_F(MathVideoImageTest, withoutALocalTimeTheCaptureTimeIsZero)
{
    // A capture first leaves a real time on the stack where the next one builds its record.
    MathVideoImage first;
    setLocalTimeReader(clockWithoutAnswer);
    MathVideoImage image;
    CaptureTime t;
    image.getDateTime(t);
    // Compared both as a value and byte by byte, because the bytes are what goes into a record.
    EXPECT_TRUE(t == CaptureTime());
    uint8_t bytes[CaptureTime::kBytes];
    t.toBytes(bytes);
    for (uint8_t b : bytes)
        EXPECT_EQ(b, 0);
}

TEST_F(MathVideoImageTest, dateTextShowsTheYearOfTheCenturyInTwoDigits)
{
    struct Case {
        const char* name;
        int32_t yearsSince1900;
        const char* date;
    };
    // The text shows the year modulo 100, brought into 0 to 99 for years before 0 as well:
    // -2147483648 + 1900 = -2147481748, whose remainder -48 becomes 52. The lowest value is
    // written as a subtraction because 2147483648 does not fit an int.
    const Case cases[] = {
        {"2009", 109, "03/05/09"}, {"2000", 100, "03/05/00"}, {"1999", 99, "03/05/99"},
        {"2105", 205, "03/05/05"}, {"1850", -50, "03/05/50"}, {"far past", -2147483647 - 1, "03/05/52"},
    };
    const char* name = "image_date.tok";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::tm t;
        marchFifth(t);
        CaptureTime capture = CaptureTime::fromTm(t);
        capture.yearsSince1900 = c.yearsSince1900;
        MathVideoImage image;
        {
            TokenFile out;
            ASSERT_TRUE(out.open(name, "wb", File::kUsb));
            ASSERT_TRUE(image.save(out));
            out.close();
        }
        // The year goes in through a record, as an archived one does.
        uint8_t bytes[CaptureTime::kBytes];
        capture.toBytes(bytes);
        {
            TokenFile out;
            ASSERT_TRUE(out.open(name, "wb", File::kUsb));
            {
                // Holds just the position, the time and the base part. The keys left out take
                // defaults at load, and the scope must close before the file does.
                TokenScope scope(out, "MathVideoImage");
                out.writePosVec("Pos", PosVec());
                out.write("dateTime", bytes, CaptureTime::kBytes);
                MathFeat base;
                base.setType(14);
                base.save(out);
            }
            out.close();
        }
        TokenFile in;
        ASSERT_TRUE(in.open(name, "rb", File::kUsb));
        ASSERT_TRUE(image.load(in));
        in.close();
        String date;
        image.getDateText(date);
        EXPECT_EQ(stampText(date), c.date);
    }
}

TEST_F(MathVideoImageTest, recordNeedsPositionAndTimeAndTakesDefaultsForTheRest)
{
    struct Case {
        const char* name;
        Record record;
        bool loads;
        double xPixelSize;
        // Text that must appear in the log, or null when the load should pass without a warning.
        const char* logged;
    };
    const Case cases[] = {
        {"complete", {}, true, 0.01, nullptr},
        {"without X Pixel Size", {true, false}, true, 0.0, "**** WARNING **** token find=X Pixel Size"},
        {"without dateTime", {true, true, 0}, false, 0.0, "**** ERROR **** token find=dateTime"},
        {"dateTime of 35 bytes", {true, true, 35}, false, 0.0, "**** ERROR **** token size=dateTime"},
        {"without Pos", {false}, false, 0.0, "**** ERROR **** token find=Pos"},
        {"pixel size not a number", {true, true, 36, std::nan("")}, false, 0.0, "not a number"},
    };
    const char* name = "image_record.tok";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeRecord(name, c.record));
        MathVideoImage image;
        // Capturing starts after the record is written, so only messages from opening and loading
        // the file are looked at.
        LogCapture log;
        TokenFile in;
        ASSERT_TRUE(in.open(name, "rb", File::kUsb));
        EXPECT_EQ(image.load(in), c.loads);
        in.close();
        if (c.logged != nullptr) {
            EXPECT_TRUE(log.contains(c.logged));
        }
        // A refused record promises nothing about the image's contents, so the value checks are
        // only for those that load.
        if (!c.loads)
            continue;
        int warnings = 0;
        // Each comparison adds 0 or 1. A complete record must give no warning, and one missing
        // optional key exactly one.
        for (const std::string& line : log.lines())
            warnings += line.find("**** WARNING ****") != std::string::npos;
        EXPECT_EQ(warnings, c.logged != nullptr ? 1 : 0);
        expectNear(image.getPos(), PosVec(4, 5, 6), 0.0);
        double x, y;
        image.getImageSize(x, y);
        EXPECT_EQ(x, 640.0);
        EXPECT_EQ(y, 408.0);
        image.getPixelSize(x, y);
        EXPECT_EQ(x, c.xPixelSize);
        EXPECT_EQ(y, 0.02);
        EXPECT_EQ(image.getCameraSkew(), 0.25);
        String time;
        image.getTimeText(time);
        EXPECT_EQ(stampText(time), "14:07:09");
    }

    // What an image saves, it loads.
    setMagnification(0.003, 0.004);
    MathVideoImage image;
    image.setPos(PosVec(1, 2, 3));
    image.setImageSize(320, 240);
    {
        TokenFile out;
        ASSERT_TRUE(out.open(name, "wb", File::kUsb));
        ASSERT_TRUE(image.save(out));
        out.close();
    }
    // The second image starts with a zero time, so the times can only agree at the end if load
    // brought the saved one in.
    setLocalTimeReader(clockWithoutAnswer);
    MathVideoImage back;
    TokenFile in;
    ASSERT_TRUE(in.open(name, "rb", File::kUsb));
    ASSERT_TRUE(back.load(in));
    in.close();
    expectNear(back.getPos(), PosVec(1, 2, 3), 0.0);
    EXPECT_DOUBLE_EQ(back.GetDisplayedW(), 320 * 0.003);
    EXPECT_DOUBLE_EQ(back.GetDisplayedL(), 240 * 0.004);
    CaptureTime a, b;
    image.getDateTime(a);
    back.getDateTime(b);
    EXPECT_TRUE(a == b);
}

TEST_F(MathVideoImageTest, worldPointsMapOntoTheImagesPixels)
{
    struct Case {
        const char* name;
        double skew;
        double pixelSize;
        double ox, oy;
        PosVec world;
        bool maps;
        Vec3 pixel;
    };
    // The offset from the image position (10, 20) is divided by the pixel size, turned by the skew
    // and shifted by the camera offset. For X = 11 that is 1 / 0.01 = 100 pixels; a skew of a
    // right angle turns it onto Y. With offsets 5 and 7 the X one is subtracted and the Y one
    // added: 100 - 5 = 95 and 0 + 7 = 7.
    const Case cases[] = {
        {"one mm along X", 0.0, 0.01, 0, 0, PosVec(11, 20, 0), true, Vec3(100, 0, 0)},
        {"skewed a right angle", std::numbers::pi / 2, 0.01, 0, 0, PosVec(11, 20, 0), true, Vec3(0, 100, 0)},
        {"depth is not used", 0.0, 0.01, 0, 0, PosVec(10, 19, 55), true, Vec3(0, -100, 0)},
        {"moved origin", 0.0, 0.01, 5, 7, PosVec(11, 20, 0), true, Vec3(95, 7, 0)},
        {"pixel size 0", 0.0, 0.0, 0, 0, PosVec(11, 20, 0), false, Vec3(-1, -1, -1)},
        {"pixel size not a number", 0.0, std::numeric_limits<double>::quiet_NaN(), 0, 0, PosVec(11, 20, 0), false,
         Vec3(-1, -1, -1)},
        {"pixel size below any lens", 0.0, 1e-300, 0, 0, PosVec(11, 20, 0), false, Vec3(-1, -1, -1)},
    };
    mCamera.present = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The skew has to be in the camera before the image is built, since the constructor takes
        // it.
        mCamera.cameraSkew = c.skew;
        mCamera.offsetX = c.ox;
        mCamera.offsetY = c.oy;
        MathVideoImage image;
        image.setPos(PosVec(10, 20, 0));
        image.setPixelSize(c.pixelSize, c.pixelSize);
        // The start value is a marker: when the mapping is refused, the output must come back
        // unchanged as (-1, -1, -1).
        Vec3 out(-1, -1, -1);
        EXPECT_EQ(image.worldToImagePixel(c.world, out), c.maps);
        expectNear(out, c.pixel, 1e-9);
    }
}

TEST_F(MathVideoImageTest, displayedPositionFollowsTheFrameButTheExtentDoesNot)
{
    setMagnification(0.01, 0.02);
    MathVideoImage image;
    image.setPos(PosVec(3, 4, 0));
    EXPECT_DOUBLE_EQ(image.GetDisplayedX(), 3.0);
    EXPECT_DOUBLE_EQ(image.GetDisplayedY(), 4.0);
    EXPECT_DOUBLE_EQ(image.GetDisplayedR(), 5.0);
    EXPECT_DOUBLE_EQ(image.GetDisplayedA(), std::atan2(4.0, 3.0));
    EXPECT_DOUBLE_EQ(image.GetDisplayedH(), 0.0);
    EXPECT_DOUBLE_EQ(image.GetDisplayedAxisAngle(), std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(image.GetDisplayedAzimuth(), std::atan2(4.0, 3.0));

    // Tilted frame: the position moves, the plane stays.
    CountPtr<RefFrame> tilted = tiltedFrame(0.0, 0.3, PosVec(1, 0, 0));
    CountPtr<MathFeat> clone;
    ASSERT_TRUE(image.cloneInFrame(clone, tilted));
    EXPECT_EQ(clone->getProjectionCode(), Projection::kXY);
    EXPECT_TRUE(clone->getRefFrame() == tilted);
    PosVec centre;
    clone->getCenter(centre);
    // Moving to the origin (1, 0, 0) turns (3, 4, 0) into (2, 4, 0). The tilt then changes the
    // components but not the length, which stays the square root of 4 + 16.
    EXPECT_NEAR(centre.length(), std::sqrt(4.0 + 16.0), 1e-12);

    // With 77 as the current frame no position can be converted, so lengths show 1000000 and
    // angles kNoAngle. Width and length need no frame and keep their values.
    gCurrentRefFrame = 77;
    EXPECT_EQ(image.GetDisplayedX(), 1000000.0);
    EXPECT_EQ(image.GetDisplayedR(), 1000000.0);
    EXPECT_EQ(image.GetDisplayedH(), 1000000.0);
    EXPECT_EQ(image.GetDisplayedA(), MathFeat::kNoAngle);
    EXPECT_EQ(image.GetDisplayedAxisAngle(), MathFeat::kNoAngle);
    EXPECT_EQ(image.GetDisplayedAzimuth(), MathFeat::kNoAngle);
    EXPECT_DOUBLE_EQ(image.GetDisplayedW(), 6.38);
    EXPECT_DOUBLE_EQ(image.GetDisplayedL(), 8.14);
    EXPECT_FALSE(image.cloneInCurrentFrame(clone));
}
