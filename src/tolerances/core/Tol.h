#pragma once
// Tolerances: what the operator applies to a feature's values to judge it pass or fail. A tolerance
// belongs to one feature, which it names by id and feature type code; it holds nominals and zones,
// takes its actuals from the feature, and is saved inside the feature's record.
//
// Words used here. A zone says how far a value may lie from its nominal: lower limit = nominal -
// lower zone, upper limit = nominal + upper zone. kTolMissing marks a value not given (a nominal,
// zone or actual); a tolerance that lacks a nominal or zone it needs is unset and passes. Results
// are 0 not evaluated, 1 fail, 2 pass. Values are held in millimetres and radians; they are
// rounded to the display step where they are shown and judged, so that pass or fail follows the
// digits the operator sees, and stored as given, so that switching the display unit back and
// forth leaves them as they were.
//
// A record comes from a part program, which may come from the USB drive: a read checks the whole
// record before it takes any of it, and refuses a record of another kind than the object's own,
// so that a tolerance is always of the class its type code names.

#include <cstdint>

#include "containers/CountPtr.h"
#include "tolerances/core/TolValues.h"

class String;
class TokenFile;

enum TolResult : int32_t { kTolNotEvaluated = 0, kTolFail = 1, kTolPass = 2 };

enum ToleranceGroup : int32_t {
    kTolGroupPosition = 0,
    kTolGroupConcentricity = 1,
    kTolGroupCircularity = 2,
    kTolGroupRunout = 3,
    kTolGroupParallelism = 4,  // and coplanarity
    kTolGroupPerpendicularity = 5,
    kTolGroupStraightness = 7,
    kTolGroupDistance = 8,
    kTolGroupAngle = 9,
    kTolGroupCylindricity = 10,
    kTolGroupFlatness = 11,
};

// Type codes; they are also the "toltype" of a saved feature. 14 is not assigned.
enum TolTypeCode : int32_t {
    kTolTypeNone = 0,
    kTolTypeBiDir2 = 1,
    kTolTypeBiDir2WithSize = 2,
    kTolTypeBiDir3 = 3,
    kTolTypeBiDir4 = 4,
    kTolTypeRfs = 5,
    kTolTypeRfsWithSize = 6,
    kTolTypeMmc = 7,
    kTolTypeLmc = 8,
    kTolTypeConcentricity = 9,
    kTolTypeCircularity = 10,
    kTolTypeRunout = 11,
    kTolTypeParallelism = 12,
    kTolTypePerpendicularity = 13,
    kTolTypeStraightness = 15,
    kTolTypeBiDir3Distance = 16,
    kTolTypeBiDir4Distance = 17,
    kTolTypeAngle = 18,
    kTolTypeLineAngle = 19,
    kTolTypeCylindricity = 20,
    kTolTypeFlatness = 21,
    kTolTypeConeAngle = 22,
    kTolTypeCoplanarity = 23,
};

// value rounded half away from zero to a whole number of steps, the count of steps held as a
// double. False, with out untouched, for a value that is missing, not finite or so large that no
// step of it can change, and for a step that is not a positive finite number.
bool roundToStep(double value, double step, double& out);

class Tol {
public:
    Tol(int32_t featureId, int32_t featureType);
    Tol(const Tol& other) = default;
    Tol& operator=(const Tol& other) = default;

    int32_t getResult() const { return m_tolResult; }
    void setResult(const int32_t& result) { m_tolResult = result; }
    int32_t getToleranceType() const { return m_toleranceType; }
    ToleranceGroup getToleranceGroup() const { return ToleranceGroup(m_toleranceGroup); }
    int32_t getFeatureId() const { return m_featureId; }
    int32_t getFeatureType() const { return m_featureType; }
    int16_t getLinearUnits() const { return m_linearUnits; }
    void setLinearUnits(int16_t linearUnits) { m_linearUnits = linearUnits; }
    bool isPolar() const { return m_isPolar != 0; }

    // In millimetres or radians, as the value; inch display rounds lengths in inch steps.
    double roundToDisplay(const double& value) const;
    // Inch or millimetre step for lengths, DMS or decimal-degree step (radians) for angles.
    double displayResolution() const;

    virtual ~Tol();
    virtual bool isUnset() const;
    virtual int32_t evaluate();
    virtual int32_t evaluatePosition();
    virtual int32_t getObjectSize() const;
    virtual String getAbbrevText() const;
    virtual String getNameText() const;
    virtual bool write(TokenFile& file) const;
    virtual bool read(TokenFile& file);

    // The values shown, as the class gives them.
    virtual TolValues values() const;

    // The projection code the tolerance was made in.
    virtual int32_t getProjection() const;

    // Whether one part of a tolerance of several parts is unset; -1 asks whether all are.
    virtual bool isUnsetAt(int32_t index) const;

protected:
    // The base keys of a record, read and checked before the object takes them.
    struct BaseRecord {
        int32_t type = 0;
        int32_t group = 0;
        int32_t result = 0;
        int16_t linearUnits = 1;
        int8_t isPolar = 0;
        int32_t featureId = 0;
        int32_t featureType = 15;
    };

    void setTypeAndGroup(int32_t type, ToleranceGroup group)
    {
        m_toleranceType = type;
        m_toleranceGroup = group;
    }
    bool writeBase(TokenFile& file) const;
    // Refuses a record of another type code, group or kind of units than this object's.
    bool readBase(TokenFile& file, BaseRecord& out) const;
    void takeBase(const BaseRecord& record);

    // Little-endian values of a record; a double must be finite.
    static bool writeI16(TokenFile& file, const char* name, int16_t value);
    static bool readI16(TokenFile& file, const char* name, int16_t& out);
    static bool readI32(TokenFile& file, const char* name, int32_t& out);
    static bool readI32Or(TokenFile& file, const char* name, int32_t& out, int32_t absent);
    static bool readF64(TokenFile& file, const char* name, double& out);
    // 0.0 when the key is absent (the stream warns); present, it must be 8 bytes and finite.
    static bool readF64Or(TokenFile& file, const char* name, double& out);
    static bool refuse(const char* what);

private:
    int32_t m_toleranceType;
    int32_t m_toleranceGroup;
    int32_t m_featureId;
    int32_t m_featureType;
    int32_t m_tolResult;
    int16_t m_linearUnits;
    int8_t m_isPolar;
};

// The tolerance as the class asked for, or null when it is another class: a type code alone
// never decides how a tolerance is reached.
template <class T>
T* tolAs(Tol* tol)
{
    return dynamic_cast<T*>(tol);
}

template <class T>
const T* tolAs(const Tol* tol)
{
    return dynamic_cast<const T*>(tol);
}

template <class T>
T* tolAs(const CountPtr<Tol>& tol)
{
    return tol.isValid() ? dynamic_cast<T*>(&*tol) : nullptr;
}
