#pragma once
// True position regardless of feature size: the diameter of the smallest circle (in a plane
// projection) or sphere (in "3D") about the nominal position that holds the actual position,
// judged against a diameter zone. A cylinder in "3D" is judged in the plane across its axis at
// both ends of the axis, and the end that gives the larger value becomes its actual.
//
// Coordinates are held in the order of the projection: "YZ" (Y, Z, X), "ZX" (Z, X, Y), "XY",
// "3D" and none (X, Y, Z). Values are held as given; the getters and the computation round them to
// the display. The size-dependent kinds derive from this class and change the zone it compares.

#include "tolerances/core/Tol.h"

struct TolFeatureView;

class RFSTol : public Tol {
public:
    RFSTol(int32_t featureId, int32_t featureType);
    RFSTol(int32_t featureId, int32_t featureType, double xAct, double yAct, double zAct, double xNom, double yNom,
           double zNom, double diameterZone, int32_t projection);
    RFSTol(const RFSTol& other);
    RFSTol& operator=(const RFSTol& other);

    // Does not evaluate.
    void setValues(double xAct, double yAct, double zAct, double xNom, double yNom, double zNom, double diameterZone,
                   int32_t projection);
    // Stores the actuals and evaluates.
    int32_t setActuals(double x, double y, double z);

    // Rounded to the display.
    double getZone() const;
    double getXAct() const;
    double getYAct() const;
    double getZAct() const;
    double getXNom() const;
    double getYNom() const;
    double getZNom() const;
    // As given, unrounded: what an edit carries forward where the operator changed nothing, and
    // what a rebuild carries forward.
    double storedXAct() const { return m_xAct; }
    double storedYAct() const { return m_yAct; }
    double storedZAct() const { return m_zAct; }
    double storedXNom() const { return m_xNom; }
    double storedYNom() const { return m_yNom; }
    double storedZNom() const { return m_zNom; }
    double storedZone() const { return m_diameterZone; }

    // All three nominals and the zone missing.
    bool isUnset() const override;
    int32_t evaluate() override;
    // As evaluate, without storing its own result; 0 when the nesting limit was reached.
    int32_t evaluatePosition() override;
    int32_t getObjectSize() const override;
    String getAbbrevText() const override;
    String getNameText() const override;
    bool write(TokenFile& file) const override;
    bool read(TokenFile& file) override;
    // The coordinates (each deviation missing when that nominal is) and the true position.
    TolValues values() const override;
    int32_t getProjection() const override { return m_projection; }
    bool isUnsetAt(int32_t) const override { return isUnset(); }

    // The true position (kTolMissing when it cannot be had); x, y, z receive the actual position
    // it belongs to (left alone while unset).
    virtual double computeTruePosition(double& x, double& y, double& z) const;
    // What the true position is compared with: missing while unset, else the zone.
    virtual double getEvaluationZone() const;

    // The position's record, checked before the object takes it, so that a kind with more parts
    // reads them all first.
    struct Record {
        BaseRecord base;
        double values[7] = {};
        int32_t projection = 0;
    };
    bool readRecord(TokenFile& file, Record& out) const;
    void takeRecord(const Record& record);

protected:
    // The position judged against the zone, stored as the result and answered. New actuals make
    // the whole tolerance evaluate again inside; a kind that also judges a size still answers the
    // position's own verdict here.
    int32_t evaluatePositionVerdict();

private:
    // kStore keeps the result of the round and answers what is stored at the end; kAnswer keeps
    // nothing of its own; kVerdict keeps and answers the verdict of this round.
    enum class Round { kStore, kAnswer, kVerdict };
    int32_t evaluateRound(Round mode);
    // The cylinder's axis end with the larger value, in the plane p across its axis.
    bool cylinderEnds(const TolFeatureView& feature, int32_t& p, double n1, double n2, double& value, double& x,
                      double& y, double& z) const;

    double m_xAct;
    double m_yAct;
    double m_zAct;
    double m_xNom;
    double m_yNom;
    double m_zNom;
    double m_diameterZone;
    int32_t m_projection;
    // Nesting of the running evaluation; never stored.
    int32_t m_evalDepth;
};
