/*
 * Checks which projection code the global gSystemProjection answers with: the stored one, or the
 * one a running program step prescribes. Both tests steer it through the machine class in
 * gSystemConfig.
 */
#include "MiscTestSupport.h"

#include "support/ScopedUnitState.h"

namespace {

class SystemProjectionTest : public SettingsImageTest {};

TEST_F(SystemProjectionTest, runningStepPrescribesTheCodeOnlyOnThreeDimensionalMachines)
{
    struct Case {
        const char* name;
        bool full3D;
        bool running;
        bool prescribed;
        int32_t expected;
    };
    const Case cases[] = {
        {"stored code at rest", false, false, false, Projection::kXY},
        {"2D machine ignores the running step", false, true, true, Projection::kXY},
        {"3D machine, program running", true, true, true, Projection::kYZ},
        {"3D machine, step prescribes nothing", true, true, false, Projection::kXY},
        {"3D machine, no program", true, false, true, Projection::kXY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gSystemConfig.setFull3D(c.full3D);
        testUnit().setProgram(c.running ? kProgramRunning : kProgramIdle);
        // The prescribed and the stored code differ, so the answer tells which one was used. YZ is
        // expected only when all three flags are true.
        gSystemProjection.setPrescribed(c.prescribed, Projection::kYZ);
        gSystemProjection.setCode(Projection::kXY);
        EXPECT_EQ(gSystemProjection.getCode(), c.expected);
    }
    // The object is global and outlives the test, so the prescription is taken back.
    gSystemProjection.setPrescribed(false, 0);
}

TEST_F(SystemProjectionTest, setupLoadOnThreeDimensionalMachineSetsNoProjection)
{
    // Must be in the image before loadAll() reads the machine class.
    ASSERT_TRUE(sramWrite(0, "Full3D", true));
    loadAll();
    EXPECT_EQ(gSystemProjection.getCode(), Projection::kNone);
}

}  // namespace
