#pragma once
// True position of a round feature together with its size. The position is the whole true position
// tolerance (its values, order of coordinates and computation); the size is a plus-minus tolerance
// of the diameter or, when the flag says so, the radius, of a boss (external: pin, shaft) or a bore
// (internal: hole). The tolerance passes when the position lies within the allowed zone and the
// size within its limits; the kinds differ only in the allowed zone:
//   RFSWithSizeTol  the stated zone;
//   MMCTol          the zone plus the distance of the actual size from the maximum material size
//                   (the upper limit of a boss, the lower limit of a bore);
//   LMCTol          the zone plus its distance from the least material size (the lower limit of a
//                   boss, the upper limit of a bore).
// The bonus never exceeds the size band, and a radius earns twice its distance, as the zone is a
// diameter. Nothing here converts between radius and diameter: the size holds what the flag says.
//
// A record holds the position's keys, then the size's whole record (its own base keys again, read
// back in the order written) and both flags; all of it is checked before the object takes any.

#include "tolerances/core/BiDirTol.h"
#include "tolerances/core/RFSTol.h"

class BossBoreTol : public RFSTol {
public:
    BossBoreTol(int32_t featureId, int32_t featureType);
    BossBoreTol(int32_t featureId, int32_t featureType, double xAct, double yAct, double zAct, double xNom, double yNom,
                double zNom, double diameterZone, const BiDirTol& sizeTol, bool isBoss, bool isRadius,
                int32_t projection);

    // Stores the values as given; does not evaluate.
    void setValues(double xAct, double yAct, double zAct, double xNom, double yNom, double zNom, double diameterZone,
                   const BiDirTol& sizeTol, bool isBoss, bool isRadius, int32_t projection);
    bool isBoss() const { return m_isBoss != 0; }
    bool isRadius() const { return m_isRadius != 0; }
    // A copy: read the size through its getters.
    BiDirTol getSizeTol() const { return m_sizeTol; }
    // The position alone against the allowed zone, stored as the result and answered.
    int32_t evaluatePositionPart() { return evaluatePositionVerdict(); }

    int32_t evaluate() override;
    int32_t getObjectSize() const override;
    // The texts of the kind's type code; this class keeps those of the true position.
    String getAbbrevText() const override;
    String getNameText() const override;
    bool write(TokenFile& file) const override;
    bool read(TokenFile& file) override;
    // The position's values, the size as radius or diameter by the kind held, the allowed zone as
    // the upper limit and the bonus: the allowed zone less the stated one.
    TolValues values() const override;
    // Missing while unset, else the allowed zone rounded.
    double getEvaluationZone() const override;

    // The zone the true position may reach; missing while unset. Regardless of size (this class and
    // RFSWithSizeTol) the stated zone rounded.
    virtual double getAllowedZone() const;

protected:
    // The forms of the kinds: the type code replaces that of the true position.
    BossBoreTol(int32_t featureId, int32_t featureType, int32_t type);
    BossBoreTol(int32_t featureId, int32_t featureType, int32_t type, double xAct, double yAct, double zAct,
                double xNom, double yNom, double zNom, double diameterZone, const BiDirTol& sizeTol, bool isBoss,
                bool isRadius, int32_t projection);

private:
    BiDirTol m_sizeTol;
    uint8_t m_isBoss;
    uint8_t m_isRadius;
};

// A kind's two constructor forms: (feature id, feature type) for the record reader, and with the
// values, the size, the material side, the kind of size and the projection.
template <int32_t Type, class Base>
class SizeKind : public Base {
public:
    SizeKind(int32_t featureId, int32_t featureType) : Base(featureId, featureType, Type) {}
    SizeKind(int32_t featureId, int32_t featureType, double xAct, double yAct, double zAct, double xNom, double yNom,
             double zNom, double diameterZone, const BiDirTol& sizeTol, bool isBoss, bool isRadius, int32_t projection)
        : Base(featureId, featureType, Type, xAct, yAct, zAct, xNom, yNom, zNom, diameterZone, sizeTol, isBoss,
               isRadius, projection)
    {}
};

class RFSWithSizeTol : public SizeKind<kTolTypeRfsWithSize, BossBoreTol> {
public:
    using SizeKind::SizeKind;
};

// What the two material conditions share: the bonus of a boss is measured from its upper size limit
// at maximum material condition and from its lower at least; a bore's from the other limit.
class MaterialConditionTol : public BossBoreTol {
public:
    double getAllowedZone() const override;
    // Missing while unset.
    virtual double getTruePosition() const;

protected:
    using BossBoreTol::BossBoreTol;

private:
    double bonus(bool fromUpper) const;
};

class MMCTol : public SizeKind<kTolTypeMmc, MaterialConditionTol> {
public:
    using SizeKind::SizeKind;
};

class LMCTol : public SizeKind<kTolTypeLmc, MaterialConditionTol> {
public:
    using SizeKind::SizeKind;
};
