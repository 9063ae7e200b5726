/*
 * Turns a type code into a newly allocated tolerance through a single switch with one case per
 * code. Every class receives the feature id and feature type. The three- and four-value classes
 * each serve two codes, so they are also told which code and which group they stand for. The
 * object leaves in a counted pointer, which is empty when no case matched.
 */
#include "tolerances/core/ToleranceKinds.h"

#include "tolerances/core/BiDir2Tol.h"
#include "tolerances/core/BiDir2WithSizeTol.h"
#include "tolerances/core/BiDirPartsTol.h"
#include "tolerances/core/BiDirTol.h"
#include "tolerances/core/BossBoreTol.h"
#include "tolerances/core/FormTol.h"
#include "tolerances/core/OrientTol.h"
#include "tolerances/core/RFSTol.h"
#include "tolerances/core/RunoutTol.h"

CountPtr<Tol> createToleranceOfType(int32_t type, int32_t featureId, int32_t featureType)
{
    // Stays null when no case matches, so a caller has to test the returned pointer before using
    // it.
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
    case kTolTypeRfs:
        made = new RFSTol(featureId, featureType);
        break;
    case kTolTypeBiDir2WithSize:
        made = new BiDir2WithSizeTol(featureId, featureType);
        break;
    case kTolTypeRfsWithSize:
        made = new RFSWithSizeTol(featureId, featureType);
        break;
    case kTolTypeMmc:
        made = new MMCTol(featureId, featureType);
        break;
    case kTolTypeLmc:
        made = new LMCTol(featureId, featureType);
        break;
    // BiDir3Tol and BiDir4Tol cannot tell their code from their class, so the code is passed in.
    // The same two classes return further down with the distance group.
    case kTolTypeBiDir3:
        made = new BiDir3Tol(featureId, featureType, type, kTolGroupPosition);
        break;
    case kTolTypeBiDir4:
        made = new BiDir4Tol(featureId, featureType, type, kTolGroupPosition);
        break;
    case kTolTypeConcentricity:
        made = new ConcentricityTol(featureId, featureType);
        break;
    case kTolTypeCircularity:
        made = new FormTol(featureId, featureType);
        break;
    case kTolTypeRunout:
        made = new RunoutTol(featureId, featureType);
        break;
    case kTolTypeParallelism:
        made = new ParallelismTol(featureId, featureType);
        break;
    case kTolTypeCoplanarity:
        made = new CoplanarityTol(featureId, featureType);
        break;
    case kTolTypePerpendicularity:
        made = new PerpendicularityTol(featureId, featureType);
        break;
    case kTolTypeStraightness:
        made = new StraightnessTol(featureId, featureType);
        break;
    case kTolTypeBiDir3Distance:
        made = new BiDir3Tol(featureId, featureType, type, kTolGroupDistance);
        break;
    case kTolTypeBiDir4Distance:
        made = new BiDir4Tol(featureId, featureType, type, kTolGroupDistance);
        break;
    case kTolTypeCylindricity:
        made = new CylindricityTol(featureId, featureType);
        break;
    case kTolTypeFlatness:
        made = new FlatnessTol(featureId, featureType);
        break;
    default:
        break;
    }
    // The raw pointer gets its owner here. A new case therefore needs its break: falling through
    // would overwrite the pointer and leak the first object.
    return CountPtr<Tol>(made);
}
