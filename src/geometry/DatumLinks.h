#pragma once
// The datum operations that show message boxes, record program steps and push undo live above
// the toolkit and the part programs; the geometry reaches them through this one links object.
// Until the program installs its own, the defaults do nothing and the first call of each logs
// "DatumLinks::<function> not connected".

#include <cstdint>

class DatumLinks {
public:
    virtual ~DatumLinks() = default;
    virtual void zeroAxes(int32_t code);
    virtual void preset(int32_t code, const double values[3]);
    virtual void presetQ(int32_t code, const double* value);
};

// The links in use; never null. The object is not owned; null puts the defaults back.
DatumLinks& datumLinks();
void setDatumLinks(DatumLinks* links);
