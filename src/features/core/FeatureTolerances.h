#pragma once
// A feature's tolerances: kept oldest first, with one current tolerance, the one the feature view
// shows and the windows edit. The current one may have left the list (the newest of its group was
// removed) until a rebind picks one again.

#include <cstdint>

#include "containers/CountPtr.h"
#include "containers/DeQueue.h"
#include "tolerances/core/Tol.h"

using ToleranceList = DeQueue<CountPtr<Tol>>;

class FeatureTolerances {
public:
    bool any() const { return mList.count() > 0; }
    const ToleranceList& list() const { return mList; }
    // The list into out; false, leaving out alone, when there is none.
    bool copyTo(ToleranceList& out) const;
    // Appends the tolerance and makes it current; nothing for an empty one.
    void add(const CountPtr<Tol>& tolerance);
    // As add, after emptying the undo stack.
    void addClearingUndo(const CountPtr<Tol>& tolerance);
    // The newest tolerance of the group leaves the list; the current one stays as it is.
    void removeNewestOfGroup(int32_t group);
    CountPtr<Tol> current() const { return mCurrent; }
    // Only the pointer: a tolerance not in the list stays out of it; empty for none.
    void setCurrent(const CountPtr<Tol>& tolerance) { mCurrent = tolerance; }
    // The current tolerance when of the group, else the group's newest; empty for none.
    CountPtr<Tol> getToleranceOfGroup(int32_t group) const;
    // A current tolerance no longer in the list gives way to the newest (empty for none).
    void keepCurrentInList();
    // The list only: the current tolerance stays.
    void clearList() { mList.removeAll(); }

private:
    ToleranceList mList;
    CountPtr<Tol> mCurrent;
};
