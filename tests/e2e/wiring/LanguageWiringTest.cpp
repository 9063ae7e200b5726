// What the start-up registered in the unit's language: the settings' texts and the constructions.
// The checks run inside the one run of the program (WiringRun.h).
#include "WiringRun.h"

#include "constructions/Construction.h"
#include "constructions/ConstructionManager.h"
#include "geometry/core/MathLine.h"
#include "geometry/core/MathPoint.h"
#include "misc/DisplaySettings.h"
#include "misc/SystemConfig.h"

#include <gtest/gtest.h>

#include <string>

namespace wiring {
namespace {

// Texts of the settings come from the language tables.
void settingsTextsAreTheLanguagesTexts()
{
    ASSERT_TRUE(gDisplaySettings.isValid());
    EXPECT_EQ(utf8(gDisplaySettings->formatLinear(1e30)), "Overflow!");
    const std::string summary = utf8(gSystemConfig.getFeatureSummary());
    EXPECT_NE(summary.find("NLEC"), std::string::npos) << summary;
    EXPECT_EQ(summary.find("NlecOption"), std::string::npos) << summary;
}

// The start registered the construction table in the language in use: three points offer the
// ISO line before the least-squares line, and two points build the line through them.
void constructionTableIsRegistered()
{
    ParentResults three, two;
    for (int i = 0; i < 3; ++i) {
        MathPoint* p = new MathPoint;
        p->setPos(PosVec(i, 2.0 * i, 0));
        three.append(CountPtr<MathFeat>(p));
        if (i != 1)
            two.append(CountPtr<MathFeat>(new MathPoint(*p)));
    }
    ConstructionArray candidates;
    gConstructionManager.findApplicable(5, three, candidates);
    ASSERT_EQ(candidates.count(), 2u);
    CountPtr<Construction> first, second;
    candidates.get(0, first);
    candidates.get(1, second);
    EXPECT_EQ(utf8(first->getText()), "Best Form");
    EXPECT_EQ(utf8(second->getText()), "Best Fit");

    ConstructionArray tried;
    CountPtr<Construction> used;
    CountPtr<MathFeat> line(new MathLine);
    ASSERT_TRUE(gConstructionManager.construct(5, two, tried, used, line));
    EXPECT_EQ(utf8(used->getKey()), "ConTwoPtLine");
}

const Links kLanguageLinks{
    {"settings texts", settingsTextsAreTheLanguagesTexts},
    {"construction table", constructionTableIsRegistered},
};

}  // namespace
}  // namespace wiring
