#pragma once
// The one list of the part's features (gFeatureList), in the order they were added, found by id,
// by name, by list index or by visible row. It numbers features that come without an id (the id
// is also the name), refuses a full list, an unnamed feature and a name already present, and
// keeps the feature-list pane's view of it: the first visible row (top), the current row (cur,
// -1 for none) and the number of visible rows (max).
//
// Its companions: gLastFeature, the selected feature (the callers store there what a move of the
// current row hands back); gMeasuredFeature, the feature being measured or just finished; and
// gMarkedFeatureIds, the marked features' ids, the latest first, kept by Feature::setMarked.
//
// Every feature is held three times (by id, in the name tree and in the array), through counted
// pointers: a feature removed from the list lives on wherever else it is held. Ids up to
// kDirectIds are looked up directly by their number: a part's ids rise in order, which makes an
// ordered tree of them a chain that every insert and find walks whole. The id tree holds the
// rest, and an id present twice after the first of them.

#include <cstdint>

#include "containers/Array.h"
#include "containers/BTree.h"
#include "containers/CountPtr.h"
#include "containers/MapNode.h"
#include "string/String.h"

class Feature;
class TokenFile;

class FeatureList {
public:
    static constexpr int32_t kMaxFeatures = 9999;
    static constexpr int32_t kDefaultRows = 12;
    enum Move : int32_t { kRowUp = 0, kRowDown = 1, kPageUp = 2, kPageDown = 3 };

    // Out of line: the features it holds are released where their class is whole.
    FeatureList();
    ~FeatureList();

    void clear();
    int32_t getCount() const { return static_cast<int32_t>(mFeatures.count()); }
    bool getDisp() const { return mDisp; }
    void setDisp(bool disp);
    bool getDprog() const { return mDprog; }
    void setDprog(bool dprog);
    int32_t getNext() const { return mNext; }
    void releaseLastId();
    void raiseNext(int32_t id);
    int32_t getMax() const { return mMax; }
    int32_t getTop() const { return mTop; }
    int32_t getCur() const { return mCur; }
    bool canScrollUp() const { return mTop > 0; }
    bool canScrollDown() const { return mTop + mMax < getCount(); }

    // Numbers a feature without a positive id; throws an 8-bit text for an unnamed feature or a
    // name already present. A full list is told to the operator and the feature is dropped.
    void add(const CountPtr<Feature>& feature);
    // Raises "Show FL Event" when a feature went.
    void removeById(int32_t id);
    // Removes the feature undoably, records the deletion while a program is recorded and takes it
    // out of the coordinate system's roles; the current row stays for the caller to set.
    void deleteFeature(int32_t id);
    bool findById(int32_t id, CountPtr<Feature>& out) const;
    bool findByName(const String& name, CountPtr<Feature>& out) const;
    bool getAt(int32_t index, CountPtr<Feature>& out) const;
    bool getAtRow(int32_t row, CountPtr<Feature>& out) const;
    int32_t getIdAtRow(int32_t row) const;
    int32_t indexOfId(int32_t id) const;
    // The current feature's id, or that of the program cursor's step while the list follows the
    // program; -1 for none.
    int32_t getCurrentId() const;

    bool setCur(int32_t index, CountPtr<Feature>& out);
    bool selectRow(int32_t row, CountPtr<Feature>& out);
    void selectLast();
    void clearCur() { mCur = -1; }
    bool isCurrentRow(int32_t row) const;
    bool moveCur(int32_t move, CountPtr<Feature>& out);
    // The view for a pane of n rows (1 at least): the list's row count from then on, kept by clear
    // and by read.
    void fitWindow(int32_t rows);

    // The record "FeatureList": the view state, the id counter and each feature as its type code
    // and its own record. The reader appends to the list; what it read before a failure stays.
    // The stored row count is read but not taken, and the stored top and current rows are
    // bounded to the list, the current one kept among the pane's rows; a stored counter below 1
    // reads as 1, and the counter moves on to a free id past every feature read.
    bool write(TokenFile& file);
    bool read(TokenFile& file);

    void unmarkAll();
    void unmarkFirstMarked(CountPtr<Feature>& out);
    void reapplyTolerances();

    // Sets the datum flag of the feature and of every feature it was built from.
    void markDatumRelated(int32_t id);
    bool isParentOf(int32_t parentId, int32_t childId) const;
    bool isParentOfCurrent(int32_t parentId) const;
    // Every feature after the given one (onlyDatumFeaturesFrom: also the given one) belongs to
    // the current coordinate system.
    bool onlyDatumFeaturesFrom(int32_t id) const;
    bool onlyDatumFeaturesAfter(int32_t id) const;
    // A feature of that id exists and is one of the current datum's features.
    bool isInDatumSeries(int32_t id) const;
    static bool haveSameFrame(const CountPtr<Feature>& a, const CountPtr<Feature>& b);
    static bool isReferenceCandidate(int32_t group, int32_t toleranceType, const CountPtr<Feature>& feature,
                                     const CountPtr<Feature>& candidate);
    uint16_t findReferenceFeature(int32_t id, int32_t group, int32_t toleranceType) const;

private:
    bool belongsToDatum(const CountPtr<Feature>& feature, const int32_t datumIds[5]) const;
    bool onlyDatumFeatures(int32_t id, bool includeGiven) const;
    int32_t lastVisibleIndex() const;
    void keepCurrentInView();
    void insertId(int32_t id, const CountPtr<Feature>& feature);
    void removeId(int32_t id);
    bool idTaken(int32_t id) const;
    // The first id from the given one (1 at least) that no feature holds.
    int32_t freeIdFrom(int32_t id) const;

    bool mDisp = false;
    bool mDprog = false;
    int32_t mNext = 1;
    int32_t mTop = 0;
    int32_t mCur = -1;
    int32_t mMax = kDefaultRows;
    static constexpr int32_t kDirectIds = 1 << 16;
    Array<CountPtr<Feature>> mDirect;  // the feature of id k at k - 1
    BTree<MapNode<long, CountPtr<Feature>>> mById;
    BTree<MapNode<String, CountPtr<Feature>>> mByName;
    Array<CountPtr<Feature>> mFeatures;
};

extern CountPtr<FeatureList> gFeatureList;
extern CountPtr<Feature> gLastFeature;
extern CountPtr<Feature> gMeasuredFeature;
// The measurement's counts, which the main screens keep and the features read: the points entered
// in the measurement under way, and the features marked as parents of the next construction.
extern int32_t gPointsEntered;
extern int32_t gParentCount;
extern Array<long> gMarkedFeatureIds;

int32_t getMarkedFeatureCount();

// A new part: the list emptied (display flags off) and the measured and the current feature released.
void clearPartFeatures();

class ProgramStep;
// The id of the feature the step answers (ProgramStep::getFeature); false when it has none.
bool stepFeatureId(ProgramStep& step, int32_t& id);
