#pragma once
// The drawing types that headers elsewhere name without needing their definitions.

class DeviceContext;
struct ScrBitmap;
class ScrPoint;
class ScrRect;
