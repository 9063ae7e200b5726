// The unit state is written only by each field's owner, and a test plays one through a scope
// that puts back what it found.
#include "measure/MeasureState.h"
#include "programs/core/ProgramManager.h"
#include "support/ScopedUnitState.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

// No owner's key is a whole class outside its owner's source file, so none can be made here, and
// every shared name is a const view.
template <class T>
concept Complete = requires
{
    sizeof(T);
};
static_assert(!Complete<ProgramStateKey>);
static_assert(!Complete<MeasuringKey>);
static_assert(!Complete<ModalKey>);
static_assert(!Complete<ScreensKey>);
static_assert(!Complete<SetupKey>);
static_assert(!Complete<SwitchOnKey>);
// The measurement's flag changes only through its operations: no setter hands the key on.
template <class M>
concept SetsMeasuring = requires(M& m)
{
    m.setMeasuring(true);
};
static_assert(!SetsMeasuring<MeasurementState>);
// Nor is the program state written past the program manager's own operations.
template <class S>
concept TakesProgramState = requires(S& s)
{
    s = kProgramRunning;
};
template <class M>
concept SetsProgramState = requires(M& m)
{
    m.setState(kProgramRunning);
};
static_assert(!TakesProgramState<ManagerState>);
static_assert(!SetsProgramState<ProgramManager>);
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
            if (before.measuring())
                gMeasurement.endForViewChange();
            else
                gMeasurement.begin(true);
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
