#pragma once
// Plus-minus tolerances of one value: a nominal with separate lower and upper zones. BiDirTol is
// the part from which every composite of several values is built (it keeps type code 0 and is
// never a tolerance of a feature by itself); AngleTol, LineAngleTol and ConeAngleTol are the same
// tolerance of an angle, held in radians and rounded with the angle step.
//
// Zones are magnitudes and nothing normalises them, so a negative zone moves its limit across the
// nominal. Values are stored exactly as given (limits turn into zones by subtraction); the getters
// and the evaluation round them to the display, which keeps a stored nominal from drifting when
// the display unit changes. Code that carries a stored value forward copies the part rather than
// passing a rounded getter back in.

#include "tolerances/core/Tol.h"

class BiDirTol : public Tol {
public:
    BiDirTol(int32_t featureId, int32_t featureType);
    // Stores through setValues.
    BiDirTol(int32_t featureId, int32_t featureType, int16_t axisId, double actual, double nominal, double lower,
             double upper, int32_t limitsGiven);

    // limitsGiven 0: lower and upper are zones; otherwise limits, turned into zones around the
    // nominal (missing when the limit or the nominal is).
    void setValues(int16_t axisId, const double& actual, const double& nominal, const double& lower,
                   const double& upper, int32_t limitsGiven);

    int16_t getAxisId() const { return m_axis_id; }
    // Rounded to the display.
    double getAct() const;
    double getNom() const;
    double getLowerZone() const;
    double getUpperZone() const;
    double getLowerLimit() const;
    double getUpperLimit() const;
    // As given, unrounded: what an edit carries forward where the operator changed nothing.
    double storedAct() const { return m_act; }
    double storedNom() const { return m_nom; }
    double storedLowerZone() const { return m_lowerZone; }
    double storedUpperZone() const { return m_upperZone; }
    // How far the actual lies inside the upper (lower) limit; missing while unset.
    double getUpperMargin() const;
    double getLowerMargin() const;

    bool isUnset() const override;
    int32_t evaluate() override;
    int32_t getObjectSize() const override;
    String getAbbrevText() const override;
    String getNameText() const override;
    bool write(TokenFile& file) const override;
    bool read(TokenFile& file) override;
    bool isUnsetAt(int32_t index) const override;

    // Actual minus nominal; missing when the nominal is.
    virtual double getDeviation() const;
    // The part as one quantity of a composite's values.
    TolFigures figures() const { return {getNom(), getAct(), getDeviation(), getUpperLimit(), getLowerLimit()}; }

    // The whole record of a part, checked before the part takes it; composites read all their
    // parts first and take them together.
    struct Record {
        BaseRecord base;
        double act = 0.0;
        double nom = 0.0;
        double lowerZone = 0.0;
        double upperZone = 0.0;
        int16_t axisId = 0;
    };
    bool readRecord(TokenFile& file, Record& out) const;
    void takeRecord(const Record& record);

private:
    double m_act;
    double m_nom;
    double m_lowerZone;
    double m_upperZone;
    int16_t m_axis_id;
};

// The result of a composite of parts, each evaluated by itself: any part failing fails the whole,
// all passing pass it, anything else leaves it not evaluated.
int32_t combinedPartResult(const int32_t* results, int32_t count);

// What the three angle tolerances share; they differ only in their type code.
class BiDirAngleTol : public BiDirTol {
public:
    String getAbbrevText() const override;
    String getNameText() const override;
    // Missing while unset.
    double getDeviation() const override;

    TolValues values() const override;

protected:
    BiDirAngleTol(int32_t featureId, int32_t featureType, int32_t type);
    BiDirAngleTol(int32_t featureId, int32_t featureType, int32_t type, int16_t axisId, double actual, double nominal,
                  double lower, double upper, int32_t limitsGiven);
};

class AngleTol : public BiDirAngleTol {
public:
    AngleTol(int32_t featureId, int32_t featureType) : BiDirAngleTol(featureId, featureType, kTolTypeAngle) {}
    AngleTol(int32_t featureId, int32_t featureType, int16_t axisId, double actual, double nominal, double lower,
             double upper, int32_t limitsGiven)
        : BiDirAngleTol(featureId, featureType, kTolTypeAngle, axisId, actual, nominal, lower, upper, limitsGiven)
    {}
    int32_t getObjectSize() const override { return int32_t(sizeof(AngleTol)); }
};

class LineAngleTol : public BiDirAngleTol {
public:
    LineAngleTol(int32_t featureId, int32_t featureType) : BiDirAngleTol(featureId, featureType, kTolTypeLineAngle) {}
    LineAngleTol(int32_t featureId, int32_t featureType, int16_t axisId, double actual, double nominal, double lower,
                 double upper, int32_t limitsGiven)
        : BiDirAngleTol(featureId, featureType, kTolTypeLineAngle, axisId, actual, nominal, lower, upper, limitsGiven)
    {}
    int32_t getObjectSize() const override { return int32_t(sizeof(LineAngleTol)); }
};

class ConeAngleTol : public BiDirAngleTol {
public:
    ConeAngleTol(int32_t featureId, int32_t featureType) : BiDirAngleTol(featureId, featureType, kTolTypeConeAngle) {}
    ConeAngleTol(int32_t featureId, int32_t featureType, int16_t axisId, double actual, double nominal, double lower,
                 double upper, int32_t limitsGiven)
        : BiDirAngleTol(featureId, featureType, kTolTypeConeAngle, axisId, actual, nominal, lower, upper, limitsGiven)
    {}
    int32_t getObjectSize() const override { return int32_t(sizeof(ConeAngleTol)); }
};
