/*
 * Holds the table of constructions and turns its rows into objects of the ConstructionManager. At
 * start-up registerAll hands its manager and the machine class to registerConstructionRows, which
 * walks kRows from top to bottom, leaves out the rows that do not apply, builds a Construction
 * from each remaining row and attaches the criteria that makeCriterion creates from the row's
 * plain numbers. The table itself is constant data without objects, so a construction is added or
 * changed by editing one row. The small helpers before the table keep those rows short and put
 * each argument in the field where makeCriterion looks for it.
 */
#include "constructions/ConstructionTable.h"

#include "constructions/AngleConstructions.h"
#include "constructions/CentreDistances.h"
#include "constructions/CircleConstructions.h"
#include "constructions/CombinedDistances.h"
#include "constructions/ConstructionCriteria.h"
#include "constructions/ConstructionManager.h"
#include "constructions/DerivedPoints.h"
#include "constructions/DuplicateConstructions.h"
#include "constructions/ExtractedDistances.h"
#include "constructions/ExtractedPoints.h"
#include "constructions/FittedLines.h"
#include "constructions/GageLine.h"
#include "constructions/IntersectionPoints.h"
#include "constructions/LineConstructions.h"
#include "constructions/LinePlaneDistances.h"
#include "constructions/PlaneLines.h"
#include "constructions/SurfaceConstructions.h"
#include "geometry/core/FeatureTypes.h"
#include "misc/SystemConfig.h"
#include "string/String.h"
#include "text/TextList.h"

#include <new>

namespace {

// Result type codes.
using featureType::kAngle;
using featureType::kArc;
using featureType::kCircle;
using featureType::kCone;
using featureType::kCylinder;
using featureType::kDistance;
using featureType::kImage;
using featureType::kLine;
using featureType::kPlane;
using featureType::kPoint;
using featureType::kRectangle;
using featureType::kSlot;
using featureType::kSphere;

// Names for the last column of a row, so that the table does not show bare true and false. With
// this value registerConstructionRows drops the row unless it is called for the three-dimensional
// class: ConPlanePos (row 12) is then missing, while ConLineAnchor (row 10) stays.
constexpr bool k3DOnly = true;
// False means no restriction, so the row is taken for either machine class. Nothing derives the
// flag from the parent types: ConPlnPlnDist has kBoth although it takes two planes, so the choice
// has to be made by hand for a new row.
constexpr bool kBoth = false;

// The count travels in first, the only number makeCriterion reads for this kind; second is filler.
// For example numParents(2) becomes {kNumParents, 2, 0}.
constexpr CriterionArgs numParents(int32_t count) { return {Criterion::kNumParents, count, 0}; }
// For fits and averages that accept an open number of parents: ConAvePt starts at 3, ConLSBFSphere
// at 4. The table states no upper limit, so an algorithm that has one must check it itself, as
// constructAvePt does with kMaxAveragedParents.
constexpr CriterionArgs minParents(int32_t count) { return {Criterion::kMinNumParents, count, 0}; }
// The type goes in first and the count in second. Both are int32_t, so swapped arguments would
// compile and ask for the wrong type. Two of these can stand in one row: row 54 asks for one
// circle and one arc.
constexpr CriterionArgs isType(int32_t type, int32_t count) { return {Criterion::kIsFeatureType, type, count}; }
// Narrows a wide criterion by one type. Row 4 uses it to keep points out of ConCenter, because row
// 1 already offers them the same algorithm, constructDupPt, under the key ConDupPt.
constexpr CriterionArgs notType(int32_t type) { return {Criterion::kIsNotFeatureType, type, 0}; }
// From here on the criteria have no arguments, so they are constants instead of functions. Their
// two zeros are never read by makeCriterion.
constexpr CriterionArgs kCommonTwoD{Criterion::kIsCommonTwoD, 0, 0};
// Covers more than the type kLine: row 68 combines it with notType(kLine), which could accept
// nothing if lines were the only linear features. Rows that need real lines therefore ask for
// isType(kLine, 2) instead, as ConLinesDist does.
constexpr CriterionArgs kAllLinear{Criterion::kAllLinear, 0, 0};
// Likewise wider than kPoint, since row 4 combines it with notType(kPoint) and row 123 applies it
// to an image.
constexpr CriterionArgs kAllPositional{Criterion::kAllPositional, 0, 0};
// Used for mixed pairs, where one parent gives the position and the other something else. The
// order of criteria in a row says nothing about the order of the parents: row 75 lists kALine
// before kAPos and row 76 the reverse, for the same kind of pair. Algorithms such as
// constructPerpPt therefore sort out their two parents themselves.
constexpr CriterionArgs kAPos{Criterion::kIsAPos, 0, 0};
// The counterpart of kAllLinear for mixed pairs: it stands beside a plane, circle, arc, sphere,
// angle, distance or position, where kAllLinear would turn the other parent away.
constexpr CriterionArgs kALine{Criterion::kIsALine, 0, 0};
// Lets one row serve several round types. Rows 48 and 49 use it with a point as the second parent;
// where both parents are round, rows 50 to 55 spell out the pairs of arcs and circles instead.
constexpr CriterionArgs kARadius{Criterion::kIsARadius, 0, 0};
// Needed beside minParents, because isType wants a definite count: rows 44 to 46 take two or more
// distances, whereas ConSumDist takes exactly a pair and can say isType(kDistance, 2).
constexpr CriterionArgs kAllDistance{Criterion::kAllDistance, 0, 0};

// clang-format off
const ConstructionRow kRows[] = {
    {1, "ConDupPt", 10, kPoint, {numParents(1), isType(kPoint, 1)}, constructDupPt, kBoth},
    {2, "ConMaxYPt", 20, kPoint, {numParents(1), isType(kPoint, 1)}, constructMaxYPt, kBoth},
    {3, "ConMinYPt", 30, kPoint, {numParents(1), isType(kPoint, 1)}, constructMinYPt, kBoth},
    {4, "ConCenter", 10, kPoint, {numParents(1), kAllPositional, notType(kPoint)}, constructDupPt, kBoth},
    {5, "ConLineMid", 10, kPoint, {numParents(1), kAllLinear}, constructLineMid, kBoth},
    {6, "ConLineEnd1", 20, kPoint, {numParents(1), kAllLinear}, constructLineEnd1, kBoth},
    {7, "ConLineEnd2", 30, kPoint, {numParents(1), kAllLinear}, constructLineEnd2, kBoth},
    {8, "ConDistStart", 10, kPoint, {numParents(1), isType(kDistance, 1)}, constructLineEnd1, kBoth},
    {9, "ConDistEnd", 20, kPoint, {numParents(1), isType(kDistance, 1)}, constructLineEnd2, kBoth},
    {10, "ConLineAnchor", 40, kPoint, {numParents(1), kAllLinear}, constructLineAnchor, kBoth},
    {11, "ConAngApex", 10, kPoint, {numParents(1), kCommonTwoD, isType(kAngle, 1)}, constructAngApex, kBoth},
    {12, "ConPlanePos", 10, kPoint, {numParents(1), isType(kPlane, 1)}, constructPlanePos, k3DOnly},
    {13, "ConPlnAnchor", 20, kPoint, {numParents(1), isType(kPlane, 1)}, constructPlnAnchor, k3DOnly},
    {14, "ConConeApex", 9, kPoint, {numParents(1), isType(kCone, 1)}, constructConeApex, k3DOnly},
    {15, "ConLLInt", 10, kPoint, {numParents(2), kAllLinear, kCommonTwoD}, constructLLInt, kBoth},
    {16, "ConCylAxInt1", 30, kPoint, {numParents(2), isType(kCylinder, 2)}, constructCylAxInt1, k3DOnly},
    {17, "ConCylAxInt2", 40, kPoint, {numParents(2), isType(kCylinder, 2)}, constructCylAxInt2, k3DOnly},
    {18, "ConPlnLinInt", 10, kPoint, {numParents(2), isType(kPlane, 1), kALine}, constructPlnLinInt, k3DOnly},
    {19, "ConCCInt1", 10, kPoint, {numParents(2), isType(kCircle, 2), kCommonTwoD}, constructCCInt1, kBoth},
    {20, "ConCCInt1", 10, kPoint, {numParents(2), isType(kArc, 2), kCommonTwoD}, constructCCInt1, kBoth},
    {21, "ConCCInt2", 20, kPoint, {numParents(2), isType(kCircle, 2), kCommonTwoD}, constructCCInt2, kBoth},
    {22, "ConCCInt2", 20, kPoint, {numParents(2), isType(kArc, 2), kCommonTwoD}, constructCCInt2, kBoth},
    {23, "ConLCInt1", 20, kPoint, {numParents(2), isType(kCircle, 1), kCommonTwoD, kALine}, constructLCInt1, kBoth},
    {24, "ConLCInt2", 30, kPoint, {numParents(2), isType(kCircle, 1), kCommonTwoD, kALine}, constructLCInt2, kBoth},
    {25, "ConLCInt1", 20, kPoint, {numParents(2), isType(kArc, 1), kCommonTwoD, kALine}, constructLCInt1, kBoth},
    {26, "ConLCInt2", 30, kPoint, {numParents(2), isType(kArc, 1), kCommonTwoD, kALine}, constructLCInt2, kBoth},
    {27, "ConLSInt1", 20, kPoint, {numParents(2), isType(kSphere, 1), kALine}, constructLSInt1, k3DOnly},
    {28, "ConLSInt2", 30, kPoint, {numParents(2), isType(kSphere, 1), kALine}, constructLSInt2, k3DOnly},
    {29, "Con3PlnInt", 10, kPoint, {numParents(3), isType(kPlane, 3)}, construct3PlnInt, k3DOnly},
    {30, "ConMidPt", 30, kPoint, {numParents(2), kAllPositional}, constructMidPt, kBoth},
    {31, "ConPerpPt", 10, kPoint, {numParents(2), kALine, kAPos}, constructPerpPt, kBoth},
    {32, "ConCPtA", 20, kPoint, {numParents(2), kAllLinear}, constructCPtA, k3DOnly},
    {33, "ConPerpPtPln", 10, kPoint, {numParents(2), isType(kPlane, 1), kAPos}, constructPerpPtPln, k3DOnly},
    {34, "ConOffPt", 10, kPoint, {numParents(2), isType(kDistance, 1), kAPos}, constructOffPt, kBoth},
    {35, "ConAvePt", 10, kPoint, {minParents(3), kAllPositional}, constructAvePt, kBoth},
    {36, "ConLineDist", 10, kDistance, {numParents(1), kAllLinear}, constructLineDist, kBoth},
    {37, "ConRevDist", 20, kDistance, {numParents(1), isType(kDistance, 1)}, constructRevDist, kBoth},
    {38, "ConPlnPlnDist", 10, kDistance, {numParents(2), isType(kPlane, 2)}, constructPlnPlnDist, kBoth},
    {39, "ConLinesDist", 10, kDistance, {numParents(2), isType(kLine, 2), kCommonTwoD}, constructLinesDist, kBoth},
    {40, "ConLinesNearDist", 20, kDistance, {numParents(2), isType(kLine, 2), kCommonTwoD}, constructLinesNearDist, kBoth},
    {41, "ConLinesFarDist", 30, kDistance, {numParents(2), isType(kLine, 2), kCommonTwoD}, constructLinesFarDist, kBoth},
    {42, "ConUnboundDist", 10, kDistance, {numParents(2), kAllLinear}, constructUnboundDist, k3DOnly},
    {43, "ConSumDist", 20, kDistance, {numParents(2), isType(kDistance, 2)}, constructSumDist, kBoth},
    {44, "ConAveDistOf", 30, kDistance, {minParents(2), kAllDistance}, constructAveDistOf, kBoth},
    {45, "ConMaxDistOf", 40, kDistance, {minParents(2), kAllDistance}, constructMaxDistOf, kBoth},
    {46, "ConMinDistOf", 50, kDistance, {minParents(2), kAllDistance}, constructMinDistOf, kBoth},
    {47, "ConRadDist", 10, kDistance, {numParents(2), kAllPositional}, constructRadDist, kBoth},
    {48, "ConRadNearDist", 20, kDistance, {numParents(2), kARadius, kCommonTwoD, isType(kPoint, 1)}, constructRadNearDist, kBoth},
    {49, "ConRadFarDist", 30, kDistance, {numParents(2), kARadius, kCommonTwoD, isType(kPoint, 1)}, constructRadFarDist, kBoth},
    {50, "ConRadNearDist", 20, kDistance, {numParents(2), kCommonTwoD, isType(kArc, 2)}, constructRadNearDist, kBoth},
    {51, "ConRadFarDist", 30, kDistance, {numParents(2), kCommonTwoD, isType(kArc, 2)}, constructRadFarDist, kBoth},
    {52, "ConRadNearDist", 20, kDistance, {numParents(2), kCommonTwoD, isType(kCircle, 2)}, constructRadNearDist, kBoth},
    {53, "ConRadFarDist", 30, kDistance, {numParents(2), kCommonTwoD, isType(kCircle, 2)}, constructRadFarDist, kBoth},
    {54, "ConRadNearDist", 20, kDistance, {numParents(2), kCommonTwoD, isType(kCircle, 1), isType(kArc, 1)}, constructRadNearDist, kBoth},
    {55, "ConRadFarDist", 30, kDistance, {numParents(2), kCommonTwoD, isType(kCircle, 1), isType(kArc, 1)}, constructRadFarDist, kBoth},
    {56, "ConToLineDist", 10, kDistance, {numParents(2), kALine, kAPos}, constructToLineDist, kBoth},
    {57, "ConNearToLineDist", 20, kDistance, {numParents(2), kALine, kARadius}, constructNearToLineDist, kBoth},
    {58, "ConFarToLineDist", 30, kDistance, {numParents(2), kARadius, kALine}, constructFarToLineDist, kBoth},
    {59, "ConCenterToPlane", 10, kDistance, {numParents(2), isType(kPlane, 1), kAPos}, constructCenterToPlane, k3DOnly},
    {60, "ConNearToPlane", 20, kDistance, {numParents(2), isType(kSphere, 1), isType(kPlane, 1)}, constructNearToPlane, k3DOnly},
    {61, "ConFarToPlane", 30, kDistance, {numParents(2), isType(kPlane, 1), isType(kSphere, 1)}, constructFarToPlane, k3DOnly},
    {62, "ConNearBtCyls", 10, kDistance, {numParents(2), isType(kCylinder, 2)}, constructNearBtCyls, k3DOnly},
    {63, "ConFarBtCyls", 20, kDistance, {numParents(2), isType(kCylinder, 2)}, constructFarBtCyls, k3DOnly},
    {64, "ConSlotAxis", 10, kLine, {numParents(1), isType(kSlot, 1)}, constructSlotAxis, kBoth},
    {65, "ConRectangleAxis", 10, kLine, {numParents(1), isType(kRectangle, 1)}, constructRectangleAxis, kBoth},
    {66, "ConDistLine", 10, kLine, {numParents(1), isType(kDistance, 1)}, constructDistLine, kBoth},
    {67, "ConPlnPlnInt", 10, kLine, {numParents(2), isType(kPlane, 2)}, constructPlnPlnInt, k3DOnly},
    {68, "ConShortestLine", 40, kLine, {numParents(2), kAllLinear, notType(kLine)}, constructShortestLine, k3DOnly},
    {69, "ConMidLine1", 10, kLine, {numParents(2), isType(kLine, 2)}, constructMidLine1, kBoth},
    {70, "ConMidLine2", 20, kLine, {numParents(2), isType(kLine, 2)}, constructMidLine2, kBoth},
    {71, "ConGageLine", 30, kLine, {numParents(2), kCommonTwoD, isType(kLine, 2)}, constructGageLine, kBoth},
    {72, "ConTwoPtLine", 10, kLine, {numParents(2), kAllPositional}, constructTwoPtLine, kBoth},
    {73, "ConTanLine1", 20, kLine, {numParents(2), kAllPositional, kCommonTwoD, kARadius}, constructTanLine1, kBoth},
    {74, "ConTanLine2", 30, kLine, {numParents(2), kAllPositional, kCommonTwoD, kARadius}, constructTanLine2, kBoth},
    {75, "ConPerpLine", 10, kLine, {numParents(2), kALine, kAPos}, constructPerpLine, kBoth},
    {76, "ConParaLine", 20, kLine, {numParents(2), kAPos, kALine}, constructParaLine, kBoth},
    {77, "ConRotatedLine", 10, kLine, {numParents(2), isType(kAngle, 1), kALine, kCommonTwoD}, constructRotatedLine, kBoth},
    {78, "ConPerpToPlnLine", 10, kLine, {numParents(2), isType(kPlane, 1), kAPos}, constructPerpToPlnLine, k3DOnly},
    {79, "ConPlnAxis", 10, kLine, {numParents(1), isType(kPlane, 1)}, constructPlnAxis, k3DOnly},
    {80, "ConProjLineOnPln", 10, kLine, {numParents(2), isType(kPlane, 1), kALine}, constructProjLineOnPln, k3DOnly},
    {81, "ConOffLine", 10, kLine, {numParents(2), isType(kDistance, 1), kALine}, constructOffLine, kBoth},
    {82, "ConLSBFLine", 10, kLine, {minParents(3), kAllPositional}, constructLSBFLine, kBoth},
    {83, "ConISOLine", 10, kLine, {minParents(3), kAllPositional}, constructISOLine, kBoth},
    {84, "ConIntAng", 10, kAngle, {numParents(2), kAllLinear}, constructIntAng, kBoth},
    {85, "ConCompAng", 20, kAngle, {numParents(2), kAllLinear}, constructCompAng, kBoth},
    {86, "Con180plusAng", 30, kAngle, {numParents(2), kAllLinear, kCommonTwoD}, construct180plusAng, kBoth},
    {87, "Con360MinusAng", 40, kAngle, {numParents(2), kAllLinear, kCommonTwoD}, construct360MinusAng, kBoth},
    {88, "ConIntAng", 10, kAngle, {numParents(2), isType(kPlane, 2)}, constructIntAngPlanes, k3DOnly},
    {89, "ConCompAng", 20, kAngle, {numParents(2), isType(kPlane, 2)}, constructCompAngPlanes, k3DOnly},
    {90, "Con180plusAng", 30, kAngle, {numParents(2), isType(kPlane, 2)}, construct180plusAngPlanes, k3DOnly},
    {91, "Con360MinusAng", 40, kAngle, {numParents(2), isType(kPlane, 2)}, construct360MinusAngPlanes, k3DOnly},
    {92, "ConIntAng", 50, kAngle, {numParents(2), isType(kPlane, 1), kALine}, constructIntAngPlaneLine, k3DOnly},
    {93, "ConCompAng", 60, kAngle, {numParents(2), isType(kPlane, 1), kALine}, constructCompAngPlaneLine, k3DOnly},
    {94, "Con180plusAng", 70, kAngle, {numParents(2), isType(kPlane, 1), kALine}, construct180plusAngPlaneLine, k3DOnly},
    {95, "Con360MinusAng", 80, kAngle, {numParents(2), isType(kPlane, 1), kALine}, construct360MinusAngPlaneLine, k3DOnly},
    {96, "ConLSBFCircle", 10, kCircle, {minParents(3), kAllPositional}, constructLSBFCircle, kBoth},
    {97, "MinSuperscribed", 20, kCircle, {minParents(3), kAllPositional}, constructMinSuperscribed, kBoth},
    {98, "MaxInscribed", 30, kCircle, {minParents(3), kAllPositional}, constructMaxInscribed, kBoth},
    {99, "LeastRadialDist", 40, kCircle, {minParents(3), kAllPositional}, constructLeastRadialDist, kBoth},
    {100, "ConAveCircle", 50, kCircle, {minParents(2), isType(kCircle, 2), kCommonTwoD}, constructAveCircle, kBoth},
    {101, "ConDupCircle", 10, kCircle, {numParents(1), isType(kArc, 1), kCommonTwoD}, constructDupCircle, kBoth},
    {102, "ConOffCircle", 10, kCircle, {numParents(2), isType(kCircle, 1), isType(kDistance, 1), kCommonTwoD}, constructOffCircle, kBoth},
    {103, "ConGageCircle", 10, kCircle, {numParents(2), kCommonTwoD, isType(kLine, 2)}, constructGageCircle, kBoth},
    {104, "ConPlnCylInt", 10, kCircle, {numParents(2), isType(kPlane, 1), isType(kCylinder, 1)}, constructPlnCylInt, kBoth},
    {105, "ConPlnConeInt", 10, kCircle, {numParents(2), isType(kPlane, 1), isType(kCone, 1)}, constructPlnConeInt, kBoth},
    {106, "ConCylConeInt", 10, kCircle, {numParents(2), isType(kCylinder, 1), isType(kCone, 1)}, constructCylConeInt, kBoth},
    {107, "ConConeGageCircle", 10, kCircle, {numParents(1), isType(kCone, 1)}, constructConeGageCircle, kBoth},
    {108, "CutterDatumCircle", 10, kCircle, {numParents(3), kCommonTwoD, isType(kLine, 3)}, constructCutterDatumCircle, kBoth},
    {109, "ConLSBFArc", 10, kArc, {minParents(3), kAllPositional, kCommonTwoD}, constructLSBFArc, kBoth},
    {110, "ConOffArc", 10, kArc, {numParents(2), isType(kArc, 1), isType(kDistance, 1), kCommonTwoD}, constructOffArc, kBoth},
    {111, "ConLSBFSphere", 10, kSphere, {minParents(4), kAllPositional}, constructLSBFSphere, kBoth},
    {112, "ConLSBFPlane", 10, kPlane, {minParents(3), kAllPositional}, constructLSBFPlane, kBoth},
    {113, "ConMidPlane", 10, kPlane, {numParents(2), isType(kPlane, 2)}, constructMidPlane, kBoth},
    {114, "ConPerpMidPlane", 20, kPlane, {numParents(2), isType(kPlane, 2)}, constructPerpMidPlane, kBoth},
    {115, "ConPointAxisPlane", 20, kPlane, {numParents(2), kALine, kAPos}, constructPointAxisPlane, kBoth},
    {116, "ConDupDist", 10, kDistance, {numParents(1), isType(kDistance, 1)}, constructDupDist, kBoth},
    {117, "ConExtractLine", 10, kLine, {numParents(1), kAllLinear}, constructExtractLine, kBoth},
    {118, "ConDupAngle", 40, kAngle, {numParents(1), isType(kAngle, 1)}, constructDupAngle, kBoth},
    {119, "ConDupCircle", 10, kCircle, {numParents(1), isType(kCircle, 1)}, constructDupCircle, kBoth},
    {120, "ConDupCircle", 10, kArc, {numParents(1), isType(kArc, 1)}, constructDupArc, kBoth},
    {121, "ConDupSlot", 10, kSlot, {numParents(1), isType(kSlot, 1)}, constructDupSlot, kBoth},
    {122, "ConDupRectangle", 10, kRectangle, {numParents(1), isType(kRectangle, 1)}, constructDupRectangle, kBoth},
    {123, "ConDupImage", 10, kImage, {numParents(1), isType(kImage, 1), kAllPositional}, constructDupImage, kBoth},
    {124, "ConDupPlane", 10, kPlane, {numParents(1), isType(kPlane, 1)}, constructDupPlane, kBoth},
    {125, "ConDupSphere", 10, kSphere, {numParents(1), isType(kSphere, 1)}, constructDupSphere, kBoth},
    {126, "ConDupCylinder", 10, kCylinder, {numParents(1), isType(kCylinder, 1)}, constructDupCylinder, kBoth},
    {127, "ConDupCone", 10, kCone, {numParents(1), isType(kCone, 1)}, constructDupCone, kBoth},
};
// clang-format on

template <class T, class... Args>
CountPtr<ConstructionCriteria> held(Args... args)
{
    // The new object goes straight into a counting pointer, so no raw pointer has to be released
    // by hand. With std::nothrow a failed allocation gives null instead of an exception, which is
    // why the registration tests isValid before it uses a pointer.
    return CountPtr<ConstructionCriteria>(new (std::nothrow) T(args...));
}

}  // namespace

// Gives access to the table without copying it. The count is output only; whatever the caller had
// in it is overwritten.
const ConstructionRow* constructionRows(int32_t& count)
{
    // Taken from the array itself, at present 127 rows, so that a row added to the table is
    // counted without a second change elsewhere.
    count = static_cast<int32_t>(sizeof kRows / sizeof kRows[0]);
    // Points to constant data that lives as long as the program; the caller must not free it and
    // may keep the pointer.
    return kRows;
}

// Translates the plain data of a row into a criterion object. Each call creates a new object, so
// two constructions with the same criterion in their rows do not share one.
CountPtr<ConstructionCriteria> makeCriterion(const CriterionArgs& args)
{
    // Every enumerator has its case and there is no default, so a compiler that warns about
    // unhandled enumerators points here when Criterion grows. A value without a case would leave
    // the switch and give null.
    switch (args.kind) {
    case Criterion::kNumParents:
        return held<NumParents>(args.first);
    case Criterion::kMinNumParents:
        // Rows store their numbers signed, while the minimum is passed on unsigned. A negative
        // count in a row would turn into a huge one: -1 becomes 4294967295, a minimum no selection
        // reaches.
        return held<MinNumParents>(static_cast<uint32_t>(args.first));
    case Criterion::kIsFeatureType:
        // The one kind that uses both numbers: isType(kCircle, 2) arrives here as first = kCircle
        // and second = 2.
        return held<IsFeatureType>(args.first, args.second);
    case Criterion::kIsNotFeatureType:
        // Only the type is passed on; a count written into second would have no effect.
        return held<IsNotFeatureType>(args.first);
    case Criterion::kIsCommonTwoD:
        return held<IsCommonTwoD>();
    case Criterion::kAllLinear:
        return held<AllLinear>();
    case Criterion::kAllDistance:
        return held<AllDistance>();
    case Criterion::kAllPositional:
        return held<AllPositional>();
    case Criterion::kIsAPos:
        return held<IsAPos>();
    case Criterion::kIsALine:
        return held<IsALine>();
    case Criterion::kIsARadius:
        return held<IsARadius>();
    // Also the kind of the slots a row leaves out: missing array elements are zero-initialised and
    // kNone is the first enumerator, thus 0. It must keep that place, or short rows would gain
    // criteria nobody wrote.
    case Criterion::kNone:
        break;
    }
    // An empty pointer, which tells the registration that this slot adds nothing.
    return CountPtr<ConstructionCriteria>();
}

// Builds fresh Construction objects on each call and does not look for ones the manager already
// has; protection against a second registration lies in registerAll.
void registerConstructionRows(ConstructionManager& manager, bool threeDimensional, int32_t resultType)
{
    int32_t count = 0;
    // Fills count as well, so it must come before the loop reads it.
    const ConstructionRow* rows = constructionRows(count);
    for (int32_t i = 0; i < count; ++i) {
        const ConstructionRow& row = rows[i];
        // Two independent filters. With threeDimensional false and resultType -1, row 12 is
        // dropped by the first and row 15 passes both. With resultType set to kCircle only rows 96
        // to 108 and 119 remain, on either class, since all of them are kBoth.
        if ((row.threeDimensionalOnly && !threeDimensional) || (resultType >= 0 && row.result != resultType))
            continue;
        // The text is looked up by key now, at registration. The row number is not passed on, so
        // rows 19 and 20, which agree in key, order, result and algorithm, differ for the manager
        // only in their criteria: two circles in one, two arcs in the other.
        CountPtr<Construction> construction(new (std::nothrow) Construction(String(row.key), currentText(row.key),
                                                                            row.order, row.result, row.algorithm));
        // A construction that could not be allocated is left out, and the loop goes on with the
        // next row.
        if (!construction.isValid())
            continue;
        // Visits all kMaxCriteria slots instead of stopping at kNone, because a full row such as
        // 23 has four criteria and no end mark. The criteria are added in the order in which the
        // row lists them.
        for (const CriterionArgs& args : row.criteria) {
            CountPtr<ConstructionCriteria> criterion = makeCriterion(args);
            // Unused slots come back as null and are passed over: row 1 has two criteria, so its
            // last two slots add nothing.
            if (criterion.isValid())
                construction->addCriterion(criterion);
        }
        // Comes after the criteria, so that the manager receives a construction with its
        // conditions attached. The order of these calls is the table order.
        manager.add(construction);
    }
}

// Gives no result type, so the default of -1 applies and rows of every result type are taken.
void ConstructionManager::registerAll()
{
    // Once per run: a second start in the same process keeps the table it has.
    if (mRegistered)
        return;
    // Set before the rows are added, so the test above already holds while the registration is
    // running.
    mRegistered = true;
    // The machine class is read at this moment. If it changes later, another call returns at the
    // test above and the rows stay as they were chosen here.
    registerConstructionRows(*this, gSystemConfig.isFull3D());
}
