#pragma once
// A construction is one named way of computing the result of a new feature from the results of its
// parent features: the crossing point of two lines, the distance of two circles, a circle fitted
// through points. It carries its key (also its text key), the text of that key as last looked up,
// an order id (lower ids are tried first among constructions of one result type), the type code
// of the result it builds, its criteria on the parents and its algorithm.
//
// The criteria only decide whether the construction applies; the algorithm does the geometry and
// may still fail. An algorithm is called with the parents, each already in the frame the result is
// computed in and in the caller's order, and the result pointer holding an empty result of the
// construction's type, which it fills and never replaces; it answers false when the result cannot
// be had. Every parent's `used` mark is false when it runs.

#include <cstdint>

#include "containers/CountPtr.h"
#include "containers/Queue.h"
#include "geometry/core/ConstructionGeometry.h"
#include "string/String.h"

class ConstructionCriteria;
class MathFeat;

using ConstructionAlgorithm = bool (*)(ParentResults& parents, CountPtr<MathFeat>& result);

class Construction {
public:
    Construction(const String& key, const String& text, uint32_t orderId, int32_t resultType,
                 ConstructionAlgorithm algorithm);
    ~Construction();

    bool addCriterion(const CountPtr<ConstructionCriteria>& criterion);
    // The text of the key in the language in use (English when it has none), cached.
    const String& getText();
    const String& getEnglishText();
    const String& getKey() const { return mKey; }
    uint32_t getOrderId() const { return mOrderId; }
    int32_t getResultType() const { return mResultType; }

    // Every criterion in order; false without criteria. The parents' used marks are false after.
    bool accepts(ParentResults& parents);
    // False without an algorithm.
    bool run(ParentResults& parents, CountPtr<MathFeat>& result);

    bool operator==(const Construction& other) const { return this == &other; }

private:
    String mText;
    uint32_t mOrderId;
    int32_t mResultType;
    Queue<CountPtr<ConstructionCriteria>> mCriteria;
    ConstructionAlgorithm mAlgorithm;
    String mKey;
};
