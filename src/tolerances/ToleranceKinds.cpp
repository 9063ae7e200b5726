/*
 * Creates an empty tolerance object from a type code. createToleranceOfType picks the class by a
 * switch: four codes have a class of their own, and the other known codes share CodedTol, which is
 * given its type and group instead of fixing them itself. The new object goes straight into a
 * CountPtr, and an unknown code is reported the same way, as a null pointer.
 */
#include "tolerances/ToleranceKinds.h"

#include "tolerances/BiDir2Tol.h"
#include "tolerances/BiDirTol.h"

CodedTol::CodedTol(int32_t featureId, int32_t featureType, int32_t type, ToleranceGroup group)
    : Tol(featureId, featureType)
{
    setTypeAndGroup(type, group);
}

CountPtr<Tol> createToleranceOfType(int32_t type, int32_t featureId, int32_t featureType)
{
    Tol* made = nullptr;
    switch (type) {
    case kTolTypeBiDir2:
        made = new BiDir2Tol(featureId, featureType);
        break;
    case kTolTypeAngle:
        made = new AngleTol(featureId, featureType);
        break;
    case kTolTypeLineAngle:
        made = new LineAngleTol(featureId, featureType);
        break;
    case kTolTypeConeAngle:
        made = new ConeAngleTol(featureId, featureType);
        break;
    // These position codes yield a plain CodedTol, so code that receives one must not cast it to a
    // class with coordinate parts.
    case kTolTypeBiDir2WithSize:
    case kTolTypeBiDir3:
    case kTolTypeBiDir4:
    case kTolTypeRfs:
    case kTolTypeRfsWithSize:
    case kTolTypeMmc:
    case kTolTypeLmc:
        made = new CodedTol(featureId, featureType, type, kTolGroupPosition);
        break;
    case kTolTypeConcentricity:
        made = new CodedTol(featureId, featureType, type, kTolGroupConcentricity);
        break;
    case kTolTypeCircularity:
        made = new CodedTol(featureId, featureType, type, kTolGroupCircularity);
        break;
    case kTolTypeRunout:
        made = new CodedTol(featureId, featureType, type, kTolGroupRunout);
        break;
    case kTolTypeParallelism:
    case kTolTypeCoplanarity:
        made = new CodedTol(featureId, featureType, type, kTolGroupParallelism);
        break;
    case kTolTypePerpendicularity:
        made = new CodedTol(featureId, featureType, type, kTolGroupPerpendicularity);
        break;
    case kTolTypeStraightness:
        made = new CodedTol(featureId, featureType, type, kTolGroupStraightness);
        break;
    case kTolTypeBiDir3Distance:
    case kTolTypeBiDir4Distance:
        made = new CodedTol(featureId, featureType, type, kTolGroupDistance);
        break;
    case kTolTypeCylindricity:
        made = new CodedTol(featureId, featureType, type, kTolGroupCylindricity);
        break;
    case kTolTypeFlatness:
        made = new CodedTol(featureId, featureType, type, kTolGroupFlatness);
        break;
    // A code without a case, kTolTypeNone among them, leaves made null, so callers have to test
    // the returned pointer before using it.
    default:
        break;
    }
    return CountPtr<Tol>(made);
}
