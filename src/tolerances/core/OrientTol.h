#pragma once
// Tolerances that judge a feature (the toleranced feature) against another feature of the
// feature list (the reference, named by id): perpendicularity, parallelism and coplanarity here,
// runout and concentricity in RunoutTol.h. Each has the actual and zone of a form tolerance; the
// actual is the width found by the last evaluation that came through, and a copy shows 0 until
// it is evaluated again.
//
// An evaluation looks both features up again (nothing of the reference is cached), brings the
// reference's result into the frame the toleranced feature was measured in and takes from it a
// direction: a plane's normal, or for any other reference the direction from its start to its
// end. The width is then taken from the feature's own start and end, or as the spread of its
// probe-compensated points along a direction. Whatever keeps the width from being had fails the
// tolerance and leaves the actual as it was; an unset tolerance passes without a look.

#include "containers/CountPtr.h"
#include "posvec/UnitVec.h"
#include "tolerances/core/FormTol.h"
#include "tolerances/core/TolFeatureView.h"

class MathFeat;

class OrientTol : public FormTol {
public:
    // The actual becomes 0; the values are kept as given.
    void setValues(double zone, uint16_t refType, uint16_t refId);
    // Carried for the windows; no evaluation reads it.
    uint16_t getRefType() const { return m_refType; }
    uint16_t getRefId() const { return m_refId; }

    // Pass while unset; else fail unless both features and the width can be had, then the width
    // is stored and judged.
    int32_t evaluate() override;
    int32_t getObjectSize() const override;
    bool write(TokenFile& file) const override;
    bool read(TokenFile& file) override;

protected:
    OrientTol(int32_t featureId, int32_t featureType, int32_t type, ToleranceGroup group, double zone, uint16_t refType,
              uint16_t refId);
    // The zone and the ids of the other; the actual starts again from 0.
    OrientTol(const OrientTol& other);
    OrientTol& operator=(const OrientTol& other);

    // Which datum feature stands in for a reference that is gone.
    enum class DatumStandIn { kNone, kPrimary, kSecondary, kByProjection };

    // How a kind finds its reference: the datum feature standing in, and whether a reference in
    // another projection is refused.
    struct Rules {
        DatumStandIn standIn;
        bool sameProjection;
    };
    // The two features of an evaluation; reference is the reference's result in the toleranced
    // feature's measure frame.
    struct Setting {
        TolFeatureView feature;
        TolFeatureView referenceFeature;
        CountPtr<MathFeat> reference;
    };
    virtual Rules rules() const = 0;
    // The width of the kind; false when it cannot be had.
    virtual bool measure(const Setting& setting, double& actual) const = 0;
    // Finds both features (the datum feature when the reference is gone) and converts the
    // reference; sameProjection refuses a reference in another projection.
    bool prepare(DatumStandIn standIn, bool sameProjection, Setting& out) const;
    // The reference's direction: a plane's normal, else start to end.
    static bool referenceDirection(const Setting& setting, UnitVec& out);
    // The extent of the feature's points along d, each moved by its tip radius along d or -d as
    // the first point's direction says when compensate is set.
    static bool pointSpread(const TolFeatureView& feature, const UnitVec& d, bool compensate, double& out);
    // Lines, cylinders and cones: the kinds with an axis segment.
    static bool hasAxis(int32_t type);
    // The reference's label, in the buffer every reference text shares; "DNA" when it is gone.
    const char* referenceText() const;
    // The actual, the zone and the reference text: what a kind answers as its own.
    TolZone referenceZone() const { return {getAct(), getZone(), referenceText()}; }

private:
    uint16_t m_refType;
    uint16_t m_refId;
};

class PerpendicularityTol : public OrientTol {
public:
    PerpendicularityTol(int32_t featureId, int32_t featureType) : PerpendicularityTol(featureId, featureType, 0, 0, 0)
    {}
    PerpendicularityTol(int32_t featureId, int32_t featureType, double zone, uint16_t refType, uint16_t refId)
        : OrientTol(featureId, featureType, kTolTypePerpendicularity, kTolGroupPerpendicularity, zone, refType, refId)
    {}
    TolValues values() const override
    {
        TolValues v = OrientTol::values();
        v.perpendicularity = referenceZone();
        return v;
    }

protected:
    Rules rules() const override;
    bool measure(const Setting& setting, double& actual) const override;
};

class ParallelismTol : public OrientTol {
public:
    ParallelismTol(int32_t featureId, int32_t featureType) : ParallelismTol(featureId, featureType, 0, 0, 0) {}
    ParallelismTol(int32_t featureId, int32_t featureType, double zone, uint16_t refType, uint16_t refId)
        : OrientTol(featureId, featureType, kTolTypeParallelism, kTolGroupParallelism, zone, refType, refId)
    {}
    TolValues values() const override
    {
        TolValues v = OrientTol::values();
        v.parallelism = referenceZone();
        return v;
    }

protected:
    Rules rules() const override;
    bool measure(const Setting& setting, double& actual) const override;
};

// Its values answer as a parallelism.
class CoplanarityTol : public OrientTol {
public:
    CoplanarityTol(int32_t featureId, int32_t featureType) : CoplanarityTol(featureId, featureType, 0, 0, 0) {}
    CoplanarityTol(int32_t featureId, int32_t featureType, double zone, uint16_t refType, uint16_t refId)
        : OrientTol(featureId, featureType, kTolTypeCoplanarity, kTolGroupParallelism, zone, refType, refId)
    {}
    TolValues values() const override
    {
        TolValues v = OrientTol::values();
        v.parallelism = referenceZone();
        return v;
    }

protected:
    Rules rules() const override;
    bool measure(const Setting& setting, double& actual) const override;
};
