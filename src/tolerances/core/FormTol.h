#pragma once
// Form tolerances: the form error of one feature judged by itself against a zone. Circularity is
// FormTol; straightness, cylindricity and flatness are its siblings, not kinds of it, and differ
// in one point: they are never unset, so with no zone given (kTolMissing) they pass by the
// comparison. FormTol is also the base of the tolerances that judge a feature against a
// reference feature (OrientTol.h).
//
// The actual and the zone are lengths held as given; the getters and the comparison round them
// to the display, so a zone and an actual that show the same digits pass.

#include "tolerances/core/Tol.h"

// What the four kinds share: the two values, their record and the pass rule.
class FormZoneTol : public Tol {
public:
    void setActAndZone(double act, double zone);
    // Does not evaluate.
    void setAct(double act);
    // Rounded to the display.
    double getAct() const;
    double getZone() const;
    // As given, unrounded: what an edit carries forward where the operator changed nothing.
    double storedAct() const { return m_act; }
    double storedZone() const { return m_zone; }

    // Pass (2) unless set and the rounded zone is below the rounded actual (or either is not a
    // number): fail (1).
    int32_t evaluate() override;
    int32_t getObjectSize() const override;
    String getAbbrevText() const override;
    String getNameText() const override;
    bool write(TokenFile& file) const override;
    bool read(TokenFile& file) override;
    // The actual and zone as the form's; a class judged against a reference answers as its kind.
    TolValues values() const override;
    bool isUnsetAt(int32_t) const override { return isUnset(); }

protected:
    FormZoneTol(int32_t featureId, int32_t featureType, int32_t type, ToleranceGroup group, double act, double zone);

    struct FormRecord {
        BaseRecord base;
        double act = 0.0;
        double zone = 0.0;
    };
    bool readFormRecord(TokenFile& file, FormRecord& out) const;
    void takeFormRecord(const FormRecord& record);

private:
    double m_act;
    double m_zone;
};

// Circularity.
class FormTol : public FormZoneTol {
public:
    FormTol(int32_t featureId, int32_t featureType) : FormTol(featureId, featureType, 0.0, 0.0) {}
    FormTol(int32_t featureId, int32_t featureType, double act, double zone)
        : FormZoneTol(featureId, featureType, kTolTypeCircularity, kTolGroupCircularity, act, zone)
    {}
    // No zone given.
    bool isUnset() const override;

protected:
    // For the kinds with a reference feature.
    FormTol(int32_t featureId, int32_t featureType, int32_t type, ToleranceGroup group)
        : FormZoneTol(featureId, featureType, type, group, 0.0, 0.0)
    {}
};

class StraightnessTol : public FormZoneTol {
public:
    StraightnessTol(int32_t featureId, int32_t featureType) : StraightnessTol(featureId, featureType, 0.0, 0.0) {}
    StraightnessTol(int32_t featureId, int32_t featureType, double act, double zone)
        : FormZoneTol(featureId, featureType, kTolTypeStraightness, kTolGroupStraightness, act, zone)
    {}
};

class CylindricityTol : public FormZoneTol {
public:
    CylindricityTol(int32_t featureId, int32_t featureType) : CylindricityTol(featureId, featureType, 0.0, 0.0) {}
    CylindricityTol(int32_t featureId, int32_t featureType, double act, double zone)
        : FormZoneTol(featureId, featureType, kTolTypeCylindricity, kTolGroupCylindricity, act, zone)
    {}
};

class FlatnessTol : public FormZoneTol {
public:
    FlatnessTol(int32_t featureId, int32_t featureType) : FlatnessTol(featureId, featureType, 0.0, 0.0) {}
    FlatnessTol(int32_t featureId, int32_t featureType, double act, double zone)
        : FormZoneTol(featureId, featureType, kTolTypeFlatness, kTolGroupFlatness, act, zone)
    {}
};
