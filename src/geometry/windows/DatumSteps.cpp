/*
 * Supplies the names, texts and icons of the coordinate-system steps, moves their fields to and
 * from program files and registers a factory for each kind. A factory makes a default step, and
 * load(TokenFile&) fills it: values are read into locals, checked and assigned last, so a refused
 * record leaves the step as it was; the level step reads its one id directly. The two UCS steps
 * also keep a page control. There load() without arguments shows mUcsId, and the select step's
 * save() takes the typed number back, which has to happen before save(TokenFile&) writes mUcsId.
 */
#include "geometry/windows/DatumSteps.h"

#include "geometry/windows/DatumStepIcons.h"
#include "module/OtLog.h"
#include "storage/TokenFile.h"
#include "text/TextList.h"
#include "ui/ButtonFace.h"
#include "ui/EditBox.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace datumStepNames {
// The extern declarations in the header give these constants external linkage; a const object at
// namespace scope would otherwise be local to this source file, and the undo code could not link
// to it.
const char* const kDroZero = "ProgramStepDroZero";
const char* const kDroPreset = "ProgramStepDroPreset";
const char* const kZero = "ProgramStepZero";
const char* const kSkew = "ProgramStepSkew";
// The text differs from the class name ProgramStepLevel, so a type name cannot be derived from its
// class; compare against the constant.
const char* const kLevel = "ProgramStepPrimary";
const char* const kSaveUcs = "ProgramStepSaveUcs";
const char* const kSelectUcs = "ProgramStepSelectUcs";
}  // namespace datumStepNames

namespace {

// Returns false in every case, so a loader can log and fail in one statement.
bool refuse(const char* record, const char* key)
{
    gOtLog << record << ": " << key << " out of range" << '\n';
    return false;
}

bool isFinite(const PosVec& p) { return std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z()); }

// A code the DRO operations record: a linear set or Q.
bool isDroCode(int32_t code) { return (code >= 0 && code <= 6) || code == 8; }

// For required tokens: the caller tests the result. Optional tokens go through readInt with a
// default instead, and their result is ignored.
bool readInt32(TokenFile& file, const char* key, int32_t& value) { return file.read(key, &value, sizeof value); }

}  // namespace

// Codes 7 and 8 contain no linear axis, so they answer false for every axis, as does an axis
// outside 0 to 2. Code 5 (Z/X), for example, is true for axes 0 and 2 and false for 1.
bool axisSetHasAxis(int32_t code, int32_t axis)
{
    switch (axis) {
    case 0:
        return code == 0 || code == 3 || code == 5 || code == 6;
    case 1:
        return code == 1 || code == 3 || code == 4 || code == 6;
    case 2:
        return code == 2 || code == 4 || code == 5 || code == 6;
    default:
        return false;
    }
}

String ProgramStepZero::getTypeName() { return String(datumStepNames::kZero); }
String ProgramStepZero::getDisplayName() { return lookupText("ListProbeZero"); }
ScrBitmap* ProgramStepZero::getIcon() { return &gZeroStepBitmap; }

bool ProgramStepZero::save(TokenFile& file)
{
    TokenScope scope(file, "ZeroStep");
    return scope.entered() && file.writeInt("mId", mId) && file.writeInt("mWatz", mWatz);
}

bool ProgramStepZero::load(TokenFile& file)
{
    TokenScope scope(file, "ZeroStep");
    int32_t id = 0;
    int32_t code = 0;
    if (!scope.entered() || !readInt32(file, "mId", id) || !readInt32(file, "mWatz", code))
        return false;
    // Code 7, chosen from the feature, is valid here but not in the DRO steps, which have no
    // feature; they accept 8 (Q) instead, which is refused here.
    if (code < 0 || code > 7)
        return refuse("ZeroStep", "mWatz");
    mId = id;
    mWatz = code;
    return true;
}

String ProgramStepDroZero::getTypeName() { return String(datumStepNames::kDroZero); }
String ProgramStepDroZero::getDisplayName() { return lookupText("ListProbeZero"); }
ScrBitmap* ProgramStepDroZero::getIcon() { return &gZeroStepBitmap; }

// Builds up the set one axis at a time: code 0 (X) plus axis 1 gives kWidened[0][1] = 3 (X/Y), and
// adding axis 2 to that gives 6. Repeating an axis changes nothing, as the table's diagonal
// returns the same code and a pair only reacts to its missing axis. Codes 6, 7 and 8 also stay.
void ProgramStepDroZero::addAxis(int32_t axis)
{
    static const int32_t kWidened[3][3] = {
        // axis X, Y, Z added to code 0, 1, 2
        {0, 3, 5},
        {3, 1, 4},
        {5, 4, 2},
    };
    // Both range tests are needed before the lookup, because mWatz and axis index the table
    // directly.
    if (mWatz >= 0 && mWatz <= 2 && axis >= 0 && axis <= 2)
        mWatz = kWidened[mWatz][axis];
    else if ((mWatz == 3 && axis == 2) || (mWatz == 4 && axis == 0) || (mWatz == 5 && axis == 1))
        mWatz = 6;
}

// mPhase is left out: it is the progress of a run, which prepareForRun resets to 0, and not part
// of the recorded operation.
bool ProgramStepDroZero::save(TokenFile& file)
{
    TokenScope scope(file, "DroZeroStep");
    return scope.entered() && file.writeInt("mWatz", mWatz) && file.writePosVec("mPartZeroPos", mPartZeroPos) &&
           file.writePosVec("mWorldZeroPos", mWorldZeroPos) && file.writeInt("mPartQ", mPartQ) &&
           file.writeInt("mWorldQ", mWorldQ);
}

bool ProgramStepDroZero::load(TokenFile& file)
{
    TokenScope scope(file, "DroZeroStep");
    int32_t code = 0;
    PosVec part;
    PosVec world;
    double partQ = 0.0;
    double worldQ = 0.0;
    if (!scope.entered() || !readInt32(file, "mWatz", code) || !file.readPosVec("mPartZeroPos", part) ||
        !file.readPosVec("mWorldZeroPos", world))
        return false;
    // The Q values are optional. A record without them still loads, with both at 0.0.
    file.readInt("mPartQ", partQ, 0.0);
    file.readInt("mWorldQ", worldQ, 0.0);
    if (!isDroCode(code))
        return refuse("DroZeroStep", "mWatz");
    // The range test on the code says nothing about the doubles, so NaN and infinity are refused
    // separately. One log key, "position", stands for all four values.
    if (!isFinite(part) || !isFinite(world) || !std::isfinite(partQ) || !std::isfinite(worldQ))
        return refuse("DroZeroStep", "position");
    mWatz = code;
    mPartZeroPos = part;
    mWorldZeroPos = world;
    mPartQ = partQ;
    mWorldQ = worldQ;
    return true;
}

// The array parameter is really a pointer, so the caller must supply three readable doubles. The Q
// members keep their 0.0 defaults; the other constructor fills those and leaves mPval at zero.
ProgramStepDroPreset::ProgramStepDroPreset(int32_t code, const double values[3], const PosVec& part,
                                           const PosVec& world)
    : mWatz(code), mPartPresetPos(part), mWorldPresetPos(world)
{
    for (int i = 0; i < 3; ++i)
        mPval[i] = values[i];
}

String ProgramStepDroPreset::getTypeName() { return String(datumStepNames::kDroPreset); }
String ProgramStepDroPreset::getDisplayName() { return lookupText("PresetAxis"); }
ScrBitmap* ProgramStepDroPreset::getIcon() { return &gZeroStepBitmap; }

// mPval goes out as one block of three doubles. The sizeof covers the whole block because mPval is
// an array member; with a pointer it would give the pointer's size. load reads the same size back,
// so the two must change together.
bool ProgramStepDroPreset::save(TokenFile& file)
{
    TokenScope scope(file, "DroPresetStep");
    return scope.entered() && file.writeInt("mWatz", mWatz) && file.write("mPval", mPval, sizeof mPval) &&
           file.writePosVec("mPartPresetPos", mPartPresetPos) && file.writePosVec("mWorldPresetPos", mWorldPresetPos) &&
           file.writeInt("mQval", mQval) && file.writeInt("mPartPresetQ", mPartPresetQ) &&
           file.writeInt("mWorldPresetQ", mWorldPresetQ);
}

bool ProgramStepDroPreset::load(TokenFile& file)
{
    TokenScope scope(file, "DroPresetStep");
    int32_t code = 0;
    double values[3] = {0.0, 0.0, 0.0};
    PosVec part;
    PosVec world;
    // Holds mQval, mPartPresetQ and mWorldPresetQ in that order, so that one loop can test them
    // along with the three axis values.
    double q[3] = {0.0, 0.0, 0.0};
    if (!scope.entered() || !readInt32(file, "mWatz", code) || !file.read("mPval", values, sizeof values) ||
        !file.readPosVec("mPartPresetPos", part) || !file.readPosVec("mWorldPresetPos", world))
        return false;
    file.readInt("mQval", q[0], 0.0);
    file.readInt("mPartPresetQ", q[1], 0.0);
    file.readInt("mWorldPresetQ", q[2], 0.0);
    if (!isDroCode(code))
        return refuse("DroPresetStep", "mWatz");
    bool finite = isFinite(part) && isFinite(world);
    for (int i = 0; i < 3; ++i)
        finite = finite && std::isfinite(values[i]) && std::isfinite(q[i]);
    if (!finite)
        return refuse("DroPresetStep", "value");
    mWatz = code;
    for (int i = 0; i < 3; ++i)
        mPval[i] = values[i];
    mPartPresetPos = part;
    mWorldPresetPos = world;
    mQval = q[0];
    mPartPresetQ = q[1];
    mWorldPresetQ = q[2];
    return true;
}

String ProgramStepSkew::getTypeName() { return String(datumStepNames::kSkew); }
String ProgramStepSkew::getDisplayName() { return lookupText("ProbeSkew"); }
ScrBitmap* ProgramStepSkew::getIcon() { return &gAlignStepBitmap; }

bool ProgramStepSkew::save(TokenFile& file)
{
    TokenScope scope(file, "SkewStep");
    return scope.entered() && file.writeInt("mId", mId) && file.writeInt("mRotated", mRotated) &&
           file.writeInt("mProjection", mProjection) && file.writeInt("mLargestAxis", mLargestAxis);
}

bool ProgramStepSkew::load(TokenFile& file)
{
    TokenScope scope(file, "SkewStep");
    int32_t id = 0;
    // Read as a raw byte and not into a bool, since a file can hold a byte other than 0 or 1,
    // which is no valid bool. The comparison further down turns any nonzero byte, such as 2, into
    // true.
    uint8_t rotated = 0;
    int32_t projection = 0;
    int32_t largest = -1;
    if (!scope.entered() || !readInt32(file, "mId", id) || !file.read("mRotated", &rotated, sizeof rotated))
        return false;
    file.readInt("mProjection", projection, 0);
    file.readInt("mLargestAxis", largest, -1);
    // Relies on k3D being the lowest and kNone the highest projection value; a new one outside
    // that span would be refused.
    if (projection < Projection::k3D || projection > Projection::kNone)
        return refuse("SkewStep", "mProjection");
    // -1 is the member's initial value and also the default for a record without this token, so it
    // has to pass beside the axes 0 to 2.
    if (largest < -1 || largest > 2)
        return refuse("SkewStep", "mLargestAxis");
    mId = id;
    mRotated = rotated != 0;
    mProjection = projection;
    mLargestAxis = largest;
    return true;
}

String ProgramStepLevel::getTypeName() { return String(datumStepNames::kLevel); }
String ProgramStepLevel::getDisplayName() { return lookupText("ProbeLevel"); }
ScrBitmap* ProgramStepLevel::getIcon() { return &gAlignStepBitmap; }

bool ProgramStepLevel::save(TokenFile& file)
{
    TokenScope scope(file, "LevelStep");
    return scope.entered() && file.writeInt("mId", mId);
}

bool ProgramStepLevel::load(TokenFile& file)
{
    TokenScope scope(file, "LevelStep");
    return scope.entered() && readInt32(file, "mId", mId);
}

// mRecord selects the scope, "SaveUcs" or "SelectUcs", which lets both classes share this pair of
// methods.
bool ProgramStepUcs::save(TokenFile& file)
{
    TokenScope scope(file, mRecord);
    return scope.entered() && file.writeInt("mUcsId", mUcsId);
}

bool ProgramStepUcs::load(TokenFile& file)
{
    TokenScope scope(file, mRecord);
    if (!scope.entered())
        return false;
    int32_t id = 0;
    file.readInt("mUcsId", id, 0);
    // The select page takes 0 to 6; slot 6 selects nothing.
    if (id < 0 || id > 6)
        return refuse(mRecord, "mUcsId");
    // The id must be set first, because the virtual load() reads mUcsId to refresh the page. A
    // refused record reaches neither line, so the page and the id stay in agreement.
    mUcsId = id;
    load();
    return true;
}

namespace {

// The label starts at x 20 and is 100 wide, so it ends at 120, ten short of the value control that
// the derived classes place at 130.
CountPtr<Control> ucsLabel()
{
    return CountPtr<Control>(new TextButtonIcon(ScrRect(20, 50, 100, 35, ScrRect::kOriginSize), 0, "", nullptr, "UcsId",
                                                0, 20, 0, 0xFFFF, nullptr, false, false, 0, nullptr, nullptr, false,
                                                false));
}

// The longest int32_t text, "-2147483648", takes 11 characters and a terminator, which fits the 16
// bytes.
QuickString decimalText(int32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    return QuickString(text);
}

}  // namespace

// Adds the label but does not call load(): during base construction a virtual call would not reach
// the derived override, so each derived constructor calls it. The record pointer is kept as it is,
// so the text must outlive the step; string literals do.
ProgramStepUcs::ProgramStepUcs(const char* typeName, const char* record, int32_t ucsId)
    : mUcsId(ucsId), mTypeName(typeName), mRecord(record)
{
    addChild(ucsLabel());
}

ProgramStepSaveUcs::ProgramStepSaveUcs(int32_t ucsId) : ProgramStepUcs(datumStepNames::kSaveUcs, "SaveUcs", ucsId)
{
    load();
}

String ProgramStepSaveUcs::getDisplayName() { return lookupText("ProgSaveUcs"); }
ScrBitmap* ProgramStepSaveUcs::getIcon() { return &gSaveUcsStepBitmap; }

// The old button has to leave the children before mValue is overwritten, or it would stay on the
// page with no pointer left to remove it by. On the first call, from the constructor, mValue is
// still empty and nothing is removed.
void ProgramStepSaveUcs::load()
{
    // A new button with the text: setting the text paints at once, also while a program loads.
    if (mValue.isValid())
        removeChild(mValue);
    mValue = new TextButtonIcon(ScrRect(130, 50, 100, 35, ScrRect::kOriginSize), 0, "", nullptr,
                                String(decimalText(mUcsId).c_str()), 0, 20, 0, 0xFFFF, nullptr, false);
    addChild(mValue);
    setDirty(true);
}

ProgramStepSelectUcs::ProgramStepSelectUcs(int32_t ucsId)
    : ProgramStepUcs(datumStepNames::kSelectUcs, "SelectUcs", ucsId)
{
    // The box must exist before load() runs, as that dereferences mValue without a test. It is
    // made once and later loads only change its text.
    mValue = new EditBox(ScrRect(130, 50, 50, 31, ScrRect::kOriginSize), 0, EditBox::kWholeNumber, 1, false, false, 20,
                         0, 0, 0, nullptr, nullptr, false, true, "0", "6");
    addChild(mValue);
    mValue->setFocus(true);
    load();
}

String ProgramStepSelectUcs::getDisplayName() { return lookupText("ProgSelectUcs"); }
ScrBitmap* ProgramStepSelectUcs::getIcon() { return &gSelectUcsStepBitmap; }

void ProgramStepSelectUcs::load() { mValue->setValueText(decimalText(mUcsId)); }

void ProgramStepSelectUcs::save()
{
    // The box keeps to 0..6 while typing; a text it could not hold leaves the id.
    const QuickString text = mValue->getValueText();
    if (text.c_str() == nullptr)
        return;
    char* end = nullptr;
    // Accepts the text only if digits were read and nothing follows them: "3" gives 3, while "",
    // "3x" and "7" leave mUcsId alone. An overflowing number comes back as the largest or smallest
    // long and fails the range test, which is made before the narrowing cast.
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end != text.c_str() && *end == '\0' && value >= 0 && value <= 6)
        mUcsId = static_cast<int32_t>(value);
}

namespace {
// Gives each kind a plain function with one common signature. Step must be default constructible,
// which the UCS steps are through their default id of 0.
template <class Step>
ProgramStep* makeDatumStep()
{
    return new Step();
}
}  // namespace

// Each key is the same constant that the kind's getTypeName answers, so the two must be kept
// paired when a kind is added.
void registerDatumSteps()
{
    registerStepKind(datumStepNames::kZero, makeDatumStep<ProgramStepZero>);
    registerStepKind(datumStepNames::kDroZero, makeDatumStep<ProgramStepDroZero>);
    registerStepKind(datumStepNames::kDroPreset, makeDatumStep<ProgramStepDroPreset>);
    registerStepKind(datumStepNames::kSkew, makeDatumStep<ProgramStepSkew>);
    registerStepKind(datumStepNames::kLevel, makeDatumStep<ProgramStepLevel>);
    registerStepKind(datumStepNames::kSaveUcs, makeDatumStep<ProgramStepSaveUcs>);
    registerStepKind(datumStepNames::kSelectUcs, makeDatumStep<ProgramStepSelectUcs>);
}
