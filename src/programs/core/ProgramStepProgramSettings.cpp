/*
 * Holds a program's name and settings and carries them between the step's page, the program file
 * and the running system. mBlock and mPath are the central copy: save() and load() without a file
 * exchange them with the page's controls, the TokenFile versions exchange them with the file, and
 * apply puts them into force for a run or a rebuild. An edit on the page therefore has no effect
 * on a run until save() has copied it. Controls and file data that depend on the unit's equipment
 * are guarded by hasProbePath and hasAutoFocusLock.
 */
#include "programs/core/ProgramStepProgramSettings.h"

#include "geometry/core/Datum.h"
#include "geometry/core/RefFrame.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "misc/DisplaySettings.h"
#include "misc/SystemConfig.h"
#include "module/OtLog.h"
#include "programs/core/ProgramClient.h"
#include "programs/core/ProgramIcons.h"
#include "programs/core/ProgramStore.h"
#include "programs/core/StepPage.h"
#include "storage/TokenFile.h"
#include "string/NumberText.h"
#include "text/TextList.h"
#include "ui/ButtonFace.h"
#include "ui/CheckBoxButton.h"
#include "ui/CycleListButton.h"
#include "ui/EditBox.h"

#include <cmath>
#include <cstring>

namespace {

// Indexes into mControls, not the order on the page. The entries for the probe path and the auto
// focus lock stay empty on units where buildPage does not create those controls.
enum ControlIndex : int32_t {
    kUnits = 0,
    kDms,
    kPolar,
    kLoopCount,
    kFixturing,
    kProbingVelocity,
    kNonProbingVelocity,
    kApproach,
    kSearch,
    kAutoFocusLock,
};

// The position in the list is the stored value: 0 Temporary, 1 Permanent, 2 None. It must agree
// with the range 0 to 2 that decode and save() accept. The null pointer ends the list.
const char* const kFixturingModes[] = {"Temporary", "Permanent", "None", nullptr};

// These limits apply both to what is typed on the page and to what is read from a file, so a value
// the page accepts can be loaded again.
constexpr double kMaxApproach = 50.0;
constexpr double kMaxSearch = 100.0;
constexpr int32_t kMaxVelocity = 100;

// Writes the low byte first whatever the machine's own byte order: 0x01020304 becomes 04 03 02 01.
void putU32(uint8_t* at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t getU32(const uint8_t* at)
{
    uint32_t v = 0;
    // The byte is widened to unsigned before the shift; as a plain int, a top byte of 0x80 or more
    // would be shifted into the sign bit.
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(at[i]) << (8 * i);
    return v;
}

// Copies the bit pattern through memcpy, which avoids reading a double through an integer pointer,
// and stores the low half first. getDouble reverses the same steps.
void putDouble(uint8_t* at, double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    putU32(at, static_cast<uint32_t>(bits));
    putU32(at + 4, static_cast<uint32_t>(bits >> 32));
}

double getDouble(const uint8_t* at)
{
    const uint64_t bits = getU32(at) | (static_cast<uint64_t>(getU32(at + 4)) << 32);
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Negative numbers survive the trip: -1 is stored as four 0xFF bytes and comes back as -1.
int32_t getI32(const uint8_t* at) { return static_cast<int32_t>(getU32(at)); }

// Both ends are allowed. NaN and the infinities are refused, which matters for doubles rebuilt
// from file bytes.
bool inRange(double value, double high) { return std::isfinite(value) && value >= 0.0 && value <= high; }

CountPtr<Control> editBox(int x, int y, int width, int32_t type, int32_t maxLength, const char* low, const char* high)
{
    return CountPtr<Control>(new EditBox(ScrRect(x, y, width, 26, ScrRect::kOriginSize), 0, type, maxLength, false,
                                         false, 20, 0, 0, 0, nullptr, nullptr, false, true, low, high));
}

QuickString decimalText(int32_t value)
{
    // The longest value, -2147483648, needs 11 characters and the closing zero, so 16 bytes are
    // enough.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return QuickString(text);
}

// An empty text counts as 0 and succeeds. Text with no number at its start fails and leaves out
// unchanged, while anything after the number is ignored: "12x" gives 12.
bool readWhole(Control& control, int32_t& out)
{
    const QuickString text = control.getValueText();
    if (text.c_str() == nullptr || text.c_str()[0] == '\0') {
        out = 0;
        return true;
    }
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The range test is needed where long is wider than 32 bits; the cast below would otherwise
    // change the value.
    if (end == text.c_str() || value < INT32_MIN || value > INT32_MAX)
        return false;
    out = static_cast<int32_t>(value);
    return true;
}

}  // namespace

// Takes the settings for a new program from the unit's present state: its display units, its angle
// format and the current reference frame. Without a CNC board the fixturing mode is 2, which is
// None.
ProgramSettingsBlock ProgramSettingsBlock::fromUnit()
{
    ProgramSettingsBlock block;
    block.softwareVersion = gSystemConfig.getCurrentVersionNumber();
    block.loopCount = 1;
    block.fixturingMode = gSystemConfig.isCncBoardPresent() ? programClient().defaultFixturingMode() : 2;
    block.displayMode = gDisplaySettings.isValid() ? gDisplaySettings->getDisplayMode() : 0;
    block.initialFrameId = gCurrentRefFrame;
    block.inch = gDisplaySettings.isValid() && gDisplaySettings->isInch() ? 1 : 0;
    block.dms = gDisplaySettings.isValid() && gDisplaySettings->isDms() ? 1 : 0;
    return block;
}

// The offsets are the file format and must match decode: a double at 0, four 32-bit integers from
// 8 to 23, then single-byte flags at 24 to 27, 29 and 34. Moving one makes existing programs read
// wrongly.
void ProgramSettingsBlock::encode(uint8_t out[kBytes]) const
{
    // Every byte is written, the reserved ones and the last pad as 0: a saved program must not
    // carry whatever lay in memory.
    std::memset(out, 0, kBytes);
    putDouble(out, softwareVersion);
    putU32(out + 8, static_cast<uint32_t>(loopCount));
    putU32(out + 12, static_cast<uint32_t>(fixturingMode));
    putU32(out + 16, static_cast<uint32_t>(displayMode));
    putU32(out + 20, static_cast<uint32_t>(initialFrameId));
    out[24] = clearFeatures;
    out[25] = resetFrames;
    out[26] = inch;
    out[27] = dms;
    out[29] = setView;
    out[34] = autoFocusLock;
}

// Fills a separate block first, so a refused record leaves this object unchanged. A fixturing or
// display mode outside 0 to 2, such as 3, refuses the whole record.
bool ProgramSettingsBlock::decode(const uint8_t in[kBytes])
{
    ProgramSettingsBlock block;
    block.softwareVersion = getDouble(in);
    block.loopCount = getI32(in + 8);
    block.fixturingMode = getI32(in + 12);
    block.displayMode = getI32(in + 16);
    block.initialFrameId = getI32(in + 20);
    block.clearFeatures = in[24];
    block.resetFrames = in[25];
    block.inch = in[26];
    block.dms = in[27];
    block.setView = in[29];
    block.autoFocusLock = in[34];
    if (block.fixturingMode < 0 || block.fixturingMode > 2 || block.displayMode < 0 || block.displayMode > 2)
        return false;
    *this = block;
    return true;
}

// Uses 24 bytes: the two velocities at 0 and 4, the approach distance at 8 and the search distance
// at 16.
void encodeProbePath(const ProbePathData& path, uint8_t out[kProbePathBytes])
{
    putU32(out, static_cast<uint32_t>(path.probingVelocity));
    putU32(out + 4, static_cast<uint32_t>(path.nonProbingVelocity));
    putDouble(out + 8, path.approachDistance);
    putDouble(out + 16, path.searchDistance);
}

bool decodeProbePath(const uint8_t in[kProbePathBytes], ProbePathData& path)
{
    ProbePathData read;
    read.probingVelocity = getI32(in);
    read.nonProbingVelocity = getI32(in + 4);
    read.approachDistance = getDouble(in + 8);
    read.searchDistance = getDouble(in + 16);
    // The limits themselves pass: a velocity of 100 or an approach of 50.0 is accepted, a velocity
    // of 101 is not. path is assigned only after all four values have passed.
    if (read.probingVelocity < 0 || read.probingVelocity > kMaxVelocity || read.nonProbingVelocity < 0 ||
        read.nonProbingVelocity > kMaxVelocity || !inRange(read.approachDistance, kMaxApproach) ||
        !inRange(read.searchDistance, kMaxSearch))
        return false;
    path = read;
    return true;
}

// Decides in one place whether the probe path exists: its boxes on the page, its copying to and
// from them, and its block in the program file all depend on this answer. A new use of the probe
// controls must ask it first, because the pointers are empty otherwise.
bool ProgramStepProgramSettings::hasProbePath() { return gSystemConfig.isCncEnabled() && gSystemConfig.isOeEnabled(); }

bool ProgramStepProgramSettings::hasAutoFocusLock()
{
    return gSystemConfig.isVedEnabled() && gSystemConfig.isZCncEnabled(true);
}

// Makes the empty step that the loader fills. With no block given, the controls are built but not
// filled until the TokenFile load has read a record.
ProgramStep* ProgramStepProgramSettings::make() { return new ProgramStepProgramSettings(nullptr, nullptr); }

ProgramStepProgramSettings::ProgramStepProgramSettings(const ProgramSettingsBlock* block, const ProbePathData* path)
    : mName(lookupText("Untitled"))
{
    if (block != nullptr) {
        mBlock = *block;
        if (hasProbePath()) {
            if (path != nullptr) {
                mPath = *path;
            } else {
                // A caller that gives settings but no path gets the client's default path.
                programClient().defaultProbePath(mPath);
            }
        }
    }
    // The controls must exist before load() runs, since it writes to them without checking most of
    // the pointers.
    buildPage();
    if (block != nullptr)
        load();
}

ProgramStepProgramSettings::~ProgramStepProgramSettings() = default;

void ProgramStepProgramSettings::buildPage()
{
    mControls[kUnits] = stepPageCheckBox(200, 82);
    addChild(mControls[kUnits]);
    addChild(stepPageLabel(228, 80, 75, 30, "ListMM"));
    mControls[kDms] = stepPageCheckBox(300, 82);
    addChild(mControls[kDms]);
    addChild(stepPageLabel(328, 80, 75, 30, "dms"));
    mControls[kPolar] = stepPageCheckBox(400, 82);
    addChild(mControls[kPolar]);
    addChild(stepPageLabel(428, 80, 50, 30, "Pol"));
    addChild(stepPageLabel(10, 140, 300, 30, "FixturingMode"));
    mControls[kFixturing] = CountPtr<Control>(new CycleListButton(ScrRect(315, 140, 200, 30, ScrRect::kOriginSize), 0,
                                                                  kFixturingModes, 0, 0, 20, nullptr, 0, nullptr, 0));
    addChild(mControls[kFixturing]);
    addChild(stepPageLabel(10, 180, 300, 30, "LoopCount"));
    mControls[kLoopCount] = editBox(315, 180, 50, EditBox::kWholeNumber, 3, "1", "999");
    addChild(mControls[kLoopCount]);
    // y holds the last row used, so optional rows close up. Without the lock the probe rows start
    // at 220; with it, the lock takes 220 and they run from 260 to 380.
    int y = 180;
    if (hasAutoFocusLock()) {
        y += 40;
        addChild(stepPageLabel(10, y, 300, 30, "AutoFocusLock"));
        mControls[kAutoFocusLock] = stepPageCheckBox(315, y);
        addChild(mControls[kAutoFocusLock]);
    }
    if (hasProbePath()) {
        struct Row {
            int32_t index;
            const char* key;
            int32_t type;
            int32_t maxLength;
            const char* high;
        };
        const Row rows[] = {
            {kProbingVelocity, "ProbingVelocity", EditBox::kWholeNumber, 3, "100"},
            {kNonProbingVelocity, "NonProbingVelocity", EditBox::kWholeNumber, 3, "100"},
            {kApproach, "Approach", EditBox::kLength, 4, nullptr},
            {kSearch, "Search", EditBox::kLength, 4, nullptr},
        };
        for (const Row& row : rows) {
            y += 40;
            addChild(stepPageLabel(10, y, 300, 30, row.key));
            // The length boxes are given no limits of their own, so save() checks their values
            // with inRange.
            mControls[row.index] = editBox(315, y, 100, row.type, row.maxLength,
                                           row.type == EditBox::kWholeNumber ? "1" : nullptr, row.high);
            addChild(mControls[row.index]);
        }
    }
}

// The answer is an empty pointer for an index outside the table and also for a control this unit's
// page does not have, so callers must test it.
CountPtr<Control> ProgramStepProgramSettings::getEditControl(int32_t index) const
{
    return index >= 0 && index < 10 ? mControls[index] : CountPtr<Control>();
}

// Copies the page into mBlock and mPath; nothing is written to a file here. A fixturing mode,
// velocity or distance that cannot be read or is out of range leaves the earlier value in place.
void ProgramStepProgramSettings::save()
{
    // A program that resets the frames starts in frame 1, because apply rebuilds the list and
    // selects that one.
    if (mBlock.resetFrames != 0)
        mBlock.initialFrameId = 1;
    else
        gOtLog << "How to know the starting frame when not in context" << '\n';
    // The box is labelled for millimetres, so a ticked box means inch is 0. load() inverts it in
    // the same way.
    mBlock.inch = mControls[kUnits]->isChecked() ? 0 : 1;
    mBlock.dms = mControls[kDms]->isChecked() ? 1 : 0;
    mBlock.displayMode = mControls[kPolar]->isChecked() ? 1 : 0;
    int32_t loops = 0;
    const QuickString loopText = mControls[kLoopCount]->getValueText();
    loops = static_cast<int32_t>(loopText.toULong());
    mBlock.loopCount = loops;
    if (hasAutoFocusLock() && mControls[kAutoFocusLock].isValid())
        mBlock.autoFocusLock = mControls[kAutoFocusLock]->isChecked() ? 1 : 0;
    int32_t mode = 0;
    if (readWhole(*mControls[kFixturing], mode) && mode >= 0 && mode <= 2)
        mBlock.fixturingMode = mode;
    // The controls below were not built on such a unit; going on would use empty pointers.
    if (!hasProbePath())
        return;
    int32_t velocity = 0;
    if (readWhole(*mControls[kProbingVelocity], velocity) && velocity >= 0 && velocity <= kMaxVelocity)
        mPath.probingVelocity = velocity;
    if (readWhole(*mControls[kNonProbingVelocity], velocity) && velocity >= 0 && velocity <= kMaxVelocity)
        mPath.nonProbingVelocity = velocity;
    // An emptied box answers its blank value (99999999): the step keeps what it had, as it does
    // for any length the page could not take.
    const double approach = mControls[kApproach]->getValue();
    if (inRange(approach, kMaxApproach))
        mPath.approachDistance = approach;
    const double search = mControls[kSearch]->getValue();
    if (inRange(search, kMaxSearch))
        mPath.searchDistance = search;
}

// The reverse of save(): shows mBlock and mPath on the page. It must run after any change to them
// that the page should show, or the next save() would put the old entries back.
void ProgramStepProgramSettings::load()
{
    mControls[kUnits]->setChecked(mBlock.inch == 0);
    mControls[kDms]->setChecked(mBlock.dms == 1);
    mControls[kPolar]->setChecked(mBlock.displayMode == 1);
    char text[16];
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(mBlock.loopCount));
    mControls[kLoopCount]->setValueText(QuickString(text));
    if (hasAutoFocusLock() && mControls[kAutoFocusLock].isValid())
        mControls[kAutoFocusLock]->setChecked(mBlock.autoFocusLock != 0);
    mControls[kFixturing]->setValueText(decimalText(mBlock.fixturingMode));
    if (!hasProbePath())
        return;
    mControls[kProbingVelocity]->setFocus(true);
    mControls[kProbingVelocity]->setValueText(decimalText(mPath.probingVelocity));
    mControls[kNonProbingVelocity]->setValueText(decimalText(mPath.nonProbingVelocity));
    mControls[kApproach]->setValueText(QuickString(mPath.approachDistance));
    mControls[kSearch]->setValueText(QuickString(mPath.searchDistance));
}

void ProgramStepProgramSettings::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    ScrRect r(mRect);
    r.offset(x, y);
    // The saved state keeps the font and colour set here from reaching the controls that
    // Window::paint draws.
    context.pushState();
    context.setFont(0);
    context.setFontSize(20);
    context.setColor(0);
    int32_t penX = r.getLeft() + 235;
    int32_t penY = r.getTop() + 50;
    drawString(context, lookupText("Name"), penX, penY);
    penX += 10;
    drawString(context, mName, penX, penY);
    context.popState();
    Window::paint(context, x, y, mode);
    // Cleared last, when both the name and the window have been drawn.
    Control::setDirty(false);
}

// Gives the manager this step's name again when the run ends.
void ProgramStepProgramSettings::runStopped() { gProgramManager.setProgramName(mName); }

// Takes a single tick: all settings are in force before the next step runs.
void ProgramStepProgramSettings::execute(CountPtr<ExecuteStepResult>& result, int32_t tick)
{
    setRunTick(tick);
    apply(false);
    result = new ExecuteStepResultNextStep;
}

// Without apply it changes nothing and still succeeds. The feature id shift is ignored.
bool ProgramStepProgramSettings::rebuild(bool apply, int32_t, int32_t)
{
    if (apply)
        this->apply(true);
    return true;
}

String ProgramStepProgramSettings::getDisplayName() { return lookupText("ProgStepProgSettings"); }

// Puts the settings into force in a fixed order: part and datum emptied, frames replaced, display
// set, then the manager informed. Display and manager settings are applied on every call, the
// clearing only when its flags ask for it.
void ProgramStepProgramSettings::apply(bool rebuilding)
{
    ProgramClient& client = programClient();
    // Either flag alone clears the part once, both together twice, and with neither the loop is
    // skipped and the part is kept.
    const int rounds = (mBlock.clearFeatures != 0 ? 1 : 0) + (mBlock.resetFrames != 0 ? 1 : 0);
    for (int i = 0; i < rounds; ++i) {
        client.clearConstructionParents();
        client.clearPart();
        // The datum must not go on naming features of the part that was just emptied.
        if (gDatum.isValid())
            gDatum->setDatumFeatureIds(0, 0, 0, 0, 0);
    }
    if (mBlock.resetFrames != 0) {
        gRefFrames.removeAll();
        if (gDatum.isValid())
            gDatum->setQOffset(0.0);
        CountPtr<RefFrame> machine(new RefFrame);
        // The part frame is built on the machine frame, so that one has to be created first. Their
        // places in the list, 0 and 1, are what the frame index refers to.
        CountPtr<RefFrame> part(new RefFrame(machine));
        gRefFrames.insert(0, machine);
        gRefFrames.insert(1, part);
        if (mBlock.initialFrameId != 1)
            gOtLog << "Mismatch of InitialRefFrameID" << '\n';
        // Frame 1 becomes current even when the recorded id differs; the mismatch is only logged.
        gCurrentRefFrame = 1;
        if (gDatum.isValid())
            gDatum->setAxesZeroed(false);
        // Called only when the new list, the current index and the datum all agree.
        programClient().referenceFramesReplaced();
    }
    if (gDisplaySettings.isValid()) {
        gDisplaySettings->setInch(mBlock.inch != 0);
        gDisplaySettings->setDms(mBlock.dms != 0);
        gDisplaySettings->setDisplayMode(mBlock.displayMode);
    }
    // A rebuild re-creates the program's effect without switching the operator's view.
    if (!rebuilding && mBlock.setView != 0)
        programClient().showView(gSystemConfig.isVedEnabled() ? 0 : 2);
    // Ends the work in the manager, which receives the loop count, the fixturing mode, the name
    // and the probe path together.
    gProgramManager.applyProgramSettings(mBlock.fixturingMode, mBlock.loopCount, mName, mPath);
    gProgramManager.setAutoFocusLock(mBlock.autoFocusLock != 0);
}

// Writes the name, the settings block and, where the unit has one, the probe path. The first write
// that fails ends the save with false.
bool ProgramStepProgramSettings::save(TokenFile& file)
{
    TokenScope scope(file, "ProgramSettings");
    if (!scope.entered())
        return false;
    uint8_t block[ProgramSettingsBlock::kBytes];
    mBlock.encode(block);
    if (!file.writeString("name", mName) || !file.write("settings", block, sizeof block))
        return false;
    if (hasProbePath()) {
        uint8_t path[kProbePathBytes];
        encodeProbePath(mPath, path);
        if (!file.write("ProbePathData", path, sizeof path))
            return false;
    }
    return true;
}

// Reads and checks everything into local variables before touching the step, so any early return
// leaves the name, the settings and the page as they were.
bool ProgramStepProgramSettings::load(TokenFile& file)
{
    TokenScope scope(file, "ProgramSettings");
    if (!scope.entered())
        return false;
    String name;
    uint8_t block[ProgramSettingsBlock::kBytes];
    if (!file.readString("name", name) || !file.read("settings", block, sizeof block))
        return false;
    ProgramSettingsBlock settings;
    // The name becomes a file name when the program is saved.
    if (!ProgramStore::isValidProgramName(name)) {
        gOtLog << "ProgramSettings: name refused" << '\n';
        return false;
    }
    if (!settings.decode(block)) {
        gOtLog << "ProgramSettings: settings out of range" << '\n';
        return false;
    }
    // Starts from the path now held, so a unit without a probe path assigns the same values back
    // below.
    ProbePathData path = mPath;
    if (hasProbePath()) {
        uint8_t bytes[kProbePathBytes];
        if (!file.read("ProbePathData", bytes, sizeof bytes))
            return false;
        if (!decodeProbePath(bytes, path)) {
            gOtLog << "ProgramSettings: probe path out of range" << '\n';
            return false;
        }
    }
    // Only a wholly valid record replaces what the step held.
    mName = name;
    mBlock = settings;
    mPath = path;
    scope.release();
    // Brings the page into line with the record just accepted.
    load();
    return true;
}

ScrBitmap* ProgramStepProgramSettings::getIcon() { return &gProgramSettingsStepBitmap; }
