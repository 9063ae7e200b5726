#pragma once
// The display resolution that decides when a deviation is worth magnifying: the display
// settings' own, unless a test installs its hook. A parent feature's result comes from the part
// model (PartModel::findParentResult).

#include "containers/CountPtr.h"

class MathFeat;
class String;

struct PartViewLinks {
    // The inch resolution when the display shows inches, else the millimetre resolution; 0 until
    // the display settings exist.
    double (*displayResolution)() = nullptr;
};

extern PartViewLinks gPartViewLinks;

double partViewDisplayResolution();
