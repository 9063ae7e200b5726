// A substitute puts back what it found, so scopes nest: an inner fake over a fixture's, and the
// default again once the outer one ends.
#include "services/ScopedService.h"
#include "services/Printer.h"
#include "string/String.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace {

struct CountedPrinter : Printer {
    explicit CountedPrinter(int32_t answer) : answer(answer) {}
    int32_t printerTextCapable() override { return answer; }
    int32_t answer;
};

TEST(ScopedService, installsWhileItLivesAndPutsBackWhatItFound)
{
    Printer* const found = &printer();
    CountedPrinter outer(1);
    CountedPrinter inner(0);
    {
        ScopedService<Printer> outerScope(&outer, printer, setPrinter);
        EXPECT_EQ(&printer(), &outer);
        EXPECT_EQ(&outerScope.previous(), found);
        {
            ScopedService<Printer> innerScope(&inner, printer, setPrinter);
            EXPECT_EQ(printer().printerTextCapable(), 0);
            EXPECT_EQ(&innerScope.previous(), &outer);
        }
        EXPECT_EQ(&printer(), &outer) << "the inner scope put back the outer substitute, not the default";
        EXPECT_EQ(printer().printerTextCapable(), 1);
    }
    EXPECT_EQ(&printer(), found);
    EXPECT_EQ(printer().printerTextCapable(), -1) << "the default answers again";
}

// A scope that ends out of order cannot happen to members and locals; an optional reset early
// still restores what that scope found.
TEST(ScopedService, aScopeEndedEarlyRestoresItsOwnFinding)
{
    Printer* const found = &printer();
    CountedPrinter first(1);
    std::optional<ScopedService<Printer>> scope;
    scope.emplace(&first, printer, setPrinter);
    EXPECT_EQ(&printer(), &first);
    scope.reset();
    EXPECT_EQ(&printer(), found);
}

}  // namespace
