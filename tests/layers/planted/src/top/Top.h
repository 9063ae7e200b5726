#pragma once
inline int topValue() { return 3; }
