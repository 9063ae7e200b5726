/*
 * Checks the error map that corrects a position from three tables, one for each carriage, plus
 * squareness terms. A table holds rows at even steps along its axis, with translations in the
 * first columns and rotations after them. The tests fill tables directly or through ramp, send
 * positions through correct, and compare with sums worked out by hand. The later ones cover the
 * inverse, the conditions under which no correction is made, and the stored form of the tables,
 * including stored values that must be refused.
 */
#include "errorcomp/ErrorMap3d.h"

#include <cmath>
#include <cstring>

#include "CorrectionFixture.h"
#include "errorcomp/StoredBlock.h"
#include "module/CommandBus.h"
#include "storage/SramApi.h"
#include "support/TestSupport.h"

namespace {

class ErrorMapTest : public CorrectionTest {
protected:
    void SetUp() override
    {
        CorrectionTest::SetUp();
        // A default map has zero tables, so each test sees just the terms it sets itself.
        map = ErrorMap3d();
        map.setEnabled(true);
    }
    // Column c of table a rises by slope per mm from 0 at the table's start.
    void ramp(int32_t a, int32_t c, double slope)
    {
        // The value is linear in position, so interpolation gives slope times position between
        // rows too, and the expected sums need no row arithmetic.
        ErrorMap3d::Table& t = map.table(a);
        for (int32_t k = 0; k < ErrorMap3d::kRows; ++k)
            t.data[k][c] = slope * (t.start + k * t.increment);
    }
    PosVec corrected(const PosVec& raw, const Vec3& lever = Vec3())
    {
        // Starts at a value no test expects, so a correction that writes nothing cannot pass for a
        // result.
        PosVec out(-1, -1, -1);
        EXPECT_TRUE(map.correct(raw, out, lever));
        return out;
    }
    ErrorMap3d map;
};

TEST_F(ErrorMapTest, interpolationIsLinearBetweenRowsAndHeldBeyondTheEnds)
{
    ErrorMap3d::Table& t = map.table(1);
    t.start = -100.0;
    t.end = 100.0;
    // Position -40 lies (-40 + 100) / 20 = 3 rows from the start, and -30 lies 3.5 rows, halfway
    // from 0.003 to 0.004.
    t.increment = 20.0;  // rows 0 .. 10
    for (int32_t k = 0; k < ErrorMap3d::kRows; ++k)
        t.data[k][4] = 0.001 * k;
    // A jump at the last valid row tells the held end value 0.5 from a ramp carried on. At 99 the
    // row is 9.95, hence 0.95 of the step from row 9 to row 10.
    t.data[10][4] = 0.5;
    t.data[11][4] = 99.0;  // past the end: never read
    struct Case {
        const char* name;
        double position;
        double value;
    };
    const Case cases[] = {{"on row 3", -40.0, 0.003},       {"between rows 3 and 4", -30.0, 0.0035},
                          {"below the start", -250.0, 0.0}, {"at the end", 100.0, 0.5},
                          {"past the end", 1e9, 0.5},       {"just below the end", 99.0, 0.009 + 0.95 * (0.5 - 0.009)}};
    for (const Case& c : cases)
        EXPECT_NEAR(map.interpolate(1, 4, c.position), c.value, 1e-12) << c.name;
}

TEST_F(ErrorMapTest, zeroTablesLeaveEveryPositionWhateverTheLeverArm)
{
    for (const Vec3& lever : {Vec3(), Vec3(5, -3, 200)})
        EXPECT_EQ(corrected(PosVec(123.4, -56.7, 8.9), lever), PosVec(123.4, -56.7, 8.9));
}

TEST_F(ErrorMapTest, translationsOfEveryCarriageAddUp)
{
    ramp(0, 0, 1e-5);  // TX of the X carriage
    ramp(1, 0, 2e-5);  // TX of the Y carriage
    ramp(2, 2, 3e-5);  // TZ of the Z carriage
    // Each table is read at its own axis: 1e-5 * 100 from X and 2e-5 * 50 from Y both add 0.001 to
    // x, and 3e-5 * 20 adds 0.0006 to z.
    const PosVec p = corrected(PosVec(100, 50, 20));
    EXPECT_NEAR(p.x(), 100 + 1e-3 + 1e-3, 1e-12);
    EXPECT_NEAR(p.y(), 50, 1e-12);
    EXPECT_NEAR(p.z(), 20 + 6e-4, 1e-12);
}

TEST_F(ErrorMapTest, stackingOrderChoosesWhichRotationMovesWhichAxis)
{
    ramp(0, 5, 1e-6);  // RZ of the X carriage
    ramp(1, 5, 2e-6);  // RZ of the Y carriage
    const PosVec raw(100, 50, 0);
    // 1e-6 * 100 for X and 2e-6 * 50 for Y.
    const double rzX = 1e-4, rzY = 1e-4;  // both at their own coordinates
    // In order 1 the X carriage's rotation acts on x through y: 100 - 1e-4 * 50 = 99.995. In
    // orders 0 and 2 the Y carriage's acts on y through x instead: 50 + 1e-4 * 100 = 50.01. The
    // other rotation leaves both axes alone.
    map.setStackingOrder(1);
    PosVec p = corrected(raw);
    EXPECT_NEAR(p.x(), 100 - rzX * 50, 1e-12);
    EXPECT_NEAR(p.y(), 50, 1e-12);
    for (int32_t order : {0, 2}) {
        map.setStackingOrder(order);
        p = corrected(raw);
        EXPECT_NEAR(p.x(), 100, 1e-12) << order;
        EXPECT_NEAR(p.y(), 50 + rzY * 100, 1e-12) << order;
    }
}

TEST_F(ErrorMapTest, leverArmTermsOnlyBeyondATenthOfAMillimetre)
{
    ramp(0, 5, 1e-6);  // RZ = 1e-4 at x = 100
    map.setStackingOrder(1);
    map.setOffsets(0.05, 0.05, 0.05);
    // With raw y at 0 the carriage's own rotation term vanishes, so whatever appears in y comes
    // from the lever arm.
    const PosVec raw(100, 0, 0);
    EXPECT_NEAR(corrected(raw, Vec3(0.05, 0.05, 0.05)).y(), 0.0, 1e-15) << "0.1 after the offsets: no term";
    map.setOffsets(0, 0, 0);
    EXPECT_NEAR(corrected(raw, Vec3(0.1001, 0, 0)).y(), 1e-4 * 0.1001, 1e-15);
}

TEST_F(ErrorMapTest, squarenessAndTheFirstOrderInverse)
{
    map.setSquareness(0, 1e-5);  // XY
    map.setSquareness(1, 2e-5);  // YZ
    map.setSquareness(2, 3e-5);  // ZX
    const PosVec raw(10, 200, 100);
    // x becomes 10 - 0.002 - 0.003 = 9.995 and y becomes 200 - 0.002 = 199.998.
    const PosVec p = corrected(raw);
    EXPECT_NEAR(p.x(), 10 - 200 * 1e-5 - 100 * 3e-5, 1e-12);
    EXPECT_NEAR(p.y(), 200 - 100 * 2e-5, 1e-12);
    PosVec target = p;
    ASSERT_TRUE(map.correctVec(p, target, Vec3()));
    // The way back takes the correction at p, not at raw. There y is 0.002 smaller, which times
    // 1e-5 leaves about 2e-8 in x, hence the wider tolerance.
    EXPECT_NEAR(target.x(), raw.x(), 1e-7);
    EXPECT_NEAR(target.y(), raw.y(), 1e-7);
}

TEST_F(ErrorMapTest, offOrAxisNotReferencedLeavesTheOutput)
{
    // Replaces the fixture's datum, whose three axes are all referenced, by one where Z is not;
    // that alone must stop the correction.
    gDatum = new Datum;
    gDatum->setReferenceOffset(0, 0.0);
    gDatum->setReferenceOffset(1, 0.0);
    PosVec out(7, 7, 7), target(1, 2, 3);
    EXPECT_FALSE(map.correct(PosVec(1, 2, 3), out, Vec3()));
    EXPECT_FALSE(map.correctVec(PosVec(1, 2, 3), target, Vec3()));
    EXPECT_EQ(out, PosVec(7, 7, 7));
    // Now every axis is referenced, so the refusal below comes from the switch alone.
    gDatum->setReferenceOffset(2, 0.0);
    map.setEnabled(false);
    EXPECT_FALSE(map.correct(PosVec(1, 2, 3), out, Vec3()));
}

TEST_F(ErrorMapTest, settingsRoundTripAndDefaults)
{
    ErrorMap3d fresh;
    // The settings are still empty here, so each missing key must give its default.
    fresh.loadFromSram();
    EXPECT_EQ(fresh.table(0).end, 1000.0) << "missing m_xend_pos";
    EXPECT_EQ(fresh.table(0).increment, 10.0) << "missing m_xincrement";

    map.setStackingOrder(1);
    map.setOffsets(1, 2, 3);
    map.setSquareness(2, -4e-6);
    map.table(2).start = -50.0;
    map.table(2).end = 50.0;
    map.table(2).data[100][5] = 1.5e-6;
    map.saveToSram();
    uint8_t block[ErrorMap3d::kDataBytes];
    ASSERT_TRUE(sramRead(23, "m_zdata", block, sizeof block));
    // The block is row by row, six doubles of 8 bytes each, so row 100, column 5 starts at byte
    // 4840.
    EXPECT_EQ(storedBlock::getDouble(block + 8 * (100 * 6 + 5)), 1.5e-6) << "row 100, RZ, little-endian";
    ErrorMap3d back;
    back.loadFromSram();
    EXPECT_TRUE(back.isEnabled());
    EXPECT_EQ(back.getStackingOrder(), 1);
    EXPECT_EQ(back.getSquareness(2), -4e-6);
    EXPECT_EQ(back.table(2).start, -50.0);
    EXPECT_EQ(back.table(2).data[100][5], 1.5e-6);
}

TEST_F(ErrorMapTest, storedTablesThatBreakTheLimitsAreRefused)
{
    struct Case {
        const char* name;
        const char* key;
        double value;
    };
    const double nan = std::nan("");
    // Each value breaks one limit while the other keys stay good. An end of 1010 with start 0 and
    // increment 10 would need 102 rows.
    const Case cases[] = {{"increment 0", "m_yincrement", 0.0},
                          {"end below start", "m_yend_pos", -5.0},
                          {"more than 101 rows", "m_yend_pos", 1010.0},
                          {"not a number", "m_ystart_pos", nan}};
    for (const Case& c : cases) {
        // A mark in the stored data: finding 0 after the load shows that the whole table was
        // dropped, not just the bad limit.
        map.table(1).data[0][0] = 0.25;
        // Saving the good map again also repairs the key spoiled by the case before.
        map.saveToSram();
        ASSERT_TRUE(sramWrite(23, c.key, c.value));
        LogCapture log;
        ErrorMap3d back;
        back.loadFromSram();
        EXPECT_TRUE(log.contains("Refused the stored Y table of the error map")) << c.name;
        EXPECT_EQ(back.table(1).data[0][0], 0.0) << c.name;
        EXPECT_EQ(back.table(1).end, 1000.0) << c.name;
    }
    map.saveToSram();
    uint8_t block[ErrorMap3d::kDataBytes] = {};
    // Double 7 is row 1, column 1, as 7 = 1 * 6 + 1. NaN equals nothing, so the check for 0 below
    // fails if it gets through.
    storedBlock::putDouble(block + 8 * 7, std::nan(""));
    ASSERT_TRUE(sramWrite(23, "m_xdata", block, sizeof block));
    ErrorMap3d back;
    back.loadFromSram();
    EXPECT_EQ(back.table(0).data[1][1], 0.0);
}

}  // namespace
