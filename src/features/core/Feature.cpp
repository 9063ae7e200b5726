/*
 * Supplies what the concrete feature classes inherit: copying, the axis rows of the display,
 * marking and the stored record. Geometry sits in mResult, which a concrete class fills through
 * setMathFeat; the rows read it through values() and take their labels from getAxisLabel. write
 * and read go through the same keys in the same sequence, so a change to one needs its match in
 * the other. read collects a whole record in locals and a cloned result first, and changes the
 * feature only after the last check has passed.
 */
#include "features/core/Feature.h"

#include "features/core/FeatureClassSupport.h"
#include "features/core/FeatureList.h"
#include "geometry/core/ProbedPointList.h"
#include "misc/SystemConfig.h"
#include "module/OtLog.h"
#include "storage/TokenFile.h"
#include "tolerances/core/Tol.h"
#include "tolerances/core/ToleranceKinds.h"

#include <cmath>

namespace {

// A saved feature holds at most one tolerance per group and kind; far more is a damaged record.
constexpr int32_t kMostTolerances = 1000;

// Together the three helpers name the axes in cyclic order. kYZ gives Y and Z with X as the
// normal, kZX gives Z and X with Y as the normal, and any other code gives X and Y with Z as the
// normal.
const char* firstAxisKey(int32_t plane)
{
    return plane == Projection::kYZ ? "YAxisLabel" : plane == Projection::kZX ? "ZAxisLabel" : "XAxisLabel";
}

const char* secondAxisKey(int32_t plane)
{
    return plane == Projection::kYZ ? "ZAxisLabel" : plane == Projection::kZX ? "XAxisLabel" : "YAxisLabel";
}

const char* normalAxisKey(int32_t plane)
{
    return plane == Projection::kYZ ? "XAxisLabel" : plane == Projection::kZX ? "YAxisLabel" : "ZAxisLabel";
}

// Builds the number from four bytes, lowest first: 2C 01 00 00 is 44 + 256 = 300, and four FF
// bytes give -1. The shifts are done unsigned so that a high top byte does not overflow a signed
// int. A failed read leaves out as it was.
bool readI32(TokenFile& file, const char* name, int32_t& out)
{
    uint8_t b[4];
    if (!file.read(name, b, 4))
        return false;
    out = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    return true;
}

bool readFlag(TokenFile& file, const char* name, bool& out)
{
    uint8_t b = 0;
    if (!file.read(name, &b, 1))
        return false;
    out = b != 0;
    return true;
}

// Logs the reason and returns false, so that a caller can refuse and leave in one statement.
bool refuseRecord(const char* what)
{
    gOtLog << "**** ERROR **** " << what << '\n';
    return false;
}

}  // namespace

Feature::Feature() = default;

Feature::Feature(const Feature& other) { *this = other; }

// The id and name are copied too, so the copy answers to the same id until setId gives it another.
// The mark is copied as a plain value, without touching gMarkedFeatureIds.
Feature& Feature::operator=(const Feature& other)
{
    if (&other == this)
        return *this;
    mId = other.mId;
    mName = other.mName;
    mCounts = other.mCounts;
    mMark = other.mMark;
    mResult = other.mResult;
    mFit = other.mFit;
    mBinding.shareConstructionOf(other.mBinding);
    mFlags.setHeightFeature(other.mFlags.isHeightFeature());
    mTolerances = other.mTolerances;
    mOffset = other.mOffset;
    return *this;
}

Feature::~Feature() = default;

int32_t Feature::getType() const { return mResult.isValid() ? mResult->getType() : kNoResultType; }

CountPtr<ParentNameList> Feature::getParentNames() const { return mResult->getParentNames(); }

String Feature::getTypeText() { return String(); }

String Feature::getPrintedTypeText() { return String(); }

String Feature::getShortLabel()
{
    String label = getTypeText();
    label.append(" ");
    label.append(mName);
    return label;
}

String Feature::getLabel()
{
    String label = getTypeText();
    label.append(" ");
    label.append(mName);
    return label;
}

bool Feature::getInfoRow(int32_t, String&, String&, String&, int32_t&) { return false; }

void Feature::getToleranceGroups(Stack<ToleranceGroup>& groups) { groups.removeAll(); }

// The base fits nothing: it gives the probed points to the result and returns the feature it was
// called with. Classes that compute something from the points override this.
FeatureFit Feature::finishMeasurement(const CountPtr<Feature>& self)
{
    if (mResult.isValid())
        mResult->setProbedPoints(mProbedPoints);
    return self;
}

void Feature::setProjection(const Projection& projection)
{
    if (mResult.isValid())
        mResult->setProjection(projection);
}

void Feature::setMarked(bool marked)
{
    mMark = marked;
    if (marked) {
        // New ids go in at the front, so the latest marked feature comes first.
        gMarkedFeatureIds.insert(0, mId);
        return;
    }
    for (uint32_t i = 0; i < gMarkedFeatureIds.count(); ++i) {
        long id = 0;
        if (gMarkedFeatureIds.get(i, id) && id == mId) {
            // Removing an entry shifts the ones behind it, so the loop ends here instead of going
            // on with the old index.
            gMarkedFeatureIds.removeAt(i);
            return;
        }
    }
}

bool Feature::hasZ() { return gSystemConfig.isZAxisEnabled(); }

bool Feature::setReferenceFrame(const CountPtr<RefFrame>& frame, bool force)
{
    return !mResult.isValid() || mResult->moveToFrame(frame, force);
}

void Feature::getToleranceNames(TextArray& names)
{
    names.removeAll();
    const CountPtr<Tol> current = mTolerances.current();
    if (current.isValid())
        names.append(CountPtr<String>(new String(current->getAbbrevText())));
}

// An offset is taken only when the source has one; otherwise the feature keeps its own. Both
// features need a result, since the options are copied from one to the other.
void Feature::copyResultFrom(const CountPtr<Feature>& source)
{
    if (source->mOffset.hasOffset())
        mOffset = source->mOffset;
    mResult->copyOptions(*source->getMathFeat());
    mFit = source->mFit;
}

bool Feature::getResultRow(int32_t row, String& label, String& secondLabel, String& value, QuickString& valueAction,
                           int32_t& valueKind, LabelToggle& labelToggle)
{
    (void)labelToggle;
    // The row number doubles as the axis number. Row 2 exists only when the values have a Z row,
    // and a refused row leaves the outputs untouched.
    if (row < 0 || row > 2 || (row == 2 && !values().hasZRow()))
        return false;
    const int16_t axis = int16_t(row);
    label = getAxisLabel(axis, secondLabel, valueKind);
    value = values().formatAxisValue(axis);
    valueAction = "zero";
    return true;
}

// Chooses the label from the axis, the projection plane and the display mode. In polar mode with
// plane kZX, axis 0 gives the R label, axis 1 the theta label with Z as second label, and axis 2
// the Y label. Without a result the labels are empty and valueKind is left unchanged.
String Feature::getAxisLabel(int16_t axis, String& secondLabel, int32_t& valueKind)
{
    secondLabel = String();
    if (!mResult.isValid())
        return String();
    valueKind = 0;
    const bool polar = featureClass::displayMode() == featureClass::kPolar;
    const FeatureValues shown = values();
    int32_t plane = shown.getProjectionCode();
    // A 3D result is labelled by the plane that getAxisProjection reports; when it reports none,
    // the XY labels apply.
    if (plane == Projection::k3D && !shown.getAxisProjection(plane))
        plane = Projection::kXY;
    switch (axis) {
    case 0:
        return featureClass::text(polar ? "RAxisLabel" : firstAxisKey(plane));
    case 1:
        if (!polar)
            return featureClass::text(secondAxisKey(plane));
        // The second axis of a polar display is an angle, so the kind changes from length to angle
        // and the second label names the plane's first axis.
        valueKind = 2;
        secondLabel = featureClass::text(firstAxisKey(plane));
        return featureClass::text("ThetaAxisLabel");
    case 2:
        return featureClass::text(normalAxisKey(plane));
    default:
        return String();
    }
}

// ---- The record ----

bool Feature::write(TokenFile& file)
{
    TokenScope scope(file, "Feature");
    // A feature without a result is not written, matching read, which refuses to load into one.
    if (!scope.entered() || !mResult.isValid())
        return false;
    double offsets[3];
    int32_t offsetType = 0;
    mOffset.getOffset(offsets, offsetType);
    if (!file.writeInt("id", mId) || !file.writeString("name", mName) ||
        !file.writeInt("points", mCounts.getPointCount()) || !file.writeInt("feats", mCounts.getFeatureCount()) ||
        !file.writeInt("fit", mFit) || !file.writeInt("mark", mMark) || !file.writeInt("magic", mFlags.isMagic()) ||
        !file.writeInt("drel", mFlags.isDrel()) || !file.writeInt("heightFeat", mFlags.isHeightFeature()) ||
        !file.writeInt("isOffset", mOffset.hasOffset()) || !file.writeInt("offsetData0", offsets[0]) ||
        !file.writeInt("offsetData1", offsets[1]) || !file.writeInt("offsetData2", offsets[2]) ||
        !file.writeInt("offsetType", offsetType))
        return false;
    if (!mResult->save(file))
        return false;
    // The key, not a text: it reads back on a unit set to any language, and keys without a
    // text would otherwise be stored empty.
    const CountPtr<Construction> built = mBinding.getConstruction();
    const String construction = built.isValid() ? built->getKey() : String();
    if (!file.writeString("constructionName", construction))
        return false;
    const ToleranceList& tolerances = mTolerances.list();
    const int32_t count = int32_t(tolerances.count());
    if (!file.writeInt("numtols", count))
        return false;
    // The current type is written only when there are tolerances; read tests the same count before
    // it asks for that key.
    if (count > 0) {
        for (const ToleranceList::Node* node = tolerances.firstPos(); node != nullptr; node = node->mNext) {
            // The type goes ahead of the tolerance's own data because read must create an object
            // of that type before it can load the rest.
            if (!file.writeInt("toltype", node->mData->getToleranceType()))
                return false;
            node->mData->write(file);
        }
        const CountPtr<Tol> currentTolerance = mTolerances.current();
        const int32_t current = currentTolerance.isValid() ? currentTolerance->getToleranceType() : 0;
        if (!file.writeInt("curtoltype", current))
            return false;
    }
    return true;
}

bool Feature::read(TokenFile& file)
{
    TokenScope scope(file, "Feature");
    if (!scope.entered())
        return false;
    // The existing result decides which kind of geometry gets loaded, so the concrete class must
    // have set one before read is called.
    if (!mResult.isValid())
        return refuseRecord("feature without a result");
    // Everything is read and checked before the feature takes any of it.
    int32_t id = 0, points = 0, feats = 0, fit = 0, offsetType = 0;
    String name;
    bool mark = false, magic = false, drel = false, heightFeat = false, isOffset = false;
    double offsets[3] = {0.0, 0.0, 0.0};
    if (!readI32(file, "id", id) || !file.readString("name", name) || !readI32(file, "points", points) ||
        !readI32(file, "feats", feats) || !readI32(file, "fit", fit) || !readFlag(file, "mark", mark) ||
        !readFlag(file, "magic", magic) || !readFlag(file, "drel", drel))
        return false;
    if (!file.readInt("heightFeat", heightFeat, false) || !file.readInt("isOffset", isOffset, false) ||
        !file.readInt("offsetData0", offsets[0], 0.0) || !file.readInt("offsetData1", offsets[1], 0.0) ||
        !file.readInt("offsetData2", offsets[2], 0.0) || !file.readInt("offsetType", offsetType, 0))
        return false;
    // A NaN or an infinity would carry over into the sums it enters, so one such value refuses the
    // record.
    for (double value : offsets) {
        if (!std::isfinite(value))
            return refuseRecord("feature offset not finite");
    }
    CountPtr<MathFeat> result;
    mResult->clone(result);
    // Loading goes into a clone, so a failure halfway leaves the present result intact. A clone
    // that is the same object is refused, because loading it would change the live result and that
    // of any feature sharing it.
    if (!result.isValid() || &*result == &*mResult || !result->load(file))
        return false;
    String constructionName;
    int32_t count = 0;
    if (!file.readString("constructionName", constructionName) || !readI32(file, "numtols", count))
        return false;
    if (count < 0 || count > kMostTolerances)
        return refuseRecord("feature tolerance count out of range");
    const int32_t typeCode = getTypeCode();
    ToleranceList tolerances;
    for (int32_t i = 0; i < count; ++i) {
        int32_t type = 0;
        if (!readI32(file, "toltype", type))
            return false;
        // Uses the id from the record, since mId still holds the old one at this point.
        CountPtr<Tol> tolerance = createToleranceOfType(type, id, typeCode);
        if (!tolerance.isValid())
            return refuseRecord("feature tolerance of unknown type");
        // A tolerance keeps what it could read of its own keys.
        tolerance->read(file);
        tolerances.append(tolerance);
    }
    int32_t currentType = 0;
    if (count > 0 && !readI32(file, "curtoltype", currentType))
        return false;

    mId = id;
    mName = name;
    mCounts.setPointCount(points);
    mCounts.setFeatureCount(feats);
    mFit = fit;
    mMark = mark;
    mFlags.restore(magic, drel, heightFeat);
    mOffset.restore(isOffset, offsets, offsetType);
    // From here on the feature has a result of its own, no longer shared with copies. The point
    // list is then taken from it, and the construction name is set before resolveConstruction runs
    // on the new result.
    mResult = result;
    mProbedPoints = mResult->getProbedPoints();
    mBinding.setConstructionName(constructionName);
    mBinding.resolveConstruction(mResult);
    // The old tolerances go first, then the loaded ones are added in stored sequence, which keeps
    // them oldest first.
    mTolerances.clearList();
    for (const ToleranceList::Node* node = tolerances.firstPos(); node != nullptr; node = node->mNext)
        mTolerances.add(node->mData);
    return true;
}
