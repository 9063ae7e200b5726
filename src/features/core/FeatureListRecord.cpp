// The feature list's record in the token stream, as a part program carries it.
#include "features/core/Feature.h"
#include "features/core/FeatureFactory.h"
#include "features/core/FeatureList.h"
#include "module/OtLog.h"
#include "storage/TokenFile.h"

namespace {

constexpr int32_t kMagicCode = 15;

bool readRecordFlag(TokenFile& file, const char* key, bool& value)
{
    uint8_t byte = 0;
    if (!file.read(key, &byte, 1))
        return false;
    value = byte != 0;
    return true;
}

bool readInt32(TokenFile& file, const char* key, int32_t& value) { return file.read(key, &value, sizeof value); }

bool refuse(const char* what, int32_t value)
{
    gOtLog << "**** ERROR **** FeatureList: " << what << " " << int(value) << '\n';
    return false;
}

}  // namespace

bool FeatureList::write(TokenFile& file)
{
    TokenScope scope(file, "FeatureList");
    const int32_t count = getCount();
    if (!scope.entered() || !file.writeInt("disp", mDisp) || !file.writeInt("dprog", mDprog) ||
        !file.writeInt("next", mNext) || !file.writeInt("top", mTop) || !file.writeInt("cur", mCur) ||
        !file.writeInt("max", mMax) || !file.writeInt("count", count))
        return false;
    for (int32_t index = 0; index < count; ++index) {
        CountPtr<Feature> feature;
        if (!getAt(index, feature) || !feature.isValid())
            return false;
        const int32_t code = featureTypeCodeOf(*feature);
        if (code < 0 || !file.writeInt("type", code) || !feature->write(file))
            return false;
    }
    return true;
}

bool FeatureList::read(TokenFile& file)
{
    // However the record ends, the view it leaves lies inside the list and the pane.
    struct ViewInList {
        FeatureList& list;
        ~ViewInList() { list.keepCurrentInView(); }
    } bound{*this};
    TokenScope scope(file, "FeatureList");
    int32_t count = 0;
    // The pane's geometry gives the rows, whatever the file says (a file may say 12 where the pane
    // shows 9).
    int32_t storedRows = 0;
    int32_t next = 1;
    if (!scope.entered() || !readRecordFlag(file, "disp", mDisp) || !readRecordFlag(file, "dprog", mDprog) ||
        !readInt32(file, "next", next) || !readInt32(file, "top", mTop) || !readInt32(file, "cur", mCur) ||
        !readInt32(file, "max", storedRows) || !readInt32(file, "count", count))
        return false;
    if (count < 0)
        return refuse("count", count);
    // Ids are positive: a counter below 1 would number the next feature 0 or less.
    mNext = next < 1 ? 1 : next;
    for (int32_t i = 0; i < count; ++i) {
        int32_t type = 0;
        if (!readInt32(file, "type", type))
            return false;
        // A feature not yet classified has no result to read into.
        if (type == kMagicCode)
            return refuse("type", type);
        CountPtr<Feature> feature;
        if (type < 0 || !createFeatureByType(static_cast<uint32_t>(type), feature))
            return refuse("type", type);
        if (!feature->read(file))
            return false;
        // The stored list must keep the list's own rules.
        if (getCount() >= kMaxFeatures)
            return refuse("count", count);
        CountPtr<Feature> present;
        if (findById(feature->getId(), present))
            return refuse("repeated id", feature->getId());
        if (mByName.find(feature->getName(), present))
            return refuse("repeated name of id", feature->getId());
        insertId(feature->getId(), feature);
        mByName.insert(feature->getName(), feature);
        mFeatures.append(feature);
        gMeasuredFeature = feature;
        gLastFeature = gMeasuredFeature;
        // The next number must be free, as the list's own additions keep it.
        mNext = freeIdFrom(mNext);
    }
    return true;
}
