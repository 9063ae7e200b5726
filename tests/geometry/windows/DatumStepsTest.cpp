/*
 * These tests check how coordinate-system steps are stored and read back, without running a
 * program. One path saves a step, makes a new one from its type name and loads the bytes into it.
 * The other path writes a record by hand, leaving out keys or giving values beyond the limits, and
 * checks what the load accepts and that a refused record leaves the step as it was. The last test
 * covers how a DRO zero's axis code grows when another axis is merged into it.
 */
#include "DatumFixture.h"

#include "support/TestSupport.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

// A record written by hand from the given writer.
Bytes record(const char* name, const std::function<void(TokenFile&)>& write)
{
    // The file lives on the heap, so its bytes can be read after it is closed. They are copied
    // into the result because the file object ends with this function.
    TokenFile file;
    EXPECT_TRUE(file.open("step", "wb", File::kHeap));
    file.TokenDown(name);
    // The callback runs between TokenDown and TokenUp, so its keys land inside the named block
    // that the step's load looks for.
    write(file);
    file.TokenUp();
    file.close();
    return Bytes(file.getData(), file.getData() + file.getSize());
}

// Sends a step through its saved form into a new object. The new step is made from the type name
// alone, so this also fails for a kind that registerDatumSteps did not register.
CountPtr<ProgramStep> reload(ProgramStep& step)
{
    CountPtr<ProgramStep> copy = makeStep(step.getTypeName());
    EXPECT_TRUE(copy.isValid());
    // Guards the dereference: a kind that cannot be made is reported by the expectation above and
    // returned as an empty pointer.
    if (copy.isValid()) {
        EXPECT_TRUE(loadRecord(*copy, saveRecord(step)));
    }
    return copy;
}

}  // namespace

// The values within a step differ from one another, so two fields read in the wrong order would
// show. The Q values, such as 0.5 and 0.125, are exact in binary and can be compared without a
// tolerance.
TEST_F(DatumTest, everyStepKindReadsBackWhatItWroteUnderItsTypeName)
{
    const double values[3] = {1.5, -2.0, 3.25};
    ProgramStepZero zero(7, 5);
    ProgramStepDroZero droZero(3, PosVec(1, 2, 3), PosVec(4, 5, 6));
    ProgramStepDroZero droQ(8, 0.5, 0.25);
    ProgramStepDroPreset preset(4, values, PosVec(7, 8, 9), PosVec(-1, -2, -3));
    ProgramStepDroPreset presetQ(8, 1.0, 0.25, 0.125);
    ProgramStepSkew skew(9, true, 2, 1);
    ProgramStepLevel level(11);
    ProgramStepSaveUcs saveUcs(2);
    ProgramStepSelectUcs selectUcs(4);

    auto z = reload(zero);
    EXPECT_EQ(static_cast<ProgramStepZero&>(*z).mId, 7);
    EXPECT_EQ(static_cast<ProgramStepZero&>(*z).mWatz, 5);
    auto dzStep = reload(droZero);
    auto& dz = static_cast<ProgramStepDroZero&>(*dzStep);
    EXPECT_EQ(dz.mWatz, 3);
    EXPECT_TRUE(dz.mPartZeroPos == PosVec(1, 2, 3));
    EXPECT_TRUE(dz.hasWorldZero(PosVec(4, 5, 6)));
    auto dq = reload(droQ);
    EXPECT_EQ(static_cast<ProgramStepDroZero&>(*dq).mPartQ, 0.5);
    EXPECT_EQ(static_cast<ProgramStepDroZero&>(*dq).mWorldQ, 0.25);
    auto p = reload(preset);
    auto& dp = static_cast<ProgramStepDroPreset&>(*p);
    EXPECT_EQ(dp.mWatz, 4);
    // The last of the three values shows that the array was read through to its end.
    EXPECT_EQ(dp.mPval[2], 3.25);
    EXPECT_TRUE(dp.mWorldPresetPos == PosVec(-1, -2, -3));
    auto pq = reload(presetQ);
    EXPECT_EQ(static_cast<ProgramStepDroPreset&>(*pq).mQval, 1.0);
    EXPECT_EQ(static_cast<ProgramStepDroPreset&>(*pq).mWorldPresetQ, 0.125);
    auto s = reload(skew);
    auto& sk = static_cast<ProgramStepSkew&>(*s);
    EXPECT_EQ(sk.mId, 9);
    EXPECT_TRUE(sk.mRotated);
    EXPECT_EQ(sk.mProjection, 2);
    EXPECT_EQ(sk.mLargestAxis, 1);
    auto l = reload(level);
    EXPECT_EQ(static_cast<ProgramStepLevel&>(*l).mId, 11);
    auto su = reload(saveUcs);
    EXPECT_EQ(static_cast<ProgramStepUcs&>(*su).mUcsId, 2);
    auto sel = reload(selectUcs);
    EXPECT_EQ(static_cast<ProgramStepUcs&>(*sel).mUcsId, 4);

    // Identity: type names, display texts and the UCS steps' prompt.
    const struct {
        // The type name is what makeStep gets when a step is loaded, so it must stay in line with
        // the registration. It need not match the class: the level step goes by
        // ProgramStepPrimary. Display texts may repeat, as the two zero steps show.
        ProgramStep* step;
        const char* type;
        const char* display;
    } identity[] = {
        {&zero, "ProgramStepZero", "ListProbeZero"},           {&droZero, "ProgramStepDroZero", "ListProbeZero"},
        {&preset, "ProgramStepDroPreset", "PresetAxis"},       {&skew, "ProgramStepSkew", "ProbeSkew"},
        {&level, "ProgramStepPrimary", "ProbeLevel"},          {&saveUcs, "ProgramStepSaveUcs", "ProgSaveUcs"},
        {&selectUcs, "ProgramStepSelectUcs", "ProgSelectUcs"},
    };
    for (const auto& row : identity) {
        EXPECT_TRUE(row.step->getTypeName() == String(row.type)) << row.type;
        EXPECT_TRUE(row.step->getDisplayName() == String(row.display)) << row.display;
    }
    String prompt;
    selectUcs.getPrompt(prompt);
    EXPECT_TRUE(prompt == String("ProgramStepSelectUcs"));
}

// Each step starts with values other than the defaults, so a missing key must actively reset its
// field: the Q values go from 9.0 to 0, the largest axis from 2 to -1 and the projection from 3 to
// 0.
TEST_F(DatumTest, keysWithADefaultMayBeMissing)
{
    ProgramStepDroZero zero(1, 9.0, 9.0);
    ASSERT_TRUE(loadRecord(zero, record("DroZeroStep", [](TokenFile& f) {
                               f.writeInt("mWatz", int32_t(2));
                               f.writePosVec("mPartZeroPos", PosVec(1, 1, 1));
                               f.writePosVec("mWorldZeroPos", PosVec(2, 2, 2));
                           })));
    EXPECT_EQ(zero.mWatz, 2);
    EXPECT_EQ(zero.mPartQ, 0.0);
    EXPECT_EQ(zero.mWorldQ, 0.0);

    ProgramStepSkew skew(1, true, 3, 2);
    ASSERT_TRUE(loadRecord(skew, record("SkewStep", [](TokenFile& f) {
                               f.writeInt("mId", int32_t(5));
                               f.writeInt("mRotated", false);
                           })));
    EXPECT_EQ(skew.mLargestAxis, -1);
    EXPECT_EQ(skew.mProjection, 0);
    EXPECT_FALSE(skew.mRotated);

    ProgramStepSelectUcs select(3);
    ASSERT_TRUE(loadRecord(select, record("SelectUcs", [](TokenFile&) {})));
    EXPECT_EQ(select.mUcsId, 0);

    // A key without a default is required.
    ProgramStepZero missing(4, 1);
    // The record has a good mId of 5 but no mWatz. The step keeps its id of 4, so a failed load
    // must not leave behind the keys it had already read.
    EXPECT_FALSE(loadRecord(missing, record("ZeroStep", [](TokenFile& f) { f.writeInt("mId", int32_t(5)); })));
    EXPECT_EQ(missing.mId, 4);
}

// The rows sit on the edges of the ranges. A DRO zero takes code 8 but refuses 7, which lies
// inside the span, as well as -1 and 9. A feature zero does take 7 and stops at 8. The skew
// projection ends at 4 and its largest axis at 2, with -2 too low, and a UCS id ends at 6.
TEST_F(DatumTest, aRecordWithAValueNoOperationRecordsFailsAndChangesNothing)
{
    // NaN compares false with every limit, so a check that only asks whether a value is too small
    // or too large would let it pass.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto droZero = [](int32_t code, double q) {
        return record("DroZeroStep", [code, q](TokenFile& f) {
            f.writeInt("mWatz", code);
            f.writePosVec("mPartZeroPos", PosVec(0, 0, 0));
            f.writePosVec("mWorldZeroPos", PosVec(0, 0, 0));
            f.writeInt("mPartQ", q);
            f.writeInt("mWorldQ", 0.0);
        });
    };
    auto preset = [](int32_t code, double value) {
        return record("DroPresetStep", [code, value](TokenFile& f) {
            const double values[3] = {value, 0.0, 0.0};
            f.writeInt("mWatz", code);
            // Here values is a real array, so sizeof gives the size of all three doubles and not
            // that of a pointer.
            f.write("mPval", values, sizeof values);
            f.writePosVec("mPartPresetPos", PosVec(0, 0, 0));
            f.writePosVec("mWorldPresetPos", PosVec(0, 0, 0));
        });
    };
    auto skew = [](int32_t projection, int32_t largest) {
        return record("SkewStep", [projection, largest](TokenFile& f) {
            f.writeInt("mId", int32_t(1));
            f.writeInt("mRotated", false);
            f.writeInt("mProjection", projection);
            f.writeInt("mLargestAxis", largest);
        });
    };
    auto zero = [](int32_t code) {
        return record("ZeroStep", [code](TokenFile& f) {
            f.writeInt("mId", int32_t(1));
            f.writeInt("mWatz", code);
        });
    };
    auto ucs = [](const char* name, int32_t id) {
        return record(name, [id](TokenFile& f) { f.writeInt("mUcsId", id); });
    };
    const struct {
        const char* name;
        Bytes bytes;
        bool accepted;
        // The word expected in the log before "out of range". For a NaN it is "position" or
        // "value" instead of a key name. Accepted rows leave it empty.
        const char* key;
    } cases[] = {
        {"ProgramStepDroZero", droZero(8, 0.0), true, ""},
        {"ProgramStepDroZero", droZero(7, 0.0), false, "mWatz"},
        {"ProgramStepDroZero", droZero(-1, 0.0), false, "mWatz"},
        {"ProgramStepDroZero", droZero(9, 0.0), false, "mWatz"},
        {"ProgramStepDroZero", droZero(0, nan), false, "position"},
        {"ProgramStepDroPreset", preset(6, 1.0), true, ""},
        {"ProgramStepDroPreset", preset(7, 1.0), false, "mWatz"},
        {"ProgramStepDroPreset", preset(0, nan), false, "value"},
        {"ProgramStepZero", zero(7), true, ""},
        {"ProgramStepZero", zero(8), false, "mWatz"},
        {"ProgramStepSkew", skew(4, 2), true, ""},
        {"ProgramStepSkew", skew(5, 0), false, "mProjection"},
        {"ProgramStepSkew", skew(3, 3), false, "mLargestAxis"},
        {"ProgramStepSkew", skew(3, -2), false, "mLargestAxis"},
        {"ProgramStepSelectUcs", ucs("SelectUcs", 6), true, ""},
        {"ProgramStepSelectUcs", ucs("SelectUcs", 7), false, "mUcsId"},
        {"ProgramStepSaveUcs", ucs("SaveUcs", -1), false, "mUcsId"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.name) + " " + row.key);
        // A new capture for each row, so a message logged by an earlier row cannot satisfy this
        // one.
        LogCapture log;
        CountPtr<ProgramStep> step = makeStep(String(row.name));
        ASSERT_TRUE(step.isValid());
        // Comparing the saved bytes before and after covers every field the step writes, without
        // naming them one by one.
        const Bytes before = saveRecord(*step);
        EXPECT_EQ(loadRecord(*step, row.bytes), row.accepted);
        if (!row.accepted) {
            EXPECT_TRUE(log.contains(std::string(row.key) + " out of range"));
            EXPECT_EQ(saveRecord(*step), before) << "a refused record changes nothing";
        }
    }
}

// Code 0 is X alone: adding X leaves it, adding Y gives 3 (X/Y) and adding Z gives 5 (Z/X). Code 3
// with Z becomes 6, all three axes, which no further axis can widen. Code 8 is Q and stays as it
// is.
TEST_F(DatumTest, addingAnAxisWidensTheDroZeroCode)
{
    // Rows: code before, then the code after adding X, Y and Z.
    const int32_t table[][4] = {
        {0, 0, 3, 5}, {1, 3, 1, 4}, {2, 5, 4, 2}, {3, 3, 3, 6}, {4, 6, 4, 4}, {5, 5, 6, 5}, {6, 6, 6, 6}, {8, 8, 8, 8},
    };
    for (const auto& row : table) {
        for (int32_t axis = 0; axis < 3; ++axis) {
            ProgramStepDroZero step(row[0], PosVec(), PosVec());
            step.addAxis(axis);
            // The first column holds the starting code, so the result for an axis is one column
            // further on.
            EXPECT_EQ(step.mWatz, row[axis + 1]) << "code " << row[0] << " axis " << axis;
        }
    }
    ProgramStepDroZero step(0, PosVec(), PosVec());
    // An axis number outside X, Y and Z is ignored and the code stays 0.
    step.addAxis(8);
    EXPECT_EQ(step.mWatz, 0);
}
