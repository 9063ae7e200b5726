#pragma once
// A plus-minus tolerance on each coordinate of a round feature's centre and on its size, the
// diameter or, when the flag says so, the radius. The coordinates are in the order of the
// projection the feature was made in, as for BiDir2Tol. Every part is judged by itself: any
// failing part fails the whole, all passing pass it, anything else leaves it not evaluated. Its
// values give the size as the radius or the diameter, by the kind held, and leave the other
// missing; nothing here converts between the two.
//
// A record holds the base keys, the four parts' whole records one after another (the same key
// names again, read back in the order written), the flag and the projection; all of it is checked
// before the object takes any.

#include "tolerances/core/BiDir2Tol.h"

class BiDir2WithSizeTol : public BiDirCentreTol {
public:
    // A size part of this axis id names the tolerance a width.
    static constexpr int16_t kWidthAxis = 5;

    BiDir2WithSizeTol(int32_t featureId, int32_t featureType);
    BiDir2WithSizeTol(int32_t featureId, int32_t featureType, const BiDirTol& x, const BiDirTol& y, const BiDirTol& z,
                      const BiDirTol& size, bool isRadius, int32_t projection);

    // Copies the parts as they are; does not evaluate.
    void setValues(const BiDirTol& x, const BiDirTol& y, const BiDirTol& z, const BiDirTol& size, bool isRadius,
                   int32_t projection);
    // A copy: edit it and hand it back through setValues.
    BiDirTol getSizeTol() const { return mSizeTol; }
    bool isRadius() const { return m_isRadius != 0; }

    int32_t evaluate() override;
    // 0..3 the X, Y, Z and size part; -1 all four; anything else false.
    bool isUnsetAt(int32_t index) const override;
    int32_t getObjectSize() const override;
    String getAbbrevText() const override;
    String getNameText() const override;
    bool write(TokenFile& file) const override;
    bool read(TokenFile& file) override;

    // The coordinates and the size, as radius or diameter by the kind held.
    TolValues values() const override;
    int32_t getProjection() const override { return m_projection; }

private:
    BiDirTol mSizeTol;
    uint8_t m_isRadius;
    int32_t m_projection;
};
