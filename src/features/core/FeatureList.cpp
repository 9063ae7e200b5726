/*
 * Keeps the part's features under id, name and order of adding, with a scrolling window over that
 * order. The id index is split between a directly addressed array and a tree, which insertId,
 * removeId and findById treat as one. The cursor methods move mCur and pull mTop along to keep the
 * current row within mMax rows. Parents are recorded by name, so the parent and datum queries go
 * from a feature's parent names through findByName back to features. The reference search walks
 * the order backwards and chooses by type and projection.
 */
#include "features/core/FeatureList.h"
#include "programs/core/BusNames.h"

#include "features/core/Feature.h"
#include "features/core/FeatureConstruction.h"
#include "features/core/FeatureNeighbours.h"
#include "features/core/ToleranceBinding.h"
#include "geometry/core/Datum.h"
#include "geometry/core/RefFrame.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "programs/core/ProgramCursor.h"
#include "programs/core/ProgramStep.h"
#include "text/TextList.h"
#include "tolerances/core/Tol.h"
#include "ui/MessageBoxWindow.h"

CountPtr<FeatureList> gFeatureList(new FeatureList);
CountPtr<Feature> gLastFeature;
CountPtr<Feature> gMeasuredFeature;
int32_t gPointsEntered = 0;
int32_t gParentCount = 0;
Array<long> gMarkedFeatureIds;

int32_t getMarkedFeatureCount() { return static_cast<int32_t>(gMarkedFeatureIds.count()); }

namespace {

// The kList values are compared with Feature::getType, while kCoplanarity is compared with a
// tolerance type.
constexpr int32_t kListArc = 10;
constexpr int32_t kListCircle = 1;
constexpr int32_t kListCone = 2;
constexpr int32_t kListCylinder = 3;
constexpr int32_t kListLine = 5;
constexpr int32_t kListPlane = 6;
constexpr int32_t kListPoint = 7;
constexpr int32_t kListSphere = 9;
constexpr int32_t kCoplanarity = 23;

bool contains(const Array<long>& ids, long id)
{
    for (uint32_t i = 0; i < ids.count(); ++i) {
        long present = 0;
        if (ids.get(i, present) && present == id)
            return true;
    }
    return false;
}

int32_t atMost(int32_t value, int32_t limit) { return value < limit ? value : limit; }
int32_t atLeast(int32_t value, int32_t limit) { return value > limit ? value : limit; }

// A point counts only when it holds no measured points of its own. The alternative is the arc for
// planar features and the sphere for spatial ones.
bool isPositionalCandidate(Feature& candidate, int32_t alternative)
{
    const int32_t type = candidate.getType();
    return (type == kListPoint && candidate.counts().getPointCount() == 0) || type == kListCircle ||
           type == alternative;
}

bool isAxialCandidate(Feature& candidate)
{
    const int32_t type = candidate.getType();
    return (type == kListLine && candidate.counts().getPointCount() == 0) || type == kListCylinder ||
           type == kListCone || type == kListPlane;
}

}  // namespace

FeatureList::FeatureList() = default;
FeatureList::~FeatureList() = default;

// Empties the indexes and restarts numbering at 1. mDprog, the marked ids and the global feature
// pointers are left alone; clearPartFeatures deals with the flag and the pointers.
void FeatureList::clear()
{
    mDirect.removeAll();
    mById.removeAll();
    mByName.removeAll();
    mFeatures.removeAll();
    mNext = 1;
    mTop = 0;
    mCur = -1;
    mDisp = false;
    // The row count stays the pane's: a new part or a loaded program shows in the same pane.
}

// Hiding the list also ends following the program, so mDprog is not left set by a call that hides.
void FeatureList::setDisp(bool disp)
{
    mDisp = disp;
    if (!disp)
        mDprog = false;
}

// Following the program needs the list shown. Ending it hides the list only when there is nothing
// in it.
void FeatureList::setDprog(bool dprog)
{
    mDprog = dprog;
    if (dprog)
        mDisp = true;
    else if (getCount() == 0)
        mDisp = false;
}

// Steps the counter back without looking the id up. The id handed back must be free, because add
// numbers the next feature with mNext as it stands.
void FeatureList::releaseLastId()
{
    if (mNext > 0)
        --mNext;
}

void FeatureList::raiseNext(int32_t id)
{
    if (id > mNext)
        mNext = id;
}

void FeatureList::add(const CountPtr<Feature>& feature)
{
    if (getCount() >= kMaxFeatures) {
        showMessageBox(lookupText("Featurelistfull"), 4, 0, 10, nullptr, true, 400, 170);
        return;
    }
    // A feature that brings a positive id keeps both id and name; otherwise any name it had is
    // replaced by the number, so with mNext 7 it becomes id 7, named "7".
    if (feature->getId() <= 0) {
        feature->setId(mNext);
        feature->setName(String(static_cast<long>(mNext)));
    }
    if (feature->getName().isEmpty())
        throw "Cannot add feature to feature list unless it has a name.";
    // Both name checks come before the first insert, so a throw leaves all the indexes as they
    // were.
    CountPtr<Feature> present;
    if (mByName.find(feature->getName(), present))
        throw "Could not be added to feature list because a feature with that name already exists.";
    insertId(feature->getId(), feature);
    mByName.insert(feature->getName(), feature);
    mFeatures.append(feature);
    // The counter moves only if its id is now taken: with mNext 3, adding a feature of id 8 leaves
    // it at 3, and adding one of id 3 moves it to 4 or the next free id.
    mNext = freeIdFrom(mNext);
}

// Ids from 1 to 65536 go to cell id - 1 if that cell is empty. A second feature with the same id,
// or an id outside the range, goes to the tree.
void FeatureList::insertId(int32_t id, const CountPtr<Feature>& feature)
{
    if (id >= 1 && id <= kDirectIds) {
        const auto cell = static_cast<uint32_t>(id - 1);
        // Grown by doubling: the heap never merges the runs a growth frees.
        if (mDirect.capacity() <= cell)
            mDirect.reserve(cell + 1 > 2 * mDirect.capacity() ? cell + 1 : 2 * mDirect.capacity());
        // Empty pointers fill the gap up to the cell, so id 5 in an empty array makes five cells.
        // If append fails the loop ends, the get below fails too, and the feature goes to the tree
        // instead.
        while (mDirect.count() <= cell && mDirect.append(CountPtr<Feature>())) {
        }
        CountPtr<Feature> held;
        if (mDirect.get(cell, held) && !held.isValid() && mDirect.setAt(cell, feature))
            return;
    }
    mById.insert(static_cast<long>(id), feature);
}

void FeatureList::removeId(int32_t id)
{
    CountPtr<Feature> held;
    if (id < 1 || id > kDirectIds || !mDirect.get(static_cast<uint32_t>(id - 1), held) || !held.isValid()) {
        mById.remove(static_cast<long>(id));
        return;
    }
    // The id's next feature, if the tree holds one, takes the cell, as the tree would find it next.
    CountPtr<Feature> next;
    // next stays empty when the tree holds nothing for the id, and storing it then simply empties
    // the cell.
    mById.remove(static_cast<long>(id), next);
    mDirect.setAt(static_cast<uint32_t>(id - 1), next);
}

bool FeatureList::idTaken(int32_t id) const
{
    CountPtr<Feature> present;
    return findById(id, present);
}

int32_t FeatureList::freeIdFrom(int32_t id) const
{
    // Past the largest id the search goes on from 1: a list of at most kMaxFeatures leaves one free
    // among the first kMaxFeatures + 1.
    if (id < 1)
        id = 1;
    // With ids 1, 2 and 4 taken, a search from 1 ends at 3; once 3 is taken as well, it ends at 5.
    while (idTaken(id))
        id = id == INT32_MAX ? 1 : id + 1;
    return id;
}

void FeatureList::removeById(int32_t id)
{
    if (id < 1)
        return;
    // Searched from the end, so the feature added last is found soonest. An unknown id changes
    // nothing and raises no event.
    for (int32_t index = getCount() - 1; index >= 0; --index) {
        CountPtr<Feature> feature;
        if (!mFeatures.get(static_cast<uint32_t>(index), feature) || !feature.isValid() || feature->getId() != id)
            continue;
        removeId(id);
        // The name must still be the one the feature was added under, since the name tree is
        // searched by it.
        mByName.remove(feature->getName());
        mFeatures.removeAt(static_cast<uint32_t>(index));
        // A removal drops all marks, so no id of a removed feature stays among the marked ones.
        unmarkAll();
        ParamList arguments;
        arguments.setLong(0, 1);
        EVT_SetEventName(evt::kShowFlEvent, arguments);
        return;
    }
}

bool FeatureList::findById(int32_t id, CountPtr<Feature>& out) const
{
    CountPtr<Feature> held;
    // An empty cell is no final answer: the tree is asked as well, as it takes whatever the array
    // could not.
    if (id >= 1 && id <= kDirectIds && mDirect.get(static_cast<uint32_t>(id - 1), held) && held.isValid()) {
        out = held;
        return true;
    }
    return mById.find(static_cast<long>(id), out);
}

bool FeatureList::findByName(const String& name, CountPtr<Feature>& out) const { return mByName.find(name, out); }

bool FeatureList::getAt(int32_t index, CountPtr<Feature>& out) const
{
    CountPtr<Feature> feature;
    // The sign is tested before the cast, which would turn -1 into a huge index. On false, out
    // keeps what it held.
    if (index < 0 || !mFeatures.get(static_cast<uint32_t>(index), feature) || !feature.isValid())
        return false;
    out = feature;
    return true;
}

bool FeatureList::getAtRow(int32_t row, CountPtr<Feature>& out) const
{
    // Rows count from the first visible one: with mTop 9, row 2 is index 11. Unlike getAt this
    // accepts an empty pointer in the list, so callers test isValid themselves.
    const int32_t index = mTop + row;
    CountPtr<Feature> feature;
    if (index < 0 || !mFeatures.get(static_cast<uint32_t>(index), feature))
        return false;
    out = feature;
    return true;
}

int32_t FeatureList::getIdAtRow(int32_t row) const
{
    CountPtr<Feature> feature;
    // No feature gives 0 here, whereas getCurrentId gives -1; callers must not mix the two.
    return getAtRow(row, feature) && feature.isValid() ? feature->getId() : 0;
}

int32_t FeatureList::indexOfId(int32_t id) const
{
    for (int32_t index = 0; index < getCount(); ++index) {
        CountPtr<Feature> feature;
        if (getAt(index, feature) && feature->getId() == id)
            return index;
    }
    return -1;
}

int32_t FeatureList::getCurrentId() const
{
    CountPtr<Feature> feature;
    // While the program is followed, mCur is not consulted, not even when the step has no feature.
    if (mDprog) {
        CountPtr<ProgramStep> step;
        if (gProgramCursor.getCurrentStep(step) && step.isValid() && step->getFeature(feature) && feature.isValid())
            return feature->getId();
        return -1;
    }
    return getAt(mCur, feature) ? feature->getId() : -1;
}

bool FeatureList::setCur(int32_t index, CountPtr<Feature>& out)
{
    CountPtr<Feature> feature;
    if (index < 0 || !mFeatures.get(static_cast<uint32_t>(index), feature))
        return false;
    mCur = index;
    out = feature;
    // Scrolls just far enough to show the row. With 12 rows and mTop 0, index 20 gives mTop 9, so
    // rows 9 to 20 show and the new one is last.
    if (mCur < mTop)
        mTop = mCur;
    else if (mCur - mTop + 1 > mMax)
        mTop = mCur - mMax + 1;
    return true;
}

bool FeatureList::selectRow(int32_t row, CountPtr<Feature>& out)
{
    const int32_t index = mTop + row;
    CountPtr<Feature> feature;
    if (index < 0 || !mFeatures.get(static_cast<uint32_t>(index), feature))
        return false;
    // mTop stays, because the row was picked from the window as it stands.
    mCur = index;
    out = feature;
    return true;
}

void FeatureList::selectLast()
{
    // An empty list gives -1, the value for no current row.
    mCur = getCount() - 1;
    if (mCur - mTop + 1 > mMax)
        mTop = mCur - mMax + 1;
}

bool FeatureList::isCurrentRow(int32_t row) const
{
    if (featureNeighbours::mainViewMode() == 0 && featureNeighbours::isArchiveShowingImageFeature() &&
        featureNeighbours::archiveImageMode() == 6) {
        CountPtr<Feature> feature;
        // In this view the row is matched by object, not by index: it is current if it holds the
        // very feature gLastFeature points to.
        return getAtRow(row, feature) && feature.isValid() && gLastFeature.isValid() && &*feature == &*gLastFeature;
    }
    return mTop + row == mCur;
}

int32_t FeatureList::lastVisibleIndex() const { return atMost(mTop + mMax - 1, getCount() - 1); }

bool FeatureList::moveCur(int32_t move, CountPtr<Feature>& out)
{
    const int32_t count = getCount();
    switch (move) {
    case kRowUp:
        if (mCur <= 0)
            return false;
        --mCur;
        if (mCur < mTop)
            mTop = mCur;
        break;
    case kRowDown:
        if (mCur >= count - 1)
            return false;
        ++mCur;
        if (mCur - mTop + 1 > mMax)
            mTop = mCur - mMax + 1;
        break;
    case kPageUp: {
        // Pages overlap by one row: with 12 rows and mTop 18, the new top is 7, and the old top
        // row becomes the last visible one.
        const int32_t a = atLeast(mTop - (mMax - 1), 0);
        if (a == mTop && mCur == mTop)
            return false;
        mTop = a;
        mCur = a;
        break;
    }
    case kPageDown: {
        // The first press only goes to the last visible row; the window moves when the current row
        // is already there. With 30 features, 12 rows, mTop 0 and mCur 3, successive presses give
        // mCur 11, then mTop 11 and mCur 22, then mTop 18 and mCur 29, then false.
        if (mCur - mTop + 1 < mMax) {
            const int32_t last = lastVisibleIndex();
            if (last != mCur) {
                mCur = last;
                break;
            }
        }
        const int32_t b = atLeast(count - mMax, 0);
        const int32_t c = atMost(mTop + mMax - 1, b);
        if (c == mTop)
            return false;
        mTop = c;
        mCur = atMost(c + mMax - 1, count - 1);
        break;
    }
    default:
        return false;
    }
    CountPtr<Feature> feature;
    if (mFeatures.get(static_cast<uint32_t>(mCur), feature))
        out = feature;
    return true;
}

void FeatureList::fitWindow(int32_t rows)
{
    rows = atMost(atLeast(rows, 1), kMaxFeatures);
    const int32_t count = getCount();
    if (mCur < 0) {
        // With no current row, the last one visible under the old row count is taken, so mMax may
        // only be replaced at the end.
        mCur = atMost(mTop + mMax - 1, count - 1);
        mTop = atLeast(mCur - rows, 0);
    }
    if (count > rows) {
        // Avoids blank rows at the bottom: 30 features in 20 rows with mTop 15 would leave five,
        // so mTop becomes 10.
        if (count - mTop < rows)
            mTop = count - rows;
        if (mCur >= 0) {
            if (mCur < mTop)
                mTop = mCur;
            else if (mCur >= mTop + rows)
                mTop = mCur - rows + 1;
        }
    } else {
        mTop = 0;
    }
    mMax = rows;
}

// Bounds the current row first, then the top, and only then aligns them. With 30 features and 12
// rows, mCur 40 and mTop 25 become 29 and 18. A negative mCur becomes -1 and does not move the
// top.
void FeatureList::keepCurrentInView()
{
    const int32_t count = getCount();
    if (mCur < 0)
        mCur = -1;
    else if (mCur >= count)
        mCur = count - 1;
    mTop = count > mMax ? atMost(atLeast(mTop, 0), count - mMax) : 0;
    if (mCur >= 0 && mCur < mTop)
        mTop = mCur;
    else if (mCur >= mTop + mMax)
        mTop = mCur - mMax + 1;
}

void FeatureList::unmarkAll()
{
    for (int32_t index = 0; index < getCount(); ++index) {
        CountPtr<Feature> feature;
        if (getAt(index, feature))
            feature->setMarked(false);
    }
    // Clears the ids in one go, including those whose feature is no longer in the list.
    gMarkedFeatureIds.removeAll();
}

void FeatureList::unmarkFirstMarked(CountPtr<Feature>& out)
{
    long id = 0;
    CountPtr<Feature> feature;
    // Entry 0 is the latest mark. If its feature cannot be found, neither out nor the marks
    // change.
    if (!gMarkedFeatureIds.get(0, id) || !findById(static_cast<int32_t>(id), feature) || !feature.isValid())
        return;
    out = feature;
    feature->setMarked(false);
}

void FeatureList::reapplyTolerances()
{
    for (int32_t index = 0; index < getCount(); ++index) {
        CountPtr<Feature> feature;
        if (!getAt(index, feature))
            continue;
        ToleranceList tolerances;
        feature->tolerances().copyTo(tolerances);
        toleranceBinding::reapplyTolerances(*feature, tolerances);
    }
    gMarkedFeatureIds.removeAll();
}

void FeatureList::markDatumRelated(int32_t id)
{
    // A list of ids to visit rather than recursion: a long chain of constructions is a deep one.
    // Each feature is visited once, so parent names read from a file cannot make it loop.
    Array<long> pending;
    Array<long> visited;
    pending.append(id);
    long next = 0;
    while (pending.removeLast(next)) {
        CountPtr<Feature> feature;
        // Tested when an id is taken up, not when it is pushed, so a parent shared by two
        // constructions may wait twice but is handled once.
        if (!findById(static_cast<int32_t>(next), feature) || !feature.isValid() || contains(visited, next))
            continue;
        visited.append(next);
        feature->flags().setDrel();
        if (feature->counts().getFeatureCount() <= 0)
            continue;
        CountPtr<ParentNameList> names = feature->getParentNames();
        if (!names.isValid())
            continue;
        // Pushed in reverse, so that the parents are visited in their recorded order.
        Array<long> parents;
        for (const ParentNameList::Node* node = names->firstPos(); node != nullptr; node = node->mNext) {
            CountPtr<Feature> parent;
            // A name that finds no feature, or finds the feature itself, is left out.
            if (node->mData.isValid() && findByName(*node->mData, parent) && parent.isValid() && &*parent != &*feature)
                parents.append(parent->getId());
        }
        // For parents 3 and 4 this pushes 4, then 3; removeLast takes 3 first, and the parents of
        // 3 come before 4.
        for (uint32_t i = parents.count(); i > 0; --i) {
            long parentId = 0;
            parents.get(i - 1, parentId);
            pending.append(parentId);
        }
    }
}

// Looks at direct parents only, not at theirs, and only a constructed child can have any. Parent
// names that are no longer in the list are skipped.
bool FeatureList::isParentOf(int32_t parentId, int32_t childId) const
{
    CountPtr<Feature> child;
    if (childId < 1 || !findById(childId, child) || !child.isValid() ||
        child->counts().getOrigin() != Feature::kConstructed)
        return false;
    CountPtr<ParentNameList> names = child->getParentNames();
    if (!names.isValid())
        return false;
    for (const ParentNameList::Node* node = names->firstPos(); node != nullptr; node = node->mNext) {
        CountPtr<Feature> parent;
        if (node->mData.isValid() && findByName(*node->mData, parent) && parent.isValid() &&
            parent->getId() == parentId)
            return true;
    }
    return false;
}

bool FeatureList::isParentOfCurrent(int32_t parentId) const
{
    const int32_t current = getCurrentId();
    return current != -1 && isParentOf(parentId, current);
}

bool FeatureList::belongsToDatum(const CountPtr<Feature>& feature, const int32_t datumIds[5]) const
{
    // A feature belongs if it is in the datum itself or is a direct parent of one of the five
    // datum features. An id below 1 matches nothing, as isParentOf refuses it.
    if (featureConstruction::isInCurrentDatum(*feature))
        return true;
    for (int32_t i = 0; i < 5; ++i) {
        if (isParentOf(feature->getId(), datumIds[i]))
            return true;
    }
    return false;
}

bool FeatureList::onlyDatumFeatures(int32_t id, bool includeGiven) const
{
    CountPtr<Feature> given;
    if (!findById(id, given) || !gDatum.isValid())
        return false;
    int32_t ids[5];
    gDatum->getDatumFeatureIds(ids[0], ids[1], ids[2], ids[3], ids[4]);
    // Walks from the newest feature back to the given one and stops at the first that does not
    // belong. For id 3 in a list of 1 to 5, the From form tests 5, 4 and 3, the After form only 5
    // and 4.
    for (int32_t index = getCount() - 1; index >= 0; --index) {
        CountPtr<Feature> feature;
        if (!getAt(index, feature))
            return false;
        if (!includeGiven && feature->getId() == id)
            return true;
        if (!belongsToDatum(feature, ids))
            return false;
        if (includeGiven && feature->getId() == id)
            return true;
    }
    return false;
}

bool FeatureList::onlyDatumFeaturesFrom(int32_t id) const { return onlyDatumFeatures(id, true); }

bool FeatureList::onlyDatumFeaturesAfter(int32_t id) const { return onlyDatumFeatures(id, false); }

bool FeatureList::isInDatumSeries(int32_t id) const
{
    CountPtr<Feature> feature;
    return findById(id, feature) && feature.isValid() && featureConstruction::isInCurrentDatum(*feature);
}

bool FeatureList::haveSameFrame(const CountPtr<Feature>& a, const CountPtr<Feature>& b)
{
    if (!a.isValid() || !b.isValid())
        return false;
    CountPtr<MathFeat> ra = a->getMathFeat();
    CountPtr<MathFeat> rb = b->getMathFeat();
    if (!ra.isValid() || !rb.isValid())
        return false;
    CountPtr<RefFrame> fa = ra->getDisplayFrame();
    CountPtr<RefFrame> fb = rb->getDisplayFrame();
    // The frames themselves are compared, not the pointers. A missing frame on either side gives
    // false, so two features without frames do not count as sharing one.
    return fa.isValid() && fb.isValid() && *fa == *fb;
}

bool FeatureList::isReferenceCandidate(int32_t group, int32_t toleranceType, const CountPtr<Feature>& feature,
                                       const CountPtr<Feature>& candidate)
{
    if (!feature.isValid() || !candidate.isValid())
        return false;
    const int32_t code = feature->values().getProjectionCode();
    const int32_t candidateCode = candidate->values().getProjectionCode();
    const bool planar = code != Projection::k3D;
    const bool candidatePlanar = candidateCode != Projection::k3D;
    switch (group) {
    case kTolGroupConcentricity:
        // Planar features pair with planar candidates and spatial ones with spatial. Concentricity
        // accepts any planar projection, while runout also asks for the same projection and
        // display frame.
        return planar ? isPositionalCandidate(*candidate, kListArc) && candidatePlanar
                      : isPositionalCandidate(*candidate, kListSphere) && !candidatePlanar;
    case kTolGroupRunout:
        return planar ? isPositionalCandidate(*candidate, kListArc) && candidateCode == code &&
                            haveSameFrame(feature, candidate)
                      : isAxialCandidate(*candidate) && !candidatePlanar;
    case kTolGroupParallelism:
    case kTolGroupPerpendicularity:
        if (planar)
            return candidate->getType() == kListLine && candidateCode == code && haveSameFrame(feature, candidate);
        // Coplanarity narrows the spatial choice to planes; the other types in these groups also
        // accept cylinders, cones and lines without measured points.
        if (toleranceType == kCoplanarity)
            return candidate->getType() == kListPlane && !candidatePlanar;
        return isAxialCandidate(*candidate) && !candidatePlanar;
    default:
        return false;
    }
}

// Returns the candidate latest in the list whose id is lower than the given one. The given id
// itself comes back when the feature is unknown or nothing fits, so callers compare the result
// with what they passed.
uint16_t FeatureList::findReferenceFeature(int32_t id, int32_t group, int32_t toleranceType) const
{
    CountPtr<Feature> feature;
    if (!getAt(indexOfId(id), feature))
        return static_cast<uint16_t>(id);
    for (int32_t index = getCount() - 1; index >= 0; --index) {
        CountPtr<Feature> candidate;
        if (!getAt(index, candidate))
            continue;
        if (candidate->getId() < id && isReferenceCandidate(group, toleranceType, feature, candidate))
            return static_cast<uint16_t>(candidate->getId());
    }
    return static_cast<uint16_t>(id);
}

// On false, id keeps the caller's value.
bool stepFeatureId(ProgramStep& step, int32_t& id)
{
    CountPtr<Feature> feature;
    if (!step.getFeature(feature) || !feature.isValid())
        return false;
    id = feature->getId();
    return true;
}

void clearPartFeatures()
{
    if (gFeatureList.isValid()) {
        // setDisp also resets mDprog, which clear does not touch.
        gFeatureList->setDisp(false);
        gFeatureList->clear();
    }
    // These pointers share ownership, so without the reset they would keep features of the old
    // part alive after the list is emptied.
    gMeasuredFeature = CountPtr<Feature>();
    gLastFeature = CountPtr<Feature>();
}
