#pragma once
// The formula table's rows, generated at build time from assets/reports/formulas.tsv by
// tools/formulagen: one row per registered name, saying how its handler works. Only the
// generated rows and the interpreter (ReportFormulas.cpp) include this.

#include <cstdint>

class Feature;
class FeatureValues;
class ParamList;
class Tol;
struct TolValues;

namespace reportformula {

enum class Family : uint8_t {
    kCaption,    // an identity or caption text (detail: the Caption)
    kAxis,       // reportAxisValue of the row's turn
    kDistance,   // reportDistanceComponent of the row's turn
    kValue,      // one value from the feature or the serving tolerance
    kRef,        // the serving tolerance's reference text
    kPlusMinus,  // the bar or the excess of ops upper, lower, actual, nominal
    kBlank,      // the blank result (detail: the BlankWhen)
    kCoef,       // a tolerance quantity's identifier text (key; turned by projection)
};

enum class Caption : uint8_t { kPass, kType, kId, kId0, kId2, kLabel, kUnits, kAngles, kBlank };
enum class BlankWhen : uint8_t { kValid, kTolerance, kNever };

// The lookups of the report quantities (ReportLookups.h), by the table's names.
enum class Lookup : uint8_t {
    kNone,
    kPositionX,
    kPositionY,
    kPositionZ,
    kBidirX,
    kBidirY,
    kBidirZ,
    kTruePosition,
    kMmc,
    kLmc,
    kDistX,
    kDistY,
    kDistZ,
    kDistL,
    kAngle,
    kLength,
    kWidth,
    kRadius,
    kDiameter,
    kRunout,
    kConcentricity,
    kParallelism,
    kPerpendicularity,
    kAngularity,
    kForm,
};

enum class Validity : uint8_t {
    kBody,  // the family's body decides
    kAlways,
    kLookup,
    kPosition,
    kPolar,  // no lookup, a position and the polar display mode
    kLookupOrDistance,
    kLookupOrSlotRect,
    kLookupOrRadius,    // or a round feature whose setting shows the radius
    kLookupOrDiameter,  // or a round feature whose setting shows the diameter
    kLookupOrRound,
    kLookupOrForm,
    kLookupOrAngle,
};

// What goes into the kind cell; kAngle is 3, or 6 on a line.
enum class Kind : uint8_t { kLength, kText, kLineAngleSigned, kAngle3, kAngle };

// Readers of one field of a tolerance's values.
using TolValue = double (*)(const TolValues&);
using TolText = const char* (*)(const TolValues&);
using FeatureValue = double (FeatureValues::*)() const;

enum class OpForm : uint8_t {
    kNone,
    kZero,
    kTol,             // tol()
    kTolSum,          // tol() + tol2()
    kFeature,         // feature()
    kTwiceFeature,    // 2 feature()
    kFullTurnMinus,   // 2 pi - feature()
    kPlaneOrFeature,  // feature() of a plane, feature2() of every other
    kTurned,          // the displayed coordinate of the row's turned axis
    kText,            // text()
};

struct FormulaOp {
    OpForm form;
    TolValue tol;
    TolValue tol2;
    FeatureValue feature;
    FeatureValue feature2;
    TolText text;
};

struct FormulaRow {
    const char* name;
    Family family;
    Lookup lookup;
    Validity validity;
    bool needsZ;  // not valid, and nothing written, without a Z value
    Kind kind;
    int8_t turn;      // 0-2 the axis, 3-5 the distance axis of x ... zdist; -1 none
    uint8_t detail;   // Caption or BlankWhen
    uint8_t ops[4];   // into kFormulaOps; 0 is no operation
    const char* key;  // the identifier text key of kCoef
};

extern const FormulaOp kFormulaOps[];
extern const FormulaRow kFormulaRows[];
extern const uint32_t kFormulaRowCount;

// Runs the row's handler on the lists; returns 1.
int32_t runFormulaRow(const FormulaRow& row, ParamList& input, ParamList& output);

}  // namespace reportformula
