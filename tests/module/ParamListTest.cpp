/*
 * Pins down a growable list of typed cells: a value is stored by index with its type and comes
 * back through the getter of that same type. Misuse shows as a ParamError whose code tells a
 * missing cell, a wrong type, an index past the capacity and an unset cell apart, and thrownCode
 * turns that into a number to compare. The count is one past the highest index set, the capacity
 * grows separately, and a gap left below the count matters when the list is read or copied.
 */
#include "module/ParamList.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace {

// The code of the ParamError the call throws, or -1 when it throws none.
int thrownCode(const std::function<void()>& call)
{
    // Another exception type is not caught here and would fail the test instead of passing as -1.
    try {
        call();
    } catch (const ParamError& e) {
        return e.code();
    }
    return -1;
}

// Cell i holds 100 + i, so a value read later shows which cell it came from: cell 5 reads 105.
// Cells are set in order, since an index past the capacity throws.
ParamList filled(uint32_t cells)
{
    ParamList list;
    for (uint32_t i = 0; i < cells; ++i) {
        list.setInt(i, static_cast<int32_t>(100 + i));
    }
    return list;
}

}  // namespace

TEST(ParamList, everyTypeComesBackThroughItsOwnGetter)
{
    ParamList list;
    int marker = 0;
    list.setShort(0, 0x1234);
    list.setLong(1, -70000);
    list.setInt(2, 2147483647);
    list.setDouble(3, -1.25e-300);
    list.setPointer(4, &marker);

    int16_t s = 0;
    int32_t l = 0;
    int32_t i = 0;
    double d = 0;
    int* p = nullptr;
    EXPECT_TRUE(list.getShort(0, s));
    EXPECT_TRUE(list.getLong(1, l));
    EXPECT_TRUE(list.getInt(2, i));
    EXPECT_TRUE(list.getDouble(3, d));
    EXPECT_TRUE(list.getPointer(4, p));
    EXPECT_EQ(s, 0x1234);
    EXPECT_EQ(l, -70000);
    EXPECT_EQ(i, 2147483647);
    EXPECT_EQ(d, -1.25e-300);
    EXPECT_EQ(p, &marker);
    EXPECT_EQ(list.count(), 5u);
}

TEST(ParamList, shortIsReadSignedOrUnsignedByTheCallersChoice)
{
    ParamList list;
    // The same 16 bits read as 65534 unsigned and as 65534 - 65536 = -2 signed; one stored type
    // serves both getters.
    list.setShort(0, 0xFFFE);
    uint16_t u = 0;
    int16_t s = 0;
    list.getShort(0, u);
    list.getShort(0, s);
    EXPECT_EQ(u, 0xFFFE);
    EXPECT_EQ(s, -2);
}

TEST(ParamList, gettersRefuseMissingCellsWithCodeOne)
{
    ParamList empty;
    int32_t v = 0;
    EXPECT_EQ(thrownCode([&] { empty.getInt(0, v); }), ParamError::kBadIndex);
    ParamList two = filled(2);
    // Index 2 equals the count, which makes it the first missing cell. The typed getter throws for
    // it, whereas getParam below answers false for a missing cell.
    EXPECT_EQ(thrownCode([&] { two.getInt(2, v); }), ParamError::kBadIndex);
    Param cell;
    EXPECT_FALSE(empty.getParam(0, cell));
}

TEST(ParamList, aTypeMismatchIsLoggedAndThrowsCodeTwo)
{
    // Each row stores one type and reads it with another getter; long and int are distinct.
    struct Row {
        const char* name;
        std::function<void(ParamList&)> set;
        std::function<void(ParamList&)> get;
    };
    const Row rows[] = {
        {"int read as long", [](ParamList& l) { l.setInt(0, 1); },
         [](ParamList& l) {
             int32_t v;
             l.getLong(0, v);
         }},
        {"long read as int", [](ParamList& l) { l.setLong(0, 1); },
         [](ParamList& l) {
             int32_t v;
             l.getInt(0, v);
         }},
        {"short read as int", [](ParamList& l) { l.setShort(0, 1); },
         [](ParamList& l) {
             int32_t v;
             l.getInt(0, v);
         }},
        {"double read as pointer", [](ParamList& l) { l.setDouble(0, 1); },
         [](ParamList& l) {
             void* v;
             l.getPointer(0, v);
         }},
        {"pointer read as double", [](ParamList& l) { l.setPointer(0, nullptr); },
         [](ParamList& l) {
             double v;
             l.getDouble(0, v);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ParamList list;
        row.set(list);
        // Opened after the cell is set, so the single line counted comes from the refused read.
        LogCapture log;
        EXPECT_EQ(thrownCode([&] { row.get(list); }), ParamError::kWrongType);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0], "ParamError");
    }
}

TEST(ParamList, growsByTheArrayRuleAndRefusesIndexesPastTheCapacity)
{
    ParamList list;
    // The list grows when the index equals the capacity: index 3 takes it from 3 to 5. Index 4
    // then fills the last free cell without growing.
    const uint32_t expectedCapacity[] = {1, 2, 3, 5};
    for (uint32_t i = 0; i < 4; ++i) {
        list.setInt(i, 1);
        EXPECT_EQ(list.capacity(), expectedCapacity[i]) << "after index " << i;
    }
    list.setInt(4, 5);
    EXPECT_EQ(list.capacity(), 5u);
    EXPECT_EQ(list.count(), 5u);
    // Index 7 lies beyond capacity 5, so it throws and the count stays 5; an index equal to the
    // capacity would still grow the list.
    EXPECT_EQ(thrownCode([&] { list.setInt(7, 1); }), ParamError::kOutOfRange);
    EXPECT_EQ(list.count(), 5u);

    ParamList six = filled(6);
    EXPECT_EQ(six.count(), 6u);
    EXPECT_EQ(six.capacity(), 9u);
}

TEST(ParamList, skippedCellsStayUnsetAndRefuseToBeCopied)
{
    ParamList list = filled(6);
    // Capacity is 9 here, so index 7 is allowed. The count jumps to 8 and cell 6 lies below it
    // without a value, which gives kUnsetCell rather than kBadIndex.
    list.setInt(7, 7);
    EXPECT_EQ(list.count(), 8u);
    int32_t v = 0;
    EXPECT_EQ(thrownCode([&] { list.getInt(6, v); }), ParamError::kUnsetCell);
    EXPECT_EQ(thrownCode([&] { ParamList copy(list); }), ParamError::kUnsetCell);
    ParamList target = filled(2);
    // A failed assignment does not restore the old contents: the two cells target held are gone as
    // well.
    EXPECT_EQ(thrownCode([&] { target = list; }), ParamError::kUnsetCell);
    EXPECT_EQ(target.count(), 0u);  // Not cut short: emptied.
    EXPECT_TRUE(list.getInt(7, v));
    EXPECT_EQ(v, 7);
}

TEST(ParamList, settingTheIndexAtTheCapacityStoresItThereEvenAfterAGap)
{
    ParamList list = filled(6);  // count 6, capacity 9
    // Index 9 equals capacity 9, so the list grows to 17 and keeps its old cells; 6, 7 and 8
    // become the gap.
    list.setInt(9, 99);
    EXPECT_EQ(list.count(), 10u);
    EXPECT_EQ(list.capacity(), 17u);
    int32_t v = 0;
    EXPECT_TRUE(list.getInt(9, v));
    EXPECT_EQ(v, 99);
    EXPECT_TRUE(list.getInt(5, v));
    EXPECT_EQ(v, 105);
    EXPECT_EQ(thrownCode([&] { list.getInt(6, v); }), ParamError::kUnsetCell);
}

TEST(ParamList, overwritingACellChangesItsType)
{
    ParamList list = filled(3);
    list.setDouble(1, 2.5);
    double d = 0;
    EXPECT_TRUE(list.getDouble(1, d));
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(list.count(), 3u);
}

TEST(ParamList, copiesAreIndependentValuesSizedToTheirCells)
{
    ParamList source = filled(4);  // capacity 5
    ParamList copy(source);
    EXPECT_EQ(copy.count(), 4u);
    EXPECT_EQ(copy.capacity(), 4u);
    source.setInt(0, -1);
    int32_t v = 0;
    copy.getInt(0, v);
    EXPECT_EQ(v, 100);

    ParamList target = filled(6);
    // The target gives up its capacity of 9 for one that fits the four cells copied.
    target = source;
    EXPECT_EQ(target.count(), 4u);
    EXPECT_EQ(target.capacity(), 4u);
    target.getInt(0, v);
    EXPECT_EQ(v, -1);

    ParamList& alias = target;
    // Assigning a list to itself must not empty it before its cells are read: cell 3 keeps 100 + 3
    // = 103.
    target = alias;
    EXPECT_EQ(target.count(), 4u);
    target.getInt(3, v);
    EXPECT_EQ(v, 103);
}

TEST(ParamList, aPointerCellDoesNotOwnItsTarget)
{
    int* owned = new int(5);
    {
        ParamList list;
        list.setPointer(0, owned);
        // Both lists hold the same address; if either freed it, the read and the delete below
        // would hit dead memory.
        ParamList copy(list);
        int* back = nullptr;
        copy.getPointer(0, back);
        EXPECT_EQ(back, owned);
    }
    EXPECT_EQ(*owned, 5);  // Still alive after both lists went; ASan would object otherwise.
    delete owned;
}
