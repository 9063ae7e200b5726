// The unit state is written only by each field's owner, and a test plays one through a scope
// that puts back what it found.
#include "measure/MeasureState.h"
#include "support/ScopedUnitState.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

// No key is made outside its owner's writer class, and every shared name is a const view.
static_assert(!std::is_default_constructible_v<ProgramStateKey>);
static_assert(!std::is_default_constructible_v<MeasuringKey>);
static_assert(!std::is_default_constructible_v<ModalKey>);
static_assert(!std::is_default_constructible_v<ScreensKey>);
static_assert(!std::is_default_constructible_v<SwitchOnKey>);
static_assert(std::is_const_v<std::remove_reference_t<decltype(gUnitState)>>);
static_assert(std::is_const_v<std::remove_reference_t<decltype(gMeasuring)>>);

TEST(UnitStateWriters, aScopePutsBackWhatItFoundAlsoAnOwnersWriteInsideIt)
{
    const UnitState before = gUnitState;
    {
        ScopedUnitState outer;
        outer.setViewMode(3);
        outer.setProgram(kProgramRunning);
        {
            ScopedUnitState inner;
            inner.setViewMode(1);
            gMeasurement.setMeasuring(!before.measuring());
            EXPECT_EQ(gUnitState.viewMode(), 1);
            EXPECT_NE(gMeasuring, before.measuring());
        }
        EXPECT_EQ(gUnitState.viewMode(), 3);
        EXPECT_EQ(gMeasuring, before.measuring());
        EXPECT_TRUE(gUnitState.programRunning());
    }
    EXPECT_EQ(gUnitState.viewMode(), before.viewMode());
    EXPECT_EQ(gUnitState.program(), before.program());
}

}  // namespace
