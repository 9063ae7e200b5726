#pragma once
// The datum operations that show message boxes, record program steps and push undo live above
// the toolkit and the part programs; the geometry reaches them through this one links object.
// Until the program installs its own, the defaults do nothing and the first call of each logs
// "DatumLinks::<function> not connected".

#include <cstdint>

#include "containers/CountPtr.h"

class MathFeat;

class DatumLinks {
public:
    virtual ~DatumLinks() = default;
    virtual void zeroAxes(int32_t code);
    virtual void preset(int32_t code, const double values[3]);
    virtual void presetQ(int32_t code, const double* value);
    // The defaults answer false: nothing was installed.
    virtual bool zeroOnFeature(int32_t id, const CountPtr<MathFeat>& result, int32_t code);
    virtual bool primaryOnFeat(int32_t id, const CountPtr<MathFeat>& result, int32_t code);
    virtual bool skew(int32_t id, const CountPtr<MathFeat>& line, int32_t code, bool rotated, int32_t largestAxis);
    // The saved coordinate systems' refusal box (a text key) and their recorded steps; a save
    // step goes before the last step that uses the feature unless the id is 0.
    virtual void showUcsMessage(const char* key);
    virtual void recordSaveUcs(int32_t ucsId, int32_t beforeFeatureId);
    virtual void recordSelectUcs(int32_t ucsId);
};

// The links in use; never null. The object is not owned; null puts the defaults back.
DatumLinks& datumLinks();
void setDatumLinks(DatumLinks* links);
