// The program files and the program store: writing and reading a program as one token stream,
// the list of stored names, the two stores (the settings image and the USB drive), copying,
// deleting with its undo and clearing the settings image's programs.
//
// Stored bytes are moved as they are wherever a program only changes place (delete and its undo,
// copy to the other store): loading would replace the operator's part and re-save only what
// this software version can read.
#include "programs/core/ProgramStore.h"
#include "programs/core/BusNames.h"

#include "clientex/UsbDrive.h"
#include "containers/StopWatch.h"
#include "geometry/core/Datum.h"
#include "geometry/core/ProbedPointList.h"
#include "geometry/core/RefFrame.h"
#include "misc/SystemConfig.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "programs/core/ProgramClient.h"
#include "programs/core/ProgramCursor.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStepProgramSettings.h"
#include "programs/core/UndoStack.h"
#include "storage/File.h"
#include "storage/TokenFile.h"
#include "text/TextList.h"
#include "ui/DesktopWindow.h"
#include "ui/MessageBoxWindow.h"
#include "ui/PaintScheduler.h"

#include <cstring>

ProgramStore gProgramStore;

namespace {

constexpr int32_t kLastListRow = ProgramStore::kListRows - 1;
// Programs written by older software hold records this one cannot read.
constexpr double kFirstReadableVersion = 1.2;
constexpr uint32_t kMaxFileName = 64;

bool usbDrivePresent() { return gUsbDriveInstalled != 0; }

// name + ".prg" as the file name of the stores; false for a name that cannot be one.
bool programFileName(const String& name, char (&out)[kMaxFileName])
{
    out[0] = '\0';
    if (!ProgramStore::isValidProgramName(name))
        return false;
    const uint32_t length = name.getChars(out, kMaxFileName - 4);
    std::memcpy(out + length, ".prg", 5);
    return true;
}

// The live part while a program file loads into an emptied one: its features, frames and datum
// state set aside, put back as they were unless the whole file was taken.
class PartAside {
public:
    PartAside() : mCurrent(gCurrentRefFrame)
    {
        mFrames = gRefFrames;
        mPallet = gPalletRefFrames;
        mProgram = gProgramRefFrames;
        if (gDatum.isValid())
            mDatum = gDatum->getPartState();
        programClient().setPartAside();
    }
    ~PartAside() { settle(false); }
    PartAside(const PartAside&) = delete;
    PartAside& operator=(const PartAside&) = delete;

    // taken: the new part stays; otherwise the old one is back.
    void settle(bool taken)
    {
        if (mSettled)
            return;
        mSettled = true;
        if (taken) {
            programClient().dropPartAside();
            return;
        }
        programClient().restorePartAside();
        gRefFrames = mFrames;
        gPalletRefFrames = mPallet;
        gProgramRefFrames = mProgram;
        gCurrentRefFrame = mCurrent;
        if (gDatum.isValid())
            gDatum->setPartState(mDatum);
    }

private:
    RefFrameMap mFrames;
    RefFrameMap mPallet;
    RefFrameMap mProgram;
    int32_t mCurrent;
    Datum::PartState mDatum;
    bool mSettled = false;
};

// A program file's bytes, owned.
struct ProgramImage {
    ProgramImage() = default;
    ProgramImage(const ProgramImage&) = delete;
    ProgramImage& operator=(const ProgramImage&) = delete;
    ~ProgramImage() { delete[] mData; }
    bool assign(const uint8_t* data, uint32_t size)
    {
        delete[] mData;
        mData = nullptr;
        mSize = 0;
        if (data == nullptr || size == 0)
            return false;
        mData = new uint8_t[size];
        if (mData == nullptr)
            return false;
        std::memcpy(mData, data, size);
        mSize = size;
        return true;
    }
    // Takes over a block of new[]; a program's image is large, and copying it costs a page fault
    // on every 4 KiB of it.
    void adopt(uint8_t* data, uint32_t size)
    {
        delete[] mData;
        mData = data;
        mSize = data != nullptr ? size : 0;
    }
    // Gives the block up to a new owner (a token file's stream).
    uint8_t* release()
    {
        uint8_t* data = mData;
        mData = nullptr;
        mSize = 0;
        return data;
    }

    uint8_t* mData = nullptr;
    uint32_t mSize = 0;
};

enum class Store { kImage, kUsb, kMemory };

Store storeOf(bool usb) { return usb ? Store::kUsb : Store::kImage; }

// The whole file, read before anything is made of it. A drive file above the limit is refused
// unread (tooLarge tells so); the host back end refuses what is not a regular file without waiting on it.
bool readImage(const char* fileName, Store store, ProgramImage& out, bool* tooLarge = nullptr)
{
    if (tooLarge != nullptr)
        *tooLarge = false;
    File file;
    const int32_t type = store == Store::kUsb ? File::kUsb : store == Store::kImage ? File::kSram : File::kProg;
    if (!file.open(fileName, "rb", type))
        return false;
    FileIoBase* backEnd = file.backEnd();
    int32_t size = 0;
    if (backEnd == nullptr || !backEnd->seek(0, 2) || (size = backEnd->tell()) < 0 || !backEnd->seek(0, 0)) {
        file.close();
        return false;
    }
    if (static_cast<uint32_t>(size) > ProgramStore::kMaxProgramBytes) {
        gOtLog << "Program file " << fileName << " is too large (" << size << " bytes), refused" << '\n';
        if (tooLarge != nullptr)
            *tooLarge = true;
        file.close();
        return false;
    }
    uint8_t* bytes = size > 0 ? new uint8_t[static_cast<uint32_t>(size)] : nullptr;
    const bool read =
        bytes != nullptr && file.read(bytes, 1, static_cast<uint32_t>(size)) == static_cast<uint32_t>(size);
    file.close();
    if (!read) {
        delete[] bytes;
        return false;
    }
    out.adopt(bytes, static_cast<uint32_t>(size));
    return true;
}

// The bytes as the whole file; the drive's through a temporary file renamed into place.
bool writeImage(const char* fileName, Store store, const uint8_t* data, uint32_t size)
{
    if (data == nullptr || size == 0)
        return false;
    if (store == Store::kUsb)
        return writeUsbFile(fileName, data, size);
    File file;
    if (!file.open(fileName, "wb", store == Store::kImage ? File::kSram : File::kProg))
        return false;
    return file.write(data, 1, size) == size && file.finish();
}

bool removeFile(const char* fileName, Store store)
{
    switch (store) {
    case Store::kUsb:
        return removeUsbFile(fileName);
    case Store::kImage:
        return File::remove(fileName, File::kSram);
    case Store::kMemory:
        return File::remove(fileName, File::kProg);
    }
    return false;
}

// Whether the bytes are a token stream at all (the reader refuses a damaged one whole).
bool isTokenStream(const ProgramImage& image)
{
    TokenFile probe;
    if (!probe.open("probe", "rb", File::kHeap, image.mData, image.mSize))
        return false;
    probe.close();
    return true;
}

void showNamed(const char* key, const String& name, int32_t kind)
{
    String text = lookupText(key);
    text.strReplace('#', name);
    showMessageBox(text, MessageBoxWindow::kNoButtons, kind, 10, nullptr, true, 400, 170);
}

// A deleted program kept as its stored bytes, put back into the store it left.
class UndoDeleteProgram final : public UndoAction {
public:
    UndoDeleteProgram(const String& name, int32_t position, const uint8_t* image, uint32_t length, bool usb)
        : mName(new String(name)), mPosition(position), mUsb(usb)
    {
        if (image != nullptr && length > 0)
            mImage.assign(image, length);
    }
    void undo() override
    {
        const String name = mName.isValid() ? *mName : String();
        if (!gProgramStore.restoreDeletedProgram(mPosition, name, mImage.mData, mImage.mSize, mUsb))
            showNamed("UndeletePrgFailure", name, MessageBoxWindow::kKindYellow);
    }

private:
    CountPtr<String> mName;
    int32_t mPosition;
    ProgramImage mImage;
    bool mUsb;
};

// A stored name + ".prg", used as it is: the settings image's own names are removed by it.
void rawFileName(const String& name, char (&out)[kMaxFileName])
{
    const uint32_t length = name.getChars(out, kMaxFileName - 4);
    std::memcpy(out + length, ".prg", 5);
}

// The listed names that can be programs, the ".prg" of the drive's cut; others are logged.
// onDrive: only regular files (a folder or a FIFO named like a program is skipped unopened).
void keepProgramNames(const FileNameList& listed, bool onDrive, FileNameList& names)
{
    for (uint32_t i = 0; i < listed.count(); ++i) {
        CountPtr<String> entry;
        if (!listed.get(i, entry) || !entry.isValid())
            continue;
        String name = *entry;
        if (onDrive && name.length() >= 4)
            name.strDelete(name.length() - 4, 4);
        char fileName[kMaxFileName];
        if (!programFileName(name, fileName) || (onDrive && !fileExists(fileName, true))) {
            char shown[kMaxFileName];
            entry->getChars(shown, sizeof shown);
            gOtLog << "Program list skips " << shown << '\n';
            continue;
        }
        names.append(CountPtr<String>(new String(name)));
    }
}

}  // namespace

bool saveReferenceFramesAndFeatures(TokenFile& file)
{
    if (!saveReferenceFrames(file))
        return false;
    TokenScope scope(file, "Features");
    return scope.entered() && programClient().writePart(file);
}

bool loadReferenceFramesAndFeatures(TokenFile& file)
{
    if (!loadReferenceFrames(file))
        return false;
    programClient().referenceFramesReplaced();
    TokenScope scope(file, "Features");
    return scope.entered() && programClient().readPart(file);
}

bool ProgramStore::isValidProgramName(const String& name)
{
    const uint32_t length = name.length();
    if (length == 0 || length > static_cast<uint32_t>(kMaxNameLength))
        return false;
    for (uint32_t i = 0; i < length; ++i) {
        // Printable ASCII: a wider character would not survive as a byte of the file name.
        const uint32_t c = name[i];
        if (c < 0x20 || c > 0x7E || c == '/' || c == '\\')
            return false;
        if (c == '.' && i + 1 < length && name[i + 1] == '.')
            return false;
    }
    return true;
}

// ---- The list ----

void ProgramStore::scanPrograms(bool convert)
{
    mProgramNames.removeAll();
    FileNameList listed;
    if (mUsbStore)
        File::listFiles("*.prg", listed, File::kUsb);
    else
        File::listFiles("Programs", listed, File::kSram);
    if (!mUsbStore && convert && gSystemConfig.getStoredVersionNumber() < kFirstReadableVersion) {
        CountPtr<String> name;
        while (listed.removeFirst(name)) {
            char fileName[kMaxFileName];
            if (name.isValid()) {
                rawFileName(*name, fileName);
                File::remove(fileName, File::kSram);
            }
        }
    }
    keepProgramNames(listed, mUsbStore, mProgramNames);
    mListSelection = 0;
    mListTopRow = 0;
}

void ProgramStore::setUsbStore(bool usb)
{
    const bool store = usb && usbDrivePresent();
    if (store == mUsbStore)
        return;
    mUsbStore = store;
    scanPrograms(false);
    markDesktopWindowDirty(1006);
    markDesktopWindowDirty(1005);
    gPaintScheduler.flush();
}

void ProgramStore::copyToOtherStore()
{
    if (!usbDrivePresent())
        return;
    char fileName[kMaxFileName];
    ProgramImage image;
    if (!programFileName(getSelectedName(), fileName) || !readImage(fileName, storeOf(mUsbStore), image) ||
        !writeImage(fileName, storeOf(!mUsbStore), image.mData, image.mSize))
        showProgramMessage("ProgramSaveFailure", MessageBoxWindow::kNoButtons, MessageBoxWindow::kKindBlue);
}

bool ProgramStore::hasProgram(const String& name) const
{
    for (uint32_t i = 0; i < mProgramNames.count(); ++i) {
        CountPtr<String> held;
        if (mProgramNames.get(i, held) && held.isValid() && *held == name)
            return true;
    }
    return false;
}

void ProgramStore::insertProgramName(int32_t position, const CountPtr<String>& name)
{
    if (!name.isValid())
        return;
    if (position <= 0)
        mProgramNames.prepend(name);
    else if (static_cast<uint32_t>(position) >= mProgramNames.count())
        mProgramNames.append(name);
    else
        mProgramNames.insert(static_cast<uint32_t>(position), name);
}

String ProgramStore::getSelectedName() const
{
    CountPtr<String> held;
    if (mListSelection >= 0 && mProgramNames.get(static_cast<uint32_t>(mListSelection), held) && held.isValid())
        return *held;
    return mEmptyName;
}

bool ProgramStore::askProgramName(String& name)
{
    for (;;) {
        name = "";
        // The keyboard says what it asks for: a new program's name.
        if (!askKeyboardText(name, 0, kMaxNameLength, lookupText("ProgramName")))
            return false;
        if (isValidProgramName(name) && !hasProgram(name))
            return true;
        showProgramMessage("ProgramNameInvalid", MessageBoxWindow::kNoButtons, MessageBoxWindow::kKindBlue);
    }
}

void ProgramStore::appendSelectedName(const String& name)
{
    mProgramNames.append(CountPtr<String>(new String(name)));
    selectLastName();
}

void ProgramStore::selectLastName()
{
    mListSelection = static_cast<int16_t>(mProgramNames.count()) - 1;
    if (mListTopRow + kListRows - 1 < mListSelection)
        mListTopRow = static_cast<int16_t>(mListSelection - (kListRows - 1));
}

void ProgramStore::selectListRow(int32_t row)
{
    const int32_t last = static_cast<int32_t>(mProgramNames.count()) - 1;
    const int32_t target = mListTopRow + row;
    mListSelection = static_cast<int16_t>(target < last ? target : last);
}

void ProgramStore::afterListMove(int32_t oldSelection, int32_t oldTopRow)
{
    if (mListSelection != oldSelection || mListTopRow != oldTopRow)
        EVT_SetEventName(evt::kShowProgEvent);
}

void ProgramStore::scrollProgramList(int32_t direction)
{
    const int32_t oldSelection = mListSelection;
    const int32_t oldTopRow = mListTopRow;
    const int32_t last = static_cast<int32_t>(mProgramNames.count()) - 1;
    int32_t selection = mListSelection;
    int32_t top = mListTopRow;
    switch (direction) {
    case 0:
        if (selection > 0) {
            --selection;
            if (selection < top)
                --top;
        }
        break;
    case 1:
        if (selection < last) {
            ++selection;
            if (top + kLastListRow < selection)
                top = selection - kLastListRow;
        }
        break;
    case 2:
        if (selection >= top) {
            if (top <= kLastListRow) {
                top = 0;
                selection = 0;
                break;
            }
            top -= ProgramStore::kListRows;
        }
        selection = top;
        break;
    case 3:
        if (selection < top + kLastListRow) {
            selection = top + kLastListRow < last ? top + kLastListRow : last;
        } else if (top + ProgramStore::kListRows < last) {
            top += ProgramStore::kListRows;
            selection = top + kLastListRow < last ? top + kLastListRow : last;
        } else {
            selection = last;
            top = selection <= kLastListRow ? 0 : selection - kLastListRow;
        }
        break;
    default:
        return;
    }
    if (selection < 0)
        selection = 0;
    mListSelection = static_cast<int16_t>(selection);
    mListTopRow = static_cast<int16_t>(top < 0 ? 0 : top);
    afterListMove(oldSelection, oldTopRow);
}

String ProgramStore::getProgramNameAtRow(int32_t row) const
{
    CountPtr<String> held;
    const int32_t index = mListTopRow + row;
    if (index >= 0 && mProgramNames.get(static_cast<uint32_t>(index), held) && held.isValid())
        return *held;
    return mEmptyName;
}

String ProgramStore::getProgramName() const
{
    const String selected = getSelectedName();
    if (selected.length() > 0)
        return selected;
    String held;
    return getCurrentProgramName(held) ? held : mEmptyName;
}

bool ProgramStore::getCurrentProgramName(String& out) const
{
    const CountPtr<ProgramSteps>& program = gProgramManager.steps();
    CountPtr<ProgramStep> first;
    if (!program.isValid() || !program->get(0, first) || !first.isValid())
        return false;
    const auto* settings = dynamic_cast<const ProgramStepProgramSettings*>(&*first);
    if (settings == nullptr)
        return false;
    out = settings->getName();
    return true;
}

// ---- Files ----

bool ProgramStore::writeProgram(bool toMemory, TokenFile* given, bool* stepsWhole)
{
    String name;
    char fileName[kMaxFileName];
    if (!getCurrentProgramName(name) || !programFileName(name, fileName))
        return false;
    TokenFile local;
    TokenFile& file = given != nullptr ? *given : local;
    if (!file.open(fileName, "wb", toMemory ? File::kProg : File::kSram))
        return false;
    // A failing frames or features section is still followed by the steps; the answer says so.
    const bool part = saveReferenceFramesAndFeatures(file);
    bool ok = true;
    {
        TokenScope steps(file, "Steps");
        const CountPtr<ProgramSteps>& program = gProgramManager.steps();
        const uint32_t count = program->count();
        ok = steps.entered() && file.writeInt("steps", static_cast<int32_t>(count));
        for (uint32_t i = 0; ok && i < count; ++i) {
            CountPtr<ProgramStep> step;
            TokenScope data(file, "StepData");
            ok = program->get(i, step) && step.isValid() && data.entered() &&
                 file.writeString("type", step->getTypeName()) && step->save(file);
        }
    }
    if (stepsWhole != nullptr)
        *stepsWhole = ok;
    file.close();
    return ok && part;
}

bool ProgramStore::saveProgram(bool usb)
{
    String name;
    char fileName[kMaxFileName];
    if (!getCurrentProgramName(name) || !programFileName(name, fileName))
        return false;
    // Written whole in memory first and stored in one write, so that a save that fails keeps the
    // program stored before.
    TokenFile image;
    bool whole = false;
    const bool ok = writeProgram(true, &image, &whole);
    const bool stored = whole && image.getSize() > 0 &&
                        writeImage(fileName, usb ? Store::kUsb : Store::kImage, image.getData(), image.getSize());
    File::remove(fileName, File::kProg);
    return ok && stored;
}

void ProgramStore::saveFailure()
{
    showProgramMessage("ProgramSaveFailure", MessageBoxWindow::kNoButtons, MessageBoxWindow::kKindBlue);
}

void ProgramStore::resetPartForLoad()
{
    programClient().endMeasuring();
    programClient().clearPart();
    gRefFrames.removeAll();
    gPalletRefFrames.removeAll();
    if (gDatum.isValid()) {
        gDatum->setQOffset(0.0);
        gDatum->setDatumFeatureIds(0, 0, 0, 0, 0);
        gDatum->resetUcs();
    }
}

bool ProgramStore::loadProgram(const String& name, bool fromMemory, bool showMessages)
{
    StopWatch::start("loadProgram");
    char fileName[kMaxFileName];
    if (!programFileName(name, fileName)) {
        if (showMessages)
            showNamed("ProgramLoadFailure", name, MessageBoxWindow::kKindBlue);
        return false;
    }
    programClient().showPrompt("LoadingProgram");
    CountPtr<ProgramSteps> steps(new ProgramSteps);
    ProgramImage image;
    TokenFile file;
    bool tooLarge = false;
    // The file's stream is the image itself, not a copy of it.
    bool ok = readImage(fileName, fromMemory ? Store::kMemory : storeOf(mUsbStore), image, &tooLarge);
    if (ok) {
        const uint32_t size = image.mSize;
        ok = file.openStream(fileName, image.release(), size);
    }
    if (ok) {
        // The whole file into a new part: a refused file leaves the part as it was.
        programClient().endMeasuring();
        PartAside aside;
        resetPartForLoad();
        ok = loadReferenceFramesAndFeatures(file);
        int32_t count = 0;
        TokenScope list(file, "Steps");
        ok = ok && list.entered() && file.read("steps", &count, sizeof count) && count >= 0;
        for (int32_t i = 0; ok && i < count; ++i) {
            TokenScope data(file, "StepData");
            String tag;
            ok = data.entered() && file.readString("type", tag);
            CountPtr<ProgramStep> step = ok ? makeStep(tag) : CountPtr<ProgramStep>();
            if (ok && !step.isValid()) {
                char shown[kMaxFileName];
                tag.getChars(shown, sizeof shown);
                gOtLog << "Program " << fileName << ": no step kind " << shown << '\n';
            }
            ok = ok && step.isValid() && step->load(file) && steps->append(step);
        }
        list.release();
        file.close();
        aside.settle(ok);
    }
    if (ok)
        gProgramManager.setProgram(steps);
    else if (showMessages)
        showNamed(tooLarge ? "ProgramTooLarge" : "ProgramLoadFailure", name, MessageBoxWindow::kKindBlue);
    programClient().clearPrompts();
    StopWatch::report("loadProgram");
    return ok;
}

bool ProgramStore::loadSelected()
{
    gProgramManager.setProgram(nullptr);
    const String name = getSelectedName();
    if (name.length() > 0)
        loadProgram(name, false, true);
    return gProgramManager.steps().isValid();
}

bool ProgramStore::removeProgramFile(const String& name, bool memory)
{
    char fileName[kMaxFileName];
    return programFileName(name, fileName) && removeFile(fileName, memory ? Store::kMemory : Store::kImage);
}

void ProgramStore::saveAs(const String& newName)
{
    String oldName;
    const bool held = gProgramManager.steps().isValid() && getCurrentProgramName(oldName);
    if (held && isValidProgramName(newName)) {
        if (gProgramManager.isRunning())
            programClient().stopRun();
        if (!writeProgram(true, nullptr)) {
            saveFailure();
            return;
        }
        // Fresh step objects, so that the copy shares none with the program it came from.
        const bool reloaded = loadProgram(oldName, true, true);
        removeProgramFile(oldName, true);
        if (!reloaded)
            return;
    } else {
        gProgramManager.beginRecording();
    }
    const CountPtr<ProgramSteps>& program = gProgramManager.steps();
    CountPtr<ProgramStep> first;
    if (program.isValid() && program->get(0, first) && first.isValid())
        if (auto* settings = dynamic_cast<ProgramStepProgramSettings*>(&*first))
            settings->setName(newName);
    appendSelectedName(newName);
    if (!saveProgram())
        saveFailure();
}

void ProgramStore::deleteProgram()
{
    const String name = getSelectedName();
    if (!gProgramManager.isIdle())
        return;
    char fileName[kMaxFileName];
    if (name.length() > 0 && programFileName(name, fileName)) {
        ProgramImage image;
        bool remove = true;
        if (readImage(fileName, storeOf(mUsbStore), image) && isTokenStream(image))
            pushUndo(new UndoDeleteProgram(name, mListSelection, image.mData, image.mSize, mUsbStore));
        else
            remove = showProgramMessage("ProgramDeleteQuery", MessageBoxWindow::kYesNo,
                                        MessageBoxWindow::kKindYellow) == MessageBoxWindow::kAnswerYes;
        if (remove) {
            mProgramNames.removeAt(static_cast<uint32_t>(mListSelection));
            removeFile(fileName, storeOf(mUsbStore));
        }
    }
    if (mListSelection > 0) {
        --mListSelection;
        if (mListSelection < mListTopRow)
            mListTopRow = mListSelection;
    }
    gProgramManager.setProgram(nullptr);
    EVT_SetEventName(evt::kShowProgEvent);
}

bool ProgramStore::restoreDeletedProgram(int32_t position, const String& name, const uint8_t* image, uint32_t length,
                                         bool usb)
{
    char fileName[kMaxFileName];
    if (image == nullptr || length == 0 || !programFileName(name, fileName) ||
        !writeImage(fileName, storeOf(usb), image, length))
        return false;
    if (usb == mUsbStore && !hasProgram(name)) {
        insertProgramName(position, CountPtr<String>(new String(name)));
        EVT_SetEventName(evt::kShowProgEvent);
    }
    return true;
}

void ProgramStore::deleteProgramArea()
{
    if (showProgramMessage("DeleteProgAreaQuery", MessageBoxWindow::kYesNo, MessageBoxWindow::kKindYellow) !=
        MessageBoxWindow::kAnswerYes)
        return;
    // The settings image's own list: with the drive selected the shown names are the drive's.
    FileNameList names;
    File::listFiles("Programs", names, File::kSram);
    CountPtr<String> name;
    while (names.removeFirst(name)) {
        char fileName[kMaxFileName];
        if (name.isValid()) {
            rawFileName(*name, fileName);
            File::remove(fileName, File::kSram);
        }
    }
    scanPrograms(false);
}

void ProgramStore::resetStore()
{
    gProgramManager.reset();
    mProgramNames.removeAll();
    mListSelection = 0;
    mListTopRow = 0;
    mUsbStore = false;
}
