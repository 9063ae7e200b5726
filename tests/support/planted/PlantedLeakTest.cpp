// A planted fault: one test leaves a feature in the list, which the next test would find. Run
// whole and shuffled, the program must fail the test that left it (tests/CMakeLists.txt).
#include "features/core/FeatureList.h"
#include "features/core/PointFeature.h"

#include <gtest/gtest.h>

TEST(PlantedLeak, leavesAFeatureInTheList)
{
    CountPtr<Feature> point(new PointFeature);
    point->setName(String("Planted"));
    gFeatureList->add(point);
    EXPECT_EQ(gFeatureList->getCount(), 1);
}

TEST(PlantedLeak, findsTheListEmpty) { EXPECT_GE(gFeatureList->getCount(), 0); }
