#pragma once
// A plus-minus tolerance on each coordinate of a feature's position. The three parts hold the
// coordinates in the order of the projection the feature was made in ("XY", "3D" and none: X, Y,
// Z; "YZ": Y, Z, X; "ZX": Z, X, Y). Every part is judged by itself: any failing part fails the
// whole, all passing pass it, anything else leaves it not evaluated.

#include "tolerances/core/BiDirTol.h"

// The three coordinate parts and what they answer, shared by the tolerances that judge a position
// part by part.
class BiDirCentreTol : public Tol {
public:
    // Copies: edit one and hand it back through the class's setValues.
    BiDirTol getXTol() const { return mXTol; }
    BiDirTol getYTol() const { return mYTol; }
    BiDirTol getZTol() const { return mZTol; }

    // The three coordinates; a class with more parts adds its own.
    TolValues values() const override;

protected:
    struct CentreRecord {
        BiDirTol::Record x, y, z;
    };

    BiDirCentreTol(int32_t featureId, int32_t featureType);
    void setCentre(const BiDirTol& x, const BiDirTol& y, const BiDirTol& z);
    // Each part evaluated, its result into results[0..2].
    void evaluateCentre(int32_t* results);
    // 0..2 one part, -1 all three; anything else false.
    bool isCentreUnsetAt(int32_t index) const;
    bool writeCentre(TokenFile& file) const;
    // The parts' whole records one after another, checked before any is taken.
    bool readCentre(TokenFile& file, CentreRecord& out) const;
    void takeCentre(const CentreRecord& record);

private:
    BiDirTol mXTol;
    BiDirTol mYTol;
    BiDirTol mZTol;
};

class BiDir2Tol : public BiDirCentreTol {
public:
    BiDir2Tol(int32_t featureId, int32_t featureType);
    BiDir2Tol(int32_t featureId, int32_t featureType, const BiDirTol& x, const BiDirTol& y, const BiDirTol& z,
              int32_t projection);

    // Copies the parts as they are; does not evaluate.
    void setValues(const BiDirTol& x, const BiDirTol& y, const BiDirTol& z, int32_t projection);

    int32_t evaluate() override;
    bool isUnsetAt(int32_t index) const override { return isCentreUnsetAt(index); }
    int32_t getObjectSize() const override;
    String getAbbrevText() const override;
    String getNameText() const override;
    bool write(TokenFile& file) const override;
    bool read(TokenFile& file) override;
    int32_t getProjection() const override { return m_feat_projection; }

private:
    int32_t m_feat_projection;
};
