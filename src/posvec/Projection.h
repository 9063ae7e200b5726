#pragma once
// A projection names the plane in which a feature is taken: none of the planes (3D), one of the
// three coordinate planes, or no projection at all. The vector classes use the code as their
// plane index. The geometry code builds on this class, hence the virtual getCode.

#include <cstdint>

class Projection {
public:
    enum Code : int32_t { k3D = 0, kYZ = 1, kZX = 2, kXY = 3, kNone = 4 };

    Projection() = default;
    explicit Projection(int32_t code) : mCode(code) {}
    Projection(const Projection&) = default;
    Projection& operator=(const Projection&) = default;

    // First in the table of virtual operations, as the geometry code expects.
    virtual int32_t getCode() const { return mCode; }
    virtual ~Projection() = default;
    void setCode(int32_t code) { mCode = code; }

    // "3D", "YZ", "ZX", "XY" or "**"; a code outside 0..4 also shows as "**".
    static const char* nameOf(int32_t code)
    {
        static const char* const kNames[] = {"3D", "YZ", "ZX", "XY", "**"};
        return code >= 0 && code <= 3 ? kNames[code] : kNames[4];
    }
    const char* getName() const { return nameOf(getCode()); }

    // Takes the other's getCode, so a system projection hands over its current code.
    void assign(const Projection& other) { mCode = other.getCode(); }
    bool is(int32_t code) const { return getCode() == code; }
    bool isProjected() const { return getCode() != k3D; }
    bool isYZ() const { return getCode() == kYZ; }
    bool isZX() const { return getCode() == kZX; }
    bool isXY() const { return getCode() == kXY; }
    // As getName, but a code outside 0..4 is "Unknown Projection".
    static const char* textOf(int32_t code) { return code >= 0 && code <= 4 ? nameOf(code) : "Unknown Projection"; }
    const char* getText() const { return textOf(getCode()); }

    // Axis indexes (0 x, 1 y, 2 z) of the plane's first, second and normal axis; codes other
    // than YZ and ZX answer those of XY.
    int32_t firstAxisIndex() const { return isYZ() ? 1 : isZX() ? 2 : 0; }
    int32_t secondAxisIndex() const { return isYZ() ? 2 : isZX() ? 0 : 1; }
    int32_t normalAxisIndex() const { return isYZ() ? 0 : isZX() ? 1 : 2; }

    bool operator==(const Projection& other) const { return getCode() == other.getCode(); }

private:
    int32_t mCode = k3D;
};
