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

    double getNomX() const override { return mParts[0].getNom(); }
    double getNomY() const override { return mParts[1].getNom(); }
    double getNomZ() const override { return mParts[2].getNom(); }
    double getNomXDist() const override { return mParts[0].getNom(); }
    double getNomYDist() const override { return mParts[1].getNom(); }
    double getNomZDist() const override { return mParts[2].getNom(); }
    double getNomLDist() const override { return mParts[3].getNom(); }
    double getActX() const override { return mParts[0].getAct(); }
    double getActY() const override { return mParts[1].getAct(); }
    double getActZ() const override { return mParts[2].getAct(); }
    double getActXDist() const override { return mParts[0].getAct(); }
    double getActYDist() const override { return mParts[1].getAct(); }
    double getActZDist() const override { return mParts[2].getAct(); }
    double getActLDist() const override { return mParts[3].getAct(); }
    double getDevX() const override { return mParts[0].getDeviation(); }
    double getDevY() const override { return mParts[1].getDeviation(); }
    double getDevZ() const override { return mParts[2].getDeviation(); }
    double getDevXDist() const override { return mParts[0].getDeviation(); }
    double getDevYDist() const override { return mParts[1].getDeviation(); }
    double getDevZDist() const override { return mParts[2].getDeviation(); }
    double getDevLDist() const override { return mParts[3].getDeviation(); }
    double getUpperX() const override { return mParts[0].getUpperLimit(); }
    double getUpperY() const override { return mParts[1].getUpperLimit(); }
    double getUpperZ() const override { return mParts[2].getUpperLimit(); }
    double getUpperXDist() const override { return mParts[0].getUpperLimit(); }
    double getUpperYDist() const override { return mParts[1].getUpperLimit(); }
    double getUpperZDist() const override { return mParts[2].getUpperLimit(); }
    double getUpperLDist() const override { return mParts[3].getUpperLimit(); }
    double getLowerX() const override { return mParts[0].getLowerLimit(); }
    double getLowerY() const override { return mParts[1].getLowerLimit(); }
    double getLowerZ() const override { return mParts[2].getLowerLimit(); }
    double getLowerXDist() const override { return mParts[0].getLowerLimit(); }
    double getLowerYDist() const override { return mParts[1].getLowerLimit(); }
    double getLowerZDist() const override { return mParts[2].getLowerLimit(); }
    double getLowerLDist() const override { return mParts[3].getLowerLimit(); }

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

    double getNomLength() const override { return mParts[3].getNom(); }
    double getNomWidth() const override { return mParts[4].getNom(); }
    double getActLength() const override { return mParts[3].getAct(); }
    double getActWidth() const override { return mParts[4].getAct(); }
    double getDevLength() const override { return mParts[3].getDeviation(); }
    double getDevWidth() const override { return mParts[4].getDeviation(); }
    double getUpperLength() const override { return mParts[3].getUpperLimit(); }
    double getUpperWidth() const override { return mParts[4].getUpperLimit(); }
    double getLowerLength() const override { return mParts[3].getLowerLimit(); }
    double getLowerWidth() const override { return mParts[4].getLowerLimit(); }
};
