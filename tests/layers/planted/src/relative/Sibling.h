#pragma once
// Found beside Relative.cpp, before the module folders.
inline int siblingValue() { return 1; }
