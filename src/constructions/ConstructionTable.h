#pragma once
// The construction table: every construction of the system as one row (its number in the full
// table, key, order id, result type, criteria with their arguments, algorithm, and whether only
// the three-dimensional machine class has it). ConstructionManager::registerAll adds the rows in
// table order once at start-up; the machine class at that moment decides which rows it takes.

#include <cstdint>

#include "constructions/Construction.h"
#include "containers/CountPtr.h"

class ConstructionCriteria;

enum class Criterion : uint8_t {
    kNone,
    kNumParents,
    kMinNumParents,
    kIsFeatureType,
    kIsNotFeatureType,
    kIsCommonTwoD,
    kAllLinear,
    kAllDistance,
    kAllPositional,
    kIsAPos,
    kIsALine,
    kIsARadius,
};

// A criterion with its constructor arguments (a count, or a type code and a count).
struct CriterionArgs {
    Criterion kind;
    int32_t first;
    int32_t second;
};

struct ConstructionRow {
    static constexpr int32_t kMaxCriteria = 4;

    int32_t number;
    const char* key;
    uint32_t order;
    int32_t result;
    CriterionArgs criteria[kMaxCriteria];  // in the order they are added; kNone ends them
    ConstructionAlgorithm algorithm;
    bool threeDimensionalOnly;
};

// The rows in table order.
const ConstructionRow* constructionRows(int32_t& count);
// Null for kNone.
CountPtr<ConstructionCriteria> makeCriterion(const CriterionArgs& args);

class ConstructionManager;
// Adds the rows of the machine class in table order; a result type of 0 or more takes only its rows.
void registerConstructionRows(ConstructionManager& manager, bool threeDimensional, int32_t resultType = -1);
