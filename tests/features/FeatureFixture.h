#pragma once
// The feature model on the part programs' fixture: an empty feature list, no marks, no selected
// or measured feature, and the machine class and Z axis back to the unit's defaults after each test.

#include "ProgramFixture.h"

#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "features/core/PartModelService.h"
#include "geometry/core/MathCircle.h"
#include "geometry/core/MathFeat.h"
#include "geometry/core/MathLine.h"
#include "geometry/core/MathPoint.h"
#include "misc/SystemConfig.h"
#include "services/ScopedService.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

// The toggle a row's label offers, by name, for the row texts the tests compare; empty for none.
inline std::string toggleName(LabelToggle toggle)
{
    switch (toggle) {
    case LabelToggle::kNone:
        return "";
    case LabelToggle::kPositionDisplay:
        return "PositionDisplay";
    case LabelToggle::kAngleType:
        return "AngleType";
    case LabelToggle::kArcRadius:
        return "ArcRadius";
    case LabelToggle::kCircleRadius:
        return "CircleRadius";
    case LabelToggle::kCylinderRadius:
        return "CylinderRadius";
    case LabelToggle::kSphereRadius:
        return "SphereRadius";
    }
    return "?";
}

class FeatureTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        mFull3D = gSystemConfig.isFull3D();
        mZAxis = gSystemConfig.isZAxisEnabled();
        list().clear();
        // The list keeps a pane's rows through clear: they are put back as found.
        mRows = list().getMax();
        gMarkedFeatureIds.removeAll();
        gLastFeature = nullptr;
        gMeasuredFeature = nullptr;
        mPartModelInstalled.emplace(&partModelService(), partModel, setPartModel);
        mDatumListInstalled.emplace(&datumFeatureListService(), datumFeatureList, setDatumFeatureList);
    }
    void TearDown() override
    {
        list().clear();
        list().fitWindow(mRows);
        gMarkedFeatureIds.removeAll();
        gLastFeature = nullptr;
        gMeasuredFeature = nullptr;
        gSystemConfig.setFull3D(mFull3D);
        gSystemConfig.setZAxisEnabled(mZAxis);
        mDatumListInstalled.reset();
        mPartModelInstalled.reset();
        ProgramTest::TearDown();
    }

    static FeatureList& list() { return *gFeatureList; }

    // A feature with the id and name given (id 0: numbered by the list), with a result of the kind.
    static CountPtr<Feature> feature(int32_t id = 0, const char* name = "", MathFeat* result = nullptr)
    {
        CountPtr<Feature> f(new Feature);
        f->setId(id);
        f->setName(String(name));
        if (result != nullptr)
            f->setMathFeat(CountPtr<MathFeat>(result));
        return f;
    }
    static void addNumbered(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            list().add(feature());
    }
    static std::vector<long> markedIds()
    {
        std::vector<long> ids;
        for (uint32_t i = 0; i < gMarkedFeatureIds.count(); ++i) {
            long id = 0;
            gMarkedFeatureIds.get(i, id);
            ids.push_back(id);
        }
        return ids;
    }
    // A constructed feature whose result names its parents.
    static CountPtr<Feature> constructed(int32_t id, const char* name, std::initializer_list<const char*> parents)
    {
        CountPtr<Feature> f = feature(id, name, new MathPoint);
        CountPtr<ParentNameList> names(new ParentNameList);
        for (const char* parent : parents)
            names->append(CountPtr<String>(new String(parent)));
        f->getMathFeat()->setParentNames(names);
        f->counts().setFeatureCount(static_cast<int32_t>(parents.size()));
        return f;
    }

    bool mFull3D = false;
    bool mZAxis = true;
    int32_t mRows = FeatureList::kDefaultRows;
    std::optional<ScopedService<PartModel>> mPartModelInstalled;
    std::optional<ScopedService<DatumFeatureList>> mDatumListInstalled;
};
