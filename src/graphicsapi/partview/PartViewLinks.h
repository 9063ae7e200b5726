#pragma once
// What the part view takes from modules built after it: the display resolution that decides when
// a deviation is worth magnifying, and the lookup of a parent feature's result by name. Each is a
// hook with a default; the feature model installs its lookup at start-up, tests install their own.

#include "containers/CountPtr.h"

class MathFeat;
class String;

struct PartViewLinks {
    // The inch resolution when the display shows inches, else the millimetre resolution; 0 until
    // the display settings exist.
    double (*displayResolution)() = nullptr;
    // The result of the feature of that name; false when there is none.
    bool (*findParentResult)(const String& name, CountPtr<MathFeat>& out) = nullptr;
};

extern PartViewLinks gPartViewLinks;

double partViewDisplayResolution();
bool findPartViewParent(const String& name, CountPtr<MathFeat>& out);
