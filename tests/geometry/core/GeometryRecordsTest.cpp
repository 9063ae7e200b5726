/*
 * Saves geometry records to a token file and loads them again, for probed point lists, feature
 * results and the program's reference frames. Lists and results go through roundTrip and a real
 * file, while some frame tests use frameBytes and loadFrameBytes to compare or reload raw bytes.
 * The frame tests share the global maps gRefFrames, gPalletRefFrames and gProgramRefFrames and the
 * id in gCurrentRefFrame. Saving takes its frames from these globals and loading fills them again,
 * so a test has to arrange them before it saves.
 */
#include <cmath>
#include <string>

#include "GeometryFixture.h"
#include "geometry/core/MathFeat.h"
#include "storage/File.h"
#include "storage/TokenFile.h"
#include "support/TestSupport.h"

namespace {

class GeometryRecordsTest : public GeometryFixture {
protected:
    // Writes with the function, then reads the stream back with the other.
    template <class Write, class Read>
    bool roundTrip(Write write, Read read)
    {
        // One fixed name serves both halves, so the reader opens what the writer has just left. A
        // failed open, write or read gives the same false, so a test that expects false cannot
        // tell which step refused.
        const char* name = "geometry_records.tok";
        {
            TokenFile out;
            if (!out.open(name, "wb", File::kUsb))
                return false;
            // The result is held back so that the file is closed on the failing path too, before
            // the early return.
            bool ok = write(out);
            out.close();
            if (!ok)
                return false;
        }
        TokenFile in;
        if (!in.open(name, "rb", File::kUsb))
            return false;
        bool ok = read(in);
        in.close();
        return ok;
    }
};

TEST_F(GeometryRecordsTest, pointListKeepsBothSequencesWithZeroRadii)
{
    // Points 0 and 1 go to the measured sequence and 2 to 4 to the saved one, hence counts 2 and
    // 3. The tip radius of 0.5 does not survive the record, so the loaded list reports zero radii.
    // Position and gradient do: point 1 is (1, 2, -1) with 100 + 1 = 101.
    ProbedPointList list;
    CountPtr<ProbeTip> tip(new ProbeTip);
    tip->setMajorRadius(0.5);
    for (int i = 0; i < 5; ++i) {
        ProbedPt p(PosVec(i, 2 * i, -i), UnitVec(0, 1, 1), tip);
        p.setGrad(4, 100 + i);
        if (i < 2)
            list.addPoint(p);
        else
            list.addSavedPoint(p);
    }
    ProbedPointList back;
    ASSERT_TRUE(roundTrip([&](TokenFile& f) { return list.save(f); }, [&](TokenFile& f) { return back.load(f); }));
    EXPECT_EQ(back.count(), 2);
    EXPECT_EQ(back.savedCount(), 3);
    EXPECT_TRUE(back.allRadiiZero());
    ProbedPt p;
    ASSERT_TRUE(back.getAt(1, p));
    expectNear(p.getPosition(), PosVec(1, 2, -1), 0.0);
    EXPECT_EQ(p.getGrad(4), 101);
}

TEST_F(GeometryRecordsTest, resultRecordKeepsFramesParentsAndPoints)
{
    MathFeat result;
    result.setForm(0.0125);
    result.traits().setMaterial(2);
    result.traits().setExtremePoints(3, 4);
    CountPtr<ParentNameList> names(new ParentNameList);
    names->append(CountPtr<String>(new String("Circle 1")));
    names->append(CountPtr<String>(new String("Line 2")));
    result.setParentNames(names);
    MathFeat back;
    ASSERT_TRUE(roundTrip([&](TokenFile& f) { return result.save(f); }, [&](TokenFile& f) { return back.load(f); }));
    EXPECT_EQ(back.getForm(), 0.0125);
    EXPECT_EQ(back.traits().getMaterial(), 2);
    EXPECT_EQ(back.getProjectionCode(), Projection::kXY);
    EXPECT_EQ(back.getMeasureFrame()->getId(), 1);
    ASSERT_TRUE(back.getProbedPoints().isValid());  // saved without a list, read with an empty one
    EXPECT_EQ(back.getPointCount(), 0);
    ASSERT_TRUE(back.getParentNames().isValid());
    EXPECT_EQ(back.getParentNames()->count(), 2);
}

TEST_F(GeometryRecordsTest, resultRecordsFromOutsideAreChecked)
{
    struct Case {
        const char* name;
        int32_t projection;
        long frameId;
    };
    // Each case breaks one thing. The first pairs the usable projection 3 with frame id 9, the
    // second pairs the known frame id 1 with projection code 7.
    const Case cases[] = {{"frame absent", 3, 9}, {"projection code 7", 7, 1}};
    for (const Case& c : cases) {
        CountPtr<RefFrame> frame(new RefFrame);
        frame->setId(static_cast<int32_t>(c.frameId));
        MathFeat result;
        result.setProjection(c.projection);
        result.setRefFrame(frame);
        MathFeat back;
        EXPECT_FALSE(
            roundTrip([&](TokenFile& f) { return result.save(f); }, [&](TokenFile& f) { return back.load(f); }))
            << c.name;
    }
    // The id has to change before the result is built, because a new result takes its frames from
    // the current id. With no frame 42 it has none, and save itself must refuse it, so no reading
    // half is involved.
    gCurrentRefFrame = 42;
    MathFeat frameless;
    TokenFile out;
    ASSERT_TRUE(out.open("frameless.tok", "wb", File::kUsb));
    EXPECT_FALSE(frameless.save(out));
    out.close();
}

TEST_F(GeometryRecordsTest, programFramesSaveThePresentIdsAndLoadTheLastAsCurrent)
{
    CountPtr<RefFrame> three(tiltedFrame(0.3, 0.1, PosVec(1, 2, 3)));
    three->setId(3);
    gRefFrames.insert(3L, three);
    CountPtr<RefFrame> pallet(new RefFrame);
    gPalletRefFrames.insert(0L, pallet);
    ASSERT_TRUE(roundTrip([](TokenFile& f) { return saveReferenceFrames(f); },
                          [](TokenFile& f) {
                              // The maps are emptied between the two halves, so the counts below
                              // can only come from the load.
                              gRefFrames.removeAll();
                              gPalletRefFrames.removeAll();
                              return loadReferenceFrames(f);
                          }));
    EXPECT_EQ(gRefFrames.count(), 3u);
    EXPECT_EQ(gProgramRefFrames.count(), 3u);
    EXPECT_EQ(gPalletRefFrames.count(), 1u);
    EXPECT_EQ(gCurrentRefFrame, 3);
    CountPtr<RefFrame> loaded;
    ASSERT_TRUE(findCurrentRefFrame(loaded));
    EXPECT_TRUE(loaded->equals(*three));
}

TEST_F(GeometryRecordsTest, framesWithBadPrimeOrRepeatedIdsAreRefused)
{
    struct Case {
        const char* name;
        int32_t prime;
        int32_t secondId;
    };
    // A default frame has id 0, so a second id of 0 repeats the first frame's. The other case
    // keeps the ids distinct and spoils just the prime.
    const Case cases[] = {{"prime 3", 3, 1}, {"id twice", 2, 0}};
    for (const Case& c : cases) {
        RefFrame a, b;
        b.setId(c.secondId);
        b.setPrime(c.prime);
        bool ok = roundTrip(
            [&](TokenFile& f) {
                // The returned expression is evaluated while scope is alive, so the count and both
                // frames land inside the list. The count must match the number of frames written
                // after it.
                TokenScope scope(f, "ReferenceFrames");
                return f.writeInt("count", int32_t(2)) && a.save(f) && b.save(f);
            },
            [](TokenFile& f) { return loadReferenceFrames(f); });
        EXPECT_FALSE(ok) << c.name;
    }
}

// The frames section as bytes in memory, and read back from such bytes.
std::string frameBytes()
{
    TokenFile out;
    // An empty string stands for failure, which is why callers check for it before they load the
    // bytes.
    if (!out.open("frames", "wb", File::kProg) || !saveReferenceFrames(out))
        return {};
    out.close();
    return std::string(reinterpret_cast<const char*>(out.getData()), out.getSize());
}

bool loadFrameBytes(const std::string& bytes)
{
    TokenFile in;
    // The load runs only if the open succeeded, while the close below runs in both cases.
    bool ok = in.open("frames", "rb", File::kHeap, bytes.data(), uint32_t(bytes.size())) && loadReferenceFrames(in);
    in.close();
    return ok;
}

// Tilted frames come back bit for bit, so the first save after a load is the file it came from.
TEST_F(GeometryRecordsTest, framesReadBackAsTheyWereStored)
{
    gRefFrames.removeAll();
    // Directions whose components divided by their computed length move in the last bit.
    const double angles[][2] = {{0.08, 0.624}, {0.11, 0.351}, {0.13, 0.624}, {0.29, 0.572}, {0.34, 0.533}};
    int32_t id = 0;
    for (const auto& [turn, tilt] : angles) {
        // The primary axis is a unit vector by construction. The secondary lies in the XY plane
        // and is square to it, since the two products in x and y cancel.
        const UnitVec primary(std::cos(turn) * std::cos(tilt), std::sin(turn) * std::cos(tilt), std::sin(tilt));
        const UnitVec secondary(-std::sin(turn), std::cos(turn), 0.0);
        CountPtr<RefFrame> frame(new RefFrame);
        frame->setVectors(primary, secondary, UnitVec(primary, secondary));
        frame->setOrigin(PosVec(id, -2.5 * id, 0.125));
        frame->setId(id);
        // The key uses id before stepping it, so map key and frame id agree. The frame with id 2
        // has its origin at (2, -5, 0.125).
        gRefFrames.insert(long(id++), frame);
    }
    const std::string written = frameBytes();
    ASSERT_FALSE(written.empty());
    ASSERT_TRUE(loadFrameBytes(written));
    // Comparing whole files catches a change in the last bit of one component, which a tolerance
    // would hide.
    EXPECT_EQ(frameBytes(), written);
}

// A frame whose axes are not square to each other is a damaged file; within 1e-9 it is noise.
TEST_F(GeometryRecordsTest, framesWhoseAxesAreNotOrthonormalAreRefused)
{
    struct Case {
        double skew;
        bool loads;
    };
    // The first two axes have a dot product of nearly the skew itself: 1e-11 is under the 1e-9
    // limit and 1e-7 over it. For 0.5 it is 0.5 / sqrt(1.25), about 0.447.
    const Case cases[] = {{0.0, true}, {1e-11, true}, {1e-7, false}, {0.5, false}};
    for (const Case& c : cases) {
        gRefFrames.removeAll();
        CountPtr<RefFrame> frame(new RefFrame);
        frame->setVectors(UnitVec(0, 0, 1), UnitVec(1, 0, c.skew), UnitVec(0, 1, 0));
        gRefFrames.insert(0L, frame);
        // Saving accepts the skewed axes; the check belongs to the load. The log capture therefore
        // starts after this call.
        const std::string bytes = frameBytes();
        ASSERT_FALSE(bytes.empty());
        LogCapture log;
        EXPECT_EQ(loadFrameBytes(bytes), c.loads) << c.skew;
        EXPECT_EQ(log.contains("axes not orthonormal"), !c.loads) << c.skew;
    }
}

TEST_F(GeometryRecordsTest, programWithoutPalletFramesLoads)
{
    RefFrame a, b;
    b.setId(1);
    ASSERT_TRUE(roundTrip(
        [&](TokenFile& f) {
            // The section ends after its two frames with no pallet part, and the load must take
            // that as zero pallet frames. The last frame read, id 1, becomes the current one.
            TokenScope scope(f, "ReferenceFrames");
            return f.writeInt("count", int32_t(2)) && a.save(f) && b.save(f);
        },
        [](TokenFile& f) { return loadReferenceFrames(f); }));
    EXPECT_EQ(gPalletRefFrames.count(), 0u);
    EXPECT_EQ(gCurrentRefFrame, 1);
}

}  // namespace
