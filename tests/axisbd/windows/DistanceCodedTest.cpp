/*
 * Checks how a distance-coded scale is taught, stored and used to find an axis's zero. Teaching
 * turns four mark counts into a parameter record in the setup settings; the zero search later
 * reads that record, checks the distance between two marks against whole signal periods and sets
 * the axis's reference in the datum. Failures show as a false result and a log line, so most tests
 * capture the log. The tests store records directly where they need a given scale, without
 * teaching it first.
 */
#include "AxisWindowsFixture.h"

#include "axisbd/windows/DistanceCoded.h"

#include <cstring>
#include <limits>

namespace {

// One teaching case. Where logLine is set the case must fail, and the fields after it are not
// looked at.
struct TeachRow {
    const char* name;
    int32_t marks[4];
    double resolution;    // the axis's encoder resolution
    const char* logLine;  // nullptr: taught
    double spMm;
    int32_t interp;
    double fintMm;
    uint8_t scaleType;
};

using DistanceCodedTest = AxisWindowsTest;

TEST_F(DistanceCodedTest, TeachingDerivesTheScaleFromFourCrossingsOrLogsWhyNot)
{
    // The marks are running counts, so the segments are their differences. In "layout by
    // resolution" they are 100000, 100000 and 100200: the first two span 200000 counts, 20 mm at
    // 0.0001 mm, and the last differs from the first by 200 counts, the 0.02 mm period. In "signal
    // period" the same sums give a span of 20000 and a difference of 8, the two numbers behind its
    // log line.
    const TeachRow rows[] = {
        {"segments 3981 4020 4040", {0, 3981, 8001, 12041}, 0.001, nullptr, 0.04, 1, 80, 0},
        {"short middle, forward", {0, 4000, 5000, 8000}, 0.001, nullptr, 0.02, 1, 20, 1},
        {"short middle, backward", {8000, 4000, 3000, 0}, 0.001, nullptr, 0.02, 1, 20, 0},
        {"layout by resolution", {0, 100000, 200000, 300200}, 0.0001, nullptr, 0.02, 50, 20, 0},
        {"third segment", {0, 5000, 15000, 20002}, 0.001, "bad count in third segment", 0, 0, 0, 0},
        {"first segment", {0, 4002, 8002, 12002}, 0.001, "bad count in first segment", 0, 0, 0, 0},
        {"wrong resolution",
         {0, 100000, 200000, 300200},
         0.0005,
         "wrong ecoder resolution for this configuration",
         0,
         0,
         0,
         0},
        {"span", {0, 1000, 2500, 3504}, 0.001, "first_full span must be increment of 1000: 2500", 0, 0, 0, 0},
        {"fixed increment", {0, 1000, 3000, 4004}, 0.001, "illegal fixed inc cnts: 3", 0, 0, 0, 0},
        {"signal period", {0, 10000, 20000, 30008}, 0.001, "illegal sp cnts: 8 for fixed inc cnts: 20", 0, 0, 0, 0},
    };
    for (const TeachRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The axis's record is wiped before each row, so that a row that fails can be compared
        // with zeros and does not find the result of the row before.
        const uint8_t zeros[EncoderParameters::kSize] = {};
        gSetupSettings->setEncoderParameters(1, zeros);
        gSetupSettings->setEncoderResolution(1, row.resolution);
        LogCapture log;
        const bool taught = teachDistanceCodedScale(1, row.marks);
        uint8_t stored[EncoderParameters::kSize];
        gSetupSettings->getEncoderParameters(1, stored);
        if (row.logLine != nullptr) {
            EXPECT_FALSE(taught);
            EXPECT_TRUE(log.contains(row.logLine));
            EXPECT_EQ(std::memcmp(stored, zeros, sizeof zeros), 0) << "nothing is stored on failure";
            continue;
        }
        ASSERT_TRUE(taught);
        const EncoderParameters p = EncoderParameters::decode(stored);
        EXPECT_DOUBLE_EQ(p.sp_mm, row.spMm);
        EXPECT_EQ(p.interp, row.interp);
        EXPECT_DOUBLE_EQ(p.fint_mm, row.fintMm);
        // The resolution is a quarter of the interpolated period: 0.02 mm / 50 / 4 = 0.0001 mm.
        EXPECT_DOUBLE_EQ(p.res, row.spMm / row.interp / 4);
        EXPECT_EQ(p.scaleType, row.scaleType);
        EXPECT_EQ(stored[29] | stored[30] | stored[31], 0) << "padding";
    }
}

TEST_F(DistanceCodedTest, TheRecordIsLittleEndianFieldByField)
{
    EncoderParameters p;
    p.sp_mm = 0.04;
    p.fint_mm = 80.0;
    p.res = 0.01;
    p.interp = 0x01020304;
    p.scaleType = 1;
    uint8_t bytes[EncoderParameters::kSize];
    // The buffer starts out non-zero so that the zero padding checked below must have been written
    // by encode.
    std::memset(bytes, 0xAA, sizeof bytes);
    p.encode(bytes);
    EXPECT_EQ(bytes[24], 0x04);
    EXPECT_EQ(bytes[27], 0x01);
    EXPECT_EQ(bytes[28], 1);
    EXPECT_EQ(bytes[29] | bytes[30] | bytes[31], 0);
    // The double is put together from its highest byte down, which tests the stored byte order
    // without relying on that of the host.
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | bytes[i];
    double sp = 0;
    std::memcpy(&sp, &bits, sizeof sp);
    EXPECT_EQ(sp, 0.04);
    const EncoderParameters back = EncoderParameters::decode(bytes);
    EXPECT_EQ(back.fint_mm, 80.0);
    EXPECT_EQ(back.res, 0.01);
    EXPECT_EQ(back.interp, 0x01020304);
    EXPECT_EQ(back.scaleType, 1);
}

TEST_F(DistanceCodedTest, TheTraverseIsCheckedAgainstWholeSignalPeriods)
{
    struct Row {
        int64_t spCounts, d;
        bool accepted;
        int64_t periods;
        bool shortBy, longBy;
    };
    // With 20 counts per period, 217 is rounded to 11 periods (220 counts) and is 3 short, while
    // 201 is rounded to 10 and is 1 too long. With 4 counts per period, 4002 lies half a period
    // from both neighbours and is refused.
    const Row rows[] = {
        {4, 4002, false, 0, false, false}, {4, 4003, true, 1000, false, false}, {4, -4003, true, -1000, false, false},
        {20, 217, true, 11, true, false},  {20, 201, true, 10, false, true},    {20, 200, true, 10, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.d);
        LogCapture log;
        Traverse t;
        EXPECT_EQ(checkTraverse(1000, 1000 + row.d, row.spCounts, t), row.accepted);
        EXPECT_EQ(log.contains("unacceptable count error in the traverse - homing failed"), !row.accepted);
        // After a refusal the contents of t are not examined.
        if (!row.accepted)
            continue;
        EXPECT_EQ(t.periods, row.periods);
        EXPECT_EQ(t.shortBy, row.shortBy);
        EXPECT_EQ(t.longBy, row.longBy);
    }
}

// A scale of 20 counts per period and 1000 periods per nominal increment (0.02 mm pitch, 20 mm,
// 0.001 mm per count).
void storeFineScale(int32_t axis, uint8_t scaleType)
{
    EncoderParameters p;
    p.sp_mm = 0.02;
    p.fint_mm = 20.0;
    p.res = 0.001;
    p.interp = 5;
    p.scaleType = scaleType;
    p.store(axis);
}

// The first mark at count 5000 lies 1000 periods of 20 counts past the scale's zero, which puts
// the zero at 5000 - 20000 = -15000. Swapping the marks must not move it, and a counter that
// starts 777 higher moves it by just 777.
TEST_F(DistanceCodedTest, TheZeroIsFoundFromTwoCrossingsInEitherDirection)
{
    storeFineScale(0, 0);
    // 502 periods between the marks: the first mark lies 1000 periods from the scale's zero.
    const int32_t forward[4] = {5000, 5000 + 502 * 20, 0, 0};
    LogCapture log;
    ASSERT_TRUE(absoluteRefMarkZero(0, forward));
    EXPECT_TRUE(log.contains("fto pos from new algorithm:    -15000"));
    EXPECT_TRUE(log.contains("off1 5000, off2 15040, scale type PQ"));
    ASSERT_TRUE(referenced(0));
    EXPECT_DOUBLE_EQ(referenceOffset(0), -15000.0);

    // The same two marks crossed the other way, and a second counter that starts elsewhere.
    gDatum = new Datum();
    const int32_t backward[4] = {forward[1], forward[0], 0, 0};
    ASSERT_TRUE(absoluteRefMarkZero(0, backward));
    EXPECT_DOUBLE_EQ(referenceOffset(0), -15000.0);
    gDatum = new Datum();
    // The extra count makes the distance 10041, still 502 periods after rounding, so the jitter
    // does not reach the zero.
    const int32_t shifted[4] = {forward[0] + 777, forward[1] + 777 + 1, 0, 0};  // one count of jitter
    ASSERT_TRUE(absoluteRefMarkZero(0, shifted));
    EXPECT_DOUBLE_EQ(referenceOffset(0), -15000.0 + 777);
}

TEST_F(DistanceCodedTest, AShortTraverseIsLoggedWithItsMissingCounts)
{
    storeFineScale(0, 0);
    // The nearest whole number of periods is 11, or 220 counts, so 3 are missing. The search logs
    // this but still succeeds.
    const int32_t marks[4] = {0, 217, 0, 0};
    LogCapture log;
    EXPECT_TRUE(absoluteRefMarkZero(0, marks));
    EXPECT_TRUE(log.contains("Too few counts in the traverse: 3"));
    EXPECT_TRUE(log.contains("Too few counts in the traverse"));
}

TEST_F(DistanceCodedTest, StoredParametersFromAnotherUnitAreCheckedBeforeUse)
{
    struct Row {
        const char* name;
        double spMm, fintMm, res;
        int32_t interp;
        bool logged;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The limits are passed by wide margins: 1e6 / 1e-6 gives 1e12 counts per period, and 1e8 /
    // 1e-3 gives 1e11 periods. The first and last rows fail without the refusal line: an all-zero
    // record counts as never taught, and 0.02 / 1.0 leaves no whole count per period.
    const Row rows[] = {
        {"never taught", 0, 0, 0, 0, false},
        {"pitch not a number", nan, 20, 0.001, 5, true},
        {"increment infinite", 0.02, inf, 0.001, 5, true},
        {"negative resolution", 0.02, 20, -0.001, 5, true},
        {"no interpolation", 0.02, 20, 0.001, 0, true},
        {"counts per period beyond 32 bits", 1e6, 2e6, 1e-6, 5, true},
        {"periods beyond 32 bits", 1e-3, 1e8, 1e-3, 5, true},
        {"no count per period", 0.02, 20, 1.0, 5, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EncoderParameters p;
        p.sp_mm = row.spMm;
        p.fint_mm = row.fintMm;
        p.res = row.res;
        p.interp = row.interp;
        p.store(2);
        // These marks lie 4294967295 counts apart, more than a signed 32-bit difference can hold.
        const int32_t marks[4] = {INT32_MIN, INT32_MAX, 0, 0};
        LogCapture log;
        EXPECT_FALSE(absoluteRefMarkZero(2, marks));
        EXPECT_EQ(log.contains("EncoderParameters refused"), row.logged);
        EXPECT_FALSE(referenced(2));
    }
}

TEST_F(DistanceCodedTest, TheOlderZtFormulaIsSkippedWhereItWouldDivideByZero)
{
    // 0.04 mm pitch at 1 mm per count: 0.04 counts per 20 mm step of the older formula.
    EncoderParameters p;
    p.sp_mm = 40.0;
    p.fint_mm = 80000.0;
    p.res = 10.0;
    p.interp = 1;
    p.scaleType = 1;
    p.store(0);
    // One period is 40 / 10 = 4 counts, so the marks lie two periods apart, travelled backwards.
    // The newer formula must still give a result when the older one is left out.
    const int32_t marks[4] = {0, -8, 0, 0};
    LogCapture log;
    EXPECT_TRUE(absoluteRefMarkZero(0, marks));
    EXPECT_FALSE(log.contains("fto pos from old ZT algorithm: "));
    EXPECT_TRUE(log.contains("fto pos from new algorithm:    "));
}

}  // namespace
