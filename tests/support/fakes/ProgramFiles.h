#pragma once
// For a test that records or runs part programs: a program file holds the part's features, so
// the feature model answers the frames' record (with a feature list of its own when none is
// there) for the life of the scope, a fixture member.
#include "features/core/FeatureList.h"
#include "features/core/PartModelService.h"
#include "services/ScopedService.h"

class ProgramFilesScope {
public:
    ProgramFilesScope()
    {
        if (mOwnList)
            gFeatureList = new FeatureList;
    }
    ~ProgramFilesScope()
    {
        if (mOwnList)
            gFeatureList = nullptr;
    }
    ProgramFilesScope(const ProgramFilesScope&) = delete;
    ProgramFilesScope& operator=(const ProgramFilesScope&) = delete;

private:
    ScopedService<PartModel> mInstalled{&partModelService(), partModel, setPartModel};
    ScopedService<DatumFeatureList> mListInstalled{&datumFeatureListService(), datumFeatureList, setDatumFeatureList};
    bool mOwnList = !gFeatureList.isValid();
};
