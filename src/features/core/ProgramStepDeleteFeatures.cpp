/*
 * Deletes features from the list, keeps what an undo needs, and records the deletions as a program
 * step. While a program is recorded, deleteFeature adds the id to the last step if that is a
 * delete step with room, and otherwise starts a new one. Running or rebuilding the step calls
 * deleteFeature again for its ids, from last to first. The step saves only the ids; the icons it
 * paints are looked up again on loading.
 */
#include "features/core/ProgramStepDeleteFeatures.h"
#include "devices/BusNames.h"
#include "programs/core/BusNames.h"

#include "features/core/Feature.h"
#include "features/core/FeatureIcons.h"
#include "features/core/FeatureList.h"
#include "geometry/core/Datum.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "module/ParamList.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/UndoStack.h"
#include "storage/TokenFile.h"
#include "text/TextList.h"

#include <cstdio>

namespace {

// A loaded program is not changed by deleting outside a recording; a rebuild takes no step.
bool isRecordingSteps() { return gProgramManager.isRecording() && gProgramManager.getRecordMode() != kRecordRebuild; }

// The type name is compared first, so callers may cast the step to ProgramStepDeleteFeatures only
// when this returns true.
bool lastDeleteStep(CountPtr<ProgramStep>& step)
{
    gProgramManager.lastStep(step);
    return step.isValid() && step->getTypeName() == String(ProgramStepDeleteFeatures::kTypeName);
}

ScrBitmap* iconOf(const CountPtr<Feature>& feature) { return feature.isValid() ? feature->getIcon() : nullptr; }

// Without a datum the array is not touched, so callers fill it with zeros beforehand.
void datumIds(int32_t ids[5])
{
    if (gDatum.isValid())
        gDatum->getDatumFeatureIds(ids[0], ids[1], ids[2], ids[3], ids[4]);
}

// Writes the low byte first whatever the machine's byte order: id 258 becomes 2, 1, 0, 0. The out
// buffer needs four bytes for each id.
void encodeIds(const int32_t* ids, int32_t count, uint8_t* out)
{
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t v = static_cast<uint32_t>(ids[i]);
        for (int32_t b = 0; b < 4; ++b)
            out[i * 4 + b] = static_cast<uint8_t>(v >> (8 * b));
    }
}

// The reverse of encodeIds. The bytes are widened to unsigned before the shift, so a high top byte
// does not run into the sign bit of an int.
int32_t decodeId(const uint8_t* in)
{
    return static_cast<int32_t>(static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 |
                                static_cast<uint32_t>(in[2]) << 16 | static_cast<uint32_t>(in[3]) << 24);
}

}  // namespace

const char* const ProgramStepDeleteFeatures::kTypeName = "ProgramStepDeleteFeatures";

// An unknown id changes nothing and leaves no undo entry.
void FeatureList::deleteFeature(int32_t id)
{
    CountPtr<Feature> feature;
    if (!findById(id, feature))
        return;
    // Built before the removal, because its constructor notes the datum's feature ids as they
    // stand while the feature is still in the list.
    UndoDeleteFeature* undo = new UndoDeleteFeature(feature);
    removeById(id);
    pushUndo(undo);
    ScrBitmap* icon = iconOf(feature);
    if (isRecordingSteps()) {
        CountPtr<ProgramStep> last;
        // The order of the tests matters: the cast is valid only after lastDeleteStep has
        // confirmed the type. A step holds 32 ids, so the 33rd deletion in a row makes addId fail
        // and opens a new step.
        if (!lastDeleteStep(last) || !static_cast<ProgramStepDeleteFeatures&>(*last).addId(id, icon))
            gProgramManager.addStep(new ProgramStepDeleteFeatures(id, icon));
    }
    int32_t ids[5] = {0, 0, 0, 0, 0};
    datumIds(ids);
    if (gDatum.isValid())
        gDatum->setDatumFeatureIds(ids[0], ids[1], ids[2], ids[3], ids[4]);
}

// Notes the five datum ids at this moment, so that undo can hand the same ones back to the datum
// along with the feature.
UndoDeleteFeature::UndoDeleteFeature(const CountPtr<Feature>& feature) : mFeature(feature)
{
    int32_t ids[5] = {0, 0, 0, 0, 0};
    datumIds(ids);
    mPrimary = ids[0];
    mSecondary = ids[1];
    mZero = ids[2];
    mYZero = ids[3];
    mZZero = ids[4];
}

UndoDeleteFeature::~UndoDeleteFeature() = default;

void UndoDeleteFeature::undo()
{
    if (mFeature.isValid() && gFeatureList.isValid()) {
        // The feature left the list with its id and name; a name taken meanwhile refuses it.
        try {
            gFeatureList->add(mFeature);
        } catch (const char*) {
            gOtLog << "UndoDeleteFeature: feature " << mFeature->getId() << " not restored" << '\n';
        }
        // The feature brought back becomes both the measured and the last feature.
        gMeasuredFeature = mFeature;
        gLastFeature = gMeasuredFeature;
        gFeatureList->unmarkAll();
        gFeatureList->selectLast();
        if (gDatum.isValid())
            gDatum->setDatumFeatureIds(mPrimary, mSecondary, mZero, mYZero, mZZero);
        ParamList arguments;
        arguments.setLong(0, 1);
        EVT_SetEventName(evt::kShowFlEvent, arguments);
    }
    if (!mFeature.isValid() || !isRecordingSteps())
        return;
    CountPtr<ProgramStep> last;
    if (lastDeleteStep(last) && !static_cast<ProgramStepDeleteFeatures&>(*last).removeLastId(mFeature->getId()))
        gProgramManager.removeLastStepOfType(String(ProgramStepDeleteFeatures::kTypeName));
}

// An id of -1 and a null icon mark a free slot; removeLastId puts a slot back to the same values.
ProgramStepDeleteFeatures::ProgramStepDeleteFeatures()
{
    for (int32_t i = 0; i < kMaxIds; ++i) {
        mIds[i] = -1;
        mIcons[i] = nullptr;
    }
}

ProgramStepDeleteFeatures::ProgramStepDeleteFeatures(int32_t id, ScrBitmap* icon) : ProgramStepDeleteFeatures()
{
    addId(id, icon);
}

ProgramStepDeleteFeatures::~ProgramStepDeleteFeatures() = default;

ProgramStep* ProgramStepDeleteFeatures::create() { return new ProgramStepDeleteFeatures; }

// A full step returns false and stays unchanged, which tells deleteFeature to start another one.
bool ProgramStepDeleteFeatures::addId(int32_t id, ScrBitmap* icon)
{
    if (mHowMany >= kMaxIds)
        return false;
    mIds[mHowMany] = id;
    mIcons[mHowMany] = icon;
    ++mHowMany;
    return true;
}

// Only the newest id can be taken off, so ids leave the step in the reverse of the order they came
// in.
bool ProgramStepDeleteFeatures::removeLastId(int32_t id)
{
    if (mHowMany <= 0 || mIds[mHowMany - 1] != id)
        return false;
    --mHowMany;
    mIds[mHowMany] = -1;
    mIcons[mHowMany] = nullptr;
    return true;
}

// The quiet flag only holds back the display event; the deletions are the same either way.
void ProgramStepDeleteFeatures::deleteAll(bool quiet)
{
    if (!gFeatureList.isValid())
        return;
    int32_t row = 0;
    for (int32_t i = mHowMany - 1; i >= 0; --i) {
        // The row has to be read before the deletion, while the feature still has a place. It is
        // the row above: index 4 gives 3, and index 0 gives -1, which is raised to 0. Each pass
        // overwrites it, so the row selected afterwards comes from mIds[0].
        row = gFeatureList->indexOfId(mIds[i]) - 1;
        if (row < 0)
            row = 0;
        gFeatureList->deleteFeature(mIds[i]);
    }
    gFeatureList->clearCur();
    if (!gFeatureList->setCur(row, gLastFeature) && !quiet) {
        ParamList none;
        EVT_SetEventName(evt::kShowDroEvent, none);
    }
}

void ProgramStepDeleteFeatures::execute(CountPtr<ExecuteStepResult>& result, int32_t tick)
{
    setRunTick(tick);
    deleteAll(false);
    result = new ExecuteStepResultNextStep;
}

// With apply false nothing is deleted, yet the step still reports success.
bool ProgramStepDeleteFeatures::rebuild(bool apply, int32_t, int32_t)
{
    if (apply)
        deleteAll(true);
    return true;
}

String ProgramStepDeleteFeatures::getDisplayName() { return lookupText("ProgStepDeleteFeatures"); }

ScrBitmap* ProgramStepDeleteFeatures::getIcon() { return &gDeleteStepBitmap; }

// Only the used slots are written: three ids give a count of 3 and 12 bytes. The format must stay
// in step with load, which reads the count first to know how many bytes follow.
bool ProgramStepDeleteFeatures::save(TokenFile& file)
{
    TokenScope scope(file, "DeleteFeatures");
    uint8_t bytes[kMaxIds * 4];
    encodeIds(mIds, mHowMany, bytes);
    return scope.entered() && file.writeInt("mHowMany", mHowMany) &&
           file.write("mIds", bytes, static_cast<uint32_t>(mHowMany) * 4);
}

// The members are changed only after both reads have succeeded, so a failed load leaves the step
// as it was. The count is checked before the ids are read, since it sets how many bytes go into
// the fixed buffer.
bool ProgramStepDeleteFeatures::load(TokenFile& file)
{
    TokenScope scope(file, "DeleteFeatures");
    int32_t howMany = 0;
    if (!scope.entered() || !file.read("mHowMany", &howMany, sizeof howMany))
        return false;
    // Its arrays hold 32 entries; a count beyond them only comes from a damaged file.
    if (howMany < 0 || howMany > kMaxIds) {
        gOtLog << "**** ERROR **** DeleteFeatures: mHowMany out of range" << '\n';
        return false;
    }
    uint8_t bytes[kMaxIds * 4];
    if (!file.read("mIds", bytes, static_cast<uint32_t>(howMany) * 4))
        return false;
    mHowMany = howMany;
    for (int32_t i = 0; i < kMaxIds; ++i) {
        mIds[i] = i < howMany ? decodeId(bytes + i * 4) : -1;
        CountPtr<Feature> feature;
        // A feature that is not in the list at loading time gets no icon, and paint then shows its
        // id without one.
        mIcons[i] = i < howMany && gFeatureList.isValid() && gFeatureList->findById(mIds[i], feature) ? iconOf(feature)
                                                                                                      : nullptr;
    }
    return true;
}

void ProgramStepDeleteFeatures::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    (void)mode;
    context.pushState();
    ScrRect r(mRect);
    r.offset(x, y);
    context.setFontSize(20);
    context.setColor(0);
    context.setFont(0);
    context.setJustification(0);
    // Nine entries fill a column. Entry 10 falls in column 1, row 1, so it is drawn 175 to the
    // right of the left edge and 88 below the top; 32 entries need four columns.
    for (int32_t i = 0; i < mHowMany; ++i) {
        const int32_t column = i / 9;
        const int32_t row = i % 9;
        const int32_t cx = r.getLeft() + 25 + 150 * column;
        const int32_t cy = r.getTop() + 50 + 38 * row;
        context.drawBitmap(&gDeleteStepBitmap, static_cast<uint32_t>(cx), static_cast<uint32_t>(cy), true, true, 0,
                           false);
        if (mIcons[i] != nullptr)
            context.drawBitmap(mIcons[i], static_cast<uint32_t>(cx + 30), static_cast<uint32_t>(cy), true, true, 0,
                               false);
        int32_t penX = cx + 55;
        int32_t penY = cy + 8;
        // Sixteen characters are enough for any 32-bit id: at most eleven with the sign, plus the
        // closing zero.
        char digits[16];
        std::snprintf(digits, sizeof digits, "%d", static_cast<int>(mIds[i]));
        drawString(context, String(digits), penX, penY);
    }
    context.popState();
    Control::setDirty(false);
}

// Ties the type name to the function that creates an empty step. lastDeleteStep compares against
// the same name, so both must keep using kTypeName.
void registerFeatureSteps()
{
    registerStepKind(ProgramStepDeleteFeatures::kTypeName, ProgramStepDeleteFeatures::create);
}
