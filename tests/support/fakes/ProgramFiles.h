#pragma once
// For a test that records or runs part programs: a program file holds the part's features, so
// the feature model answers the frames' record (with a feature list of its own when none is
// there) for the life of the scope, a fixture member.
#include "features/FeatureDatumLinks.h"
#include "features/FeatureList.h"

class ProgramFilesScope {
public:
    ProgramFilesScope() : mOld(&datumFeatureLinks()), mOwnList(!gFeatureList.isValid())
    {
        setDatumFeatureLinks(&featureDatumLinks());
        if (mOwnList)
            gFeatureList = new FeatureList;
    }
    ~ProgramFilesScope()
    {
        if (mOwnList)
            gFeatureList = nullptr;
        setDatumFeatureLinks(mOld);
    }
    ProgramFilesScope(const ProgramFilesScope&) = delete;
    ProgramFilesScope& operator=(const ProgramFilesScope&) = delete;

private:
    DatumFeatureLinks* mOld;
    bool mOwnList;
};
