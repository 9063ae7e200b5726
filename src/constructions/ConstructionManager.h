#pragma once
// The registry of every construction, one list per result type in ascending order id (a later
// registration stands before earlier ones of the same id). It lists the constructions that apply
// to a set of parents and builds a result with the first of them that succeeds, logging each
// that fails. gConstructionManager is filled once at start-up and only read afterwards.

#include <cstdint>

#include "containers/Array.h"
#include "containers/BTree.h"
#include "containers/CountPtr.h"
#include "containers/MapNode.h"
#include "geometry/core/ConstructionGeometry.h"

class Construction;
class MathFeat;
class String;

using ConstructionArray = Array<CountPtr<Construction>>;

class ConstructionManager {
public:
    bool add(const CountPtr<Construction>& construction);
    // Appends every construction of the type that accepts the parents, in list order.
    void findApplicable(int32_t resultType, ParentResults& parents, ConstructionArray& candidates);
    // Runs the candidates in order on the one result until one succeeds; the candidates keep every
    // applicable construction.
    bool construct(int32_t resultType, ParentResults& parents, ConstructionArray& candidates,
                   CountPtr<Construction>& construction, CountPtr<MathFeat>& result);
    // Runs only the first candidate whose text in the language in use is the name.
    bool constructNamed(int32_t resultType, ParentResults& parents, ConstructionArray& candidates,
                        CountPtr<Construction>& construction, CountPtr<MathFeat>& result, const String& name);
    // The construction table (ConstructionTable.cpp), once: later calls change nothing.
    void registerAll();
    // For tests: forgets every construction, so that the table can be registered again.
    void removeAll()
    {
        mLists.removeAll();
        mRegistered = false;
    }
    // The constructions of the type in the order they are tried; false when it has none.
    bool getList(int32_t resultType, CountPtr<ConstructionArray>& out) const
    {
        return mLists.find(static_cast<long>(resultType), out) && out.isValid();
    }

private:
    bool runLogged(const CountPtr<Construction>& candidate, ParentResults& parents, CountPtr<MathFeat>& result);

    BTree<MapNode<long, CountPtr<ConstructionArray>>> mLists;
    bool mRegistered = false;
};

extern ConstructionManager gConstructionManager;
