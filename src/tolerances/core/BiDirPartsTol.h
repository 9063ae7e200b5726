#pragma once
// Plus-minus tolerances of several values: the three display coordinates and a length
// (BiDir3Tol), and in BiDir4Tol a width after them. Each serves under two type codes, position
// (3, 4) and distance (16, 17); the code and group are given at construction and change nothing
// in the class. Every part is judged by itself: any failing part fails the whole, all passing pass
// it, anything else leaves it not evaluated. An unset part passes, so a tolerance with limits on
// some rows only is judged on those rows.
//
// The length part's axis id names the tolerance: 5 (the length of a distance) gives "TolWidth",
// any other "TolBidir". The parts' axis ids are set by whoever builds them and only read here.

#include "tolerances/core/BiDirTol.h"

// What the two share: the parts in order X, Y, Z, length[, width], and the projection code.
class BiDirPartsTol : public Tol {
public:
    static constexpr int32_t kMostParts = 5;

    int32_t evaluate() override;
    // 0 .. parts - 1 one part, -1 all of them; false for any other index.
    bool isUnsetAt(int32_t index) const override;
    String getAbbrevText() const override;
    String getNameText() const override;
    bool write(TokenFile& file) const override;
    bool read(TokenFile& file) override;
    int32_t getProjection() const override { return m_projection; }

    // Copies: edit one and hand it back through the class's setValues.
    BiDirTol getXTol() const { return mParts[0]; }
    BiDirTol getYTol() const { return mParts[1]; }
    BiDirTol getZTol() const { return mParts[2]; }
    BiDirTol getLengthTol() const { return mParts[3]; }

    // The coordinates, which are also the distances, and the length; a class with a width adds it.
    TolValues values() const override;

protected:
    BiDirPartsTol(int32_t featureId, int32_t featureType, int32_t type, ToleranceGroup group, int32_t partCount);
    // Copies the given parts (partCount of them) and the projection; does not evaluate.
    void setParts(const BiDirTol* parts, int32_t projection);

    BiDirTol mParts[kMostParts];
    int32_t mPartCount;
    int32_t m_projection;
};

class BiDir3Tol : public BiDirPartsTol {
public:
    BiDir3Tol(int32_t featureId, int32_t featureType, int32_t type, ToleranceGroup group);
    BiDir3Tol(int32_t featureId, int32_t featureType, const BiDirTol& x, const BiDirTol& y, const BiDirTol& z,
              const BiDirTol& length, int32_t type, ToleranceGroup group, int32_t projection);

    void setValues(const BiDirTol& x, const BiDirTol& y, const BiDirTol& z, const BiDirTol& length, int32_t projection);
    int32_t getObjectSize() const override { return int32_t(sizeof(BiDir3Tol)); }
};

class BiDir4Tol : public BiDirPartsTol {
public:
    BiDir4Tol(int32_t featureId, int32_t featureType, int32_t type, ToleranceGroup group);
    BiDir4Tol(int32_t featureId, int32_t featureType, const BiDirTol& x, const BiDirTol& y, const BiDirTol& z,
              const BiDirTol& length, const BiDirTol& width, int32_t type, ToleranceGroup group, int32_t projection);

    void setValues(const BiDirTol& x, const BiDirTol& y, const BiDirTol& z, const BiDirTol& length,
                   const BiDirTol& width, int32_t projection);
    BiDirTol getWidthTol() const { return mParts[4]; }
    int32_t getObjectSize() const override { return int32_t(sizeof(BiDir4Tol)); }

    TolValues values() const override;
};
