// The program files in the settings image and on the drive folder, read back as the unit reads
// them: the token layout, the list, the two stores, delete with its undo, copy and clearing.
#include "ProgramFixture.h"

#include "clientex/UsbDrive.h"
#include "features/core/FeatureList.h"
#include "features/core/PartModelService.h"
#include "features/core/PointFeature.h"
#include "geometry/core/MathPoint.h"
#include "misc/SystemConfig.h"
#include "programs/core/ProgramStepProgramSettings.h"
#include "programs/core/ProgramStepSystemSettings.h"
#include "programs/core/ProgramStepUserMessage.h"
#include "programs/core/ProgramStore.h"
#include "services/ScopedService.h"
#include "storage/File.h"
#include "storage/SramManager.h"
#include "storage/TokenFile.h"
#include "support/TestSupport.h"
#include "support/fakes/MachineFake.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

namespace {

using Bytes = std::vector<uint8_t>;

std::string fileText(const String& name)
{
    char text[64];
    name.getChars(text, sizeof text);
    return text;
}

// A file that cannot be opened gives an empty result, so callers use empty() to mean that the
// image holds no such program.
Bytes imageBytes(const std::string& name)
{
    File file;
    Bytes bytes;
    if (!file.open((name + ".prg").c_str(), "rb", File::kSram))
        return bytes;
    uint8_t byte = 0;
    while (file.read(&byte, 1, 1) == 1)
        bytes.push_back(byte);
    file.close();
    return bytes;
}

// Writes behind the store's back, so the program list does not learn of the file until the next
// scan. A failing ASSERT here leaves only this helper, and the calling test runs on.
void storeImageBytes(const std::string& name, const Bytes& bytes)
{
    File file;
    ASSERT_TRUE(file.open((name + ".prg").c_str(), "wb", File::kSram));
    ASSERT_EQ(file.write(bytes.data(), 1, uint32_t(bytes.size())), bytes.size());
    file.close();
}

std::vector<std::string> listedNames()
{
    std::vector<std::string> names;
    // getProgramNameAtRow() counts from the top row shown, so the top row is subtracted to reach
    // every entry. With the list scrolled to 21, entry 0 is asked for as row -21.
    for (int32_t row = 0; row < gProgramStore.getProgramCount(); ++row)
        names.push_back(fileText(gProgramStore.getProgramNameAtRow(row - gProgramStore.getListTopRow())));
    return names;
}

// A step of a feature-making kind.
class ProbedStep : public TestStep {
public:
    String getTypeName() override { return String("ProgramStepProbed"); }
};

class StoreTest : public ProgramTest {
protected:
    void SetUp() override
    {
        const char* old = std::getenv("TARVO_USB");
        // Whether the variable was set is kept apart from its text, because an empty value and an
        // unset variable must be restored differently.
        mHadUsb = old != nullptr;
        mOldUsb = old != nullptr ? old : "";
        // Set before the base set-up, so that whatever looks up the drive folder from there on
        // finds the temporary one.
        setenv("TARVO_USB", mDrive.path().c_str(), 1);
        ProgramTest::SetUp();
        mOldDrive = gUsbDriveInstalled;
        gUsbDriveInstalled = 1;
        gFeatureList = new FeatureList;
        // Holding the scoped services in optionals lets them be installed after the base set-up
        // and removed at a chosen point of TearDown, instead of when the fixture is constructed
        // and destroyed.
        mPartModelInstalled.emplace(&partModelService(), partModel, setPartModel);
        mDatumListInstalled.emplace(&datumFeatureListService(), datumFeatureList, setDatumFeatureList);
    }
    void TearDown() override
    {
        gUsbDriveInstalled = mOldDrive;
        // The store is reset while the part services and the feature list are still in place. The
        // services then go in the reverse order of their installation.
        gProgramStore.resetStore();
        mDatumListInstalled.reset();
        mPartModelInstalled.reset();
        gFeatureList = nullptr;
        // These globals hold counted references, so a feature left in them would live on into the
        // next test.
        gLastFeature = CountPtr<Feature>();
        gMeasuredFeature = CountPtr<Feature>();
        ProgramTest::TearDown();
        if (mHadUsb)
            setenv("TARVO_USB", mOldUsb.c_str(), 1);
        else
            unsetenv("TARVO_USB");
    }

    Bytes driveBytes(const std::string& name) const
    {
        // A missing file reads as no bytes, as in imageBytes(). The extension is added here,
        // whereas writeDrive() takes the whole file name so that tests can write other extensions
        // too.
        std::ifstream in(mDrive.file(name + ".prg"), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void writeDrive(const std::string& name, const Bytes& bytes) const
    {
        std::ofstream out(mDrive.file(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    static void addPointFeatures(std::initializer_list<double> xs)
    {
        for (double x : xs) {
            CountPtr<Feature> point(new PointFeature);
            MathPoint* result = new MathPoint;
            result->setPos(PosVec(x, 0.0, 0.0));
            // The point gets an empty list of probed points rather than none.
            result->setProbedPoints(CountPtr<ProbedPointList>(new ProbedPointList));
            point->setMathFeat(CountPtr<MathFeat>(result));
            gFeatureList->add(point);
        }
    }
    // A program file written token by token, as another unit might have: the settings step and
    // one step of the tag with a test step's record.
    static Bytes handWritten(const char* name, bool pallet, const char* tag, int32_t claimedFrames = 2)
    {
        TokenFile file;
        EXPECT_TRUE(file.open("hand", "wb", File::kHeap));
        {
            // Each token scope closes its token at the end of its block, so the blocks shape the
            // file. The pallet frames are written inside the reference frames token, while the
            // features and the steps are tokens of their own after it.
            TokenScope frames(file, "ReferenceFrames");
            // The count is written as claimed, but two frames always follow. A claim of 50
            // therefore makes a file that runs out of frames while it is being read.
            file.writeInt("count", claimedFrames);
            for (long id : {0L, 1L}) {
                CountPtr<RefFrame> frame;
                EXPECT_TRUE(gRefFrames.find(id, frame));
                frame->save(file);
            }
            if (pallet) {
                TokenScope pallets(file, "PalletReferenceFrames");
                file.writeInt("count", int32_t(0));
            }
        }
        {
            TokenScope features(file, "Features");
            gFeatureList->write(file);
        }
        {
            TokenScope steps(file, "Steps");
            file.writeInt("steps", int32_t(2));
            ProgramSettingsBlock block;
            ProgramStepProgramSettings settings(&block, nullptr);
            settings.setName(String(name));
            TestStep step;
            // The tag is only the type name put before an ordinary test step's record.
            // "ProgramStepFoo" thus gives a file that is well formed up to a kind the loader does
            // not know.
            const std::pair<const char*, ProgramStep*> kinds[] = {{"ProgramStepProgramSettings", &settings},
                                                                  {tag, &step}};
            for (const auto& [type, held] : kinds) {
                TokenScope data(file, "StepData");
                file.writeString("type", String(type));
                held->save(file);
            }
        }
        file.close();
        return Bytes(file.getData(), file.getData() + file.getSize());
    }

    // The part as a program file holds it: its frames and features, and which frame is current.
    static std::string partBytes()
    {
        TokenFile file;
        // Failure gives an empty string, which the caller has to rule out first: two failed
        // snapshots would compare equal and prove nothing.
        if (!file.open("part", "wb", File::kHeap) || !saveReferenceFramesAndFeatures(file))
            return {};
        file.close();
        return std::string(reinterpret_cast<const char*>(file.getData()), file.getSize()) + "current " +
               std::to_string(gCurrentRefFrame);
    }

    TempDir mDrive;
    std::string mOldUsb;
    bool mHadUsb = false;
    uint32_t mOldDrive = 1;
    std::optional<ScopedService<PartModel>> mPartModelInstalled;
    std::optional<ScopedService<DatumFeatureList>> mDatumListInstalled;
};

}  // namespace

TEST_F(StoreTest, aProgramSavedReadsBackAndSavesTheSameBytesInEitherStore)
{
    recordProgram("P1",
                  {new ProgramStepSystemSettings(true, false, 1), new ProgramStepUserMessage(String("Turn over"))});
    addPointFeatures({1.0, 2.0});
    ASSERT_TRUE(gProgramStore.saveProgram());
    const Bytes saved = imageBytes("P1");
    ASSERT_FALSE(saved.empty());

    // Emptied after the save, so the two features counted below can only have come from the file.
    gFeatureList->clear();
    // Created only now, so that it counts the sends of the load and not those of recording or
    // saving.
    MachineFake board;
    ASSERT_TRUE(gProgramStore.loadSelected());
    EXPECT_EQ(board.partFollowSends, 1) << "the board follows the loaded frame";
    EXPECT_EQ(gFeatureList->getCount(), 2);
    ASSERT_EQ(stepCount(), 3);
    auto* settings = dynamic_cast<ProgramStepSystemSettings*>(&*stepAt(1));
    auto* message = dynamic_cast<ProgramStepUserMessage*>(&*stepAt(2));
    ASSERT_TRUE(settings != nullptr && message != nullptr);
    EXPECT_TRUE(settings->isInch() && !settings->isDms() && settings->getDisplayMode() == 1);
    EXPECT_TRUE(message->getMessage() == "Turn over");
    EXPECT_EQ(gRefFrames.count(), 2u);
    EXPECT_EQ(gCurrentRefFrame, 1) << "the last frame read is the current one";

    // Saving what was just loaded must give the same bytes, which shows that the load dropped
    // nothing and that the format does not vary between saves.
    ASSERT_TRUE(gProgramStore.saveProgram(false));
    EXPECT_EQ(imageBytes("P1"), saved);
    // The argument picks the drive for this save, although the image is still the store being
    // shown.
    ASSERT_TRUE(gProgramStore.saveProgram(true));
    EXPECT_EQ(driveBytes("P1"), saved) << "the drive's file holds the image's token stream";

    gProgramStore.setUsbStore(true);
    ASSERT_TRUE(gProgramStore.isUsbStore());
    EXPECT_EQ(listedNames(), std::vector<std::string>{"P1"});
    ASSERT_TRUE(gProgramStore.loadSelected());
    EXPECT_EQ(stepCount(), 3);
}

// GCC's use-after-free warning cannot follow the two handles of one block through the tree's
// insert (see containers/CountPtr.h).
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
// Kept out of line so that the insert is compiled within the region where the warning is turned
// off. Inlined into a test further down, it could bring the warning up there.
[[gnu::noinline]] static void insertPalletFrame() { gPalletRefFrames.insert(7, CountPtr<RefFrame>(new RefFrame)); }
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic pop
#endif

TEST_F(StoreTest, aHandWrittenFileLoadsOnlyWithKnownKindsAndTheHeldProgramSurvivesAFailure)
{
    struct Row {
        const char* name;
        bool pallet;
        const char* tag;
        bool loads;
    };
    const Row rows[] = {
        {"NoPallet", false, "TestStep", true},
        {"Pallet", true, "TestStep", true},
        {"Foo", true, "ProgramStepFoo", false},
    };
    recordProgram("Held", {new TestStep});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        storeImageBytes(row.name, handWritten(row.name, row.pallet, row.tag));
        // Loading the held program again gives every row the same starting point, whatever the row
        // before it loaded.
        ASSERT_TRUE(gProgramStore.loadProgram(String("Held"), false, false));
        // This handle keeps the old program alive through the load, so a new program cannot be
        // placed at the same address and the pointer comparison below means what it says.
        CountPtr<ProgramSteps> held;
        gProgramManager.getSteps(held);
        // A leftover pallet frame that a successful load has to remove, whether or not the file
        // has a pallet section of its own.
        insertPalletFrame();
        mLinks.texts.clear();
        if (!row.loads)
            answerEnter();
        EXPECT_EQ(gProgramStore.loadProgram(String(row.name), false, true), row.loads);
        CountPtr<ProgramSteps> now;
        gProgramManager.getSteps(now);
        if (row.loads) {
            EXPECT_NE(&*now, &*held);
            EXPECT_EQ(stepCount(), 2);
            EXPECT_EQ(gPalletRefFrames.count(), 0u);
        } else {
            EXPECT_EQ(&*now, &*held) << "the held program is not replaced";
            EXPECT_EQ(countMessages("ProgramLoadFailure"), 1);
        }
    }
}

// A save that a full settings image cannot hold answers false and keeps the program stored
// before, byte for byte; the smaller program then fits again.
TEST_F(StoreTest, aSaveTheFullImageCannotHoldKeepsTheStoredProgramByteForByte)
{
    recordProgram("Kept", {new TestStep});
    const Bytes before = imageBytes("Kept");
    ASSERT_FALSE(before.empty());
    CountPtr<ProgramSteps> steps;
    gProgramManager.getSteps(steps);
    // Only the program in memory grows, from 2 steps to 202. The image still holds the small
    // version saved by recordProgram().
    for (int i = 0; i < 200; ++i)
        steps->append(CountPtr<ProgramStep>(new TestStep));
    std::vector<std::string> fills;
    // Each block takes half of what is free, so the space shrinks fast: with 1000 bytes free the
    // first blocks are 500 and about 250. The loop ends at 64 bytes or less, or when a block is
    // refused, and 4000 rounds bound it in any case.
    for (int i = 0; gSramManager->getFreeSize() > 64 && i < 4000; ++i) {
        const uint32_t size = std::max<uint32_t>(gSramManager->getFreeSize() / 2, 1);
        const Bytes block(size, 0);
        fills.push_back("fill" + std::to_string(i));
        if (!gSramManager->storeData(30, fills.back().c_str(), block.data(), size))
            break;
    }
    EXPECT_FALSE(gProgramStore.saveProgram(false));
    EXPECT_EQ(imageBytes("Kept"), before);
    // Removing the fill blocks frees the space again, and the program saved next is the same
    // 202-step one that was refused, hence the larger file.
    for (const std::string& name : fills)
        gSramManager->removeData(30, name.c_str());
    EXPECT_TRUE(gProgramStore.saveProgram(false));
    EXPECT_GT(imageBytes("Kept").size(), before.size());
}

TEST_F(StoreTest, damagedOrOversizedBytesAreRefusedBeforeThePartIsTouched)
{
    recordProgram("Held", {new TestStep});
    Bytes damaged = imageBytes("Held");
    // More than 8 bytes ensures that the middle byte and the first byte, both damaged below, are
    // different ones.
    ASSERT_GT(damaged.size(), 8u);
    damaged[damaged.size() / 2] ^= 0xFF;
    damaged[0] = 0;
    storeImageBytes("Bad", damaged);
    // One byte over the limit is the smallest file that must be refused for its size.
    writeDrive("Big.prg", Bytes(ProgramStore::kMaxProgramBytes + 1, 0));
    ASSERT_TRUE(gProgramStore.loadProgram(String("Held"), false, false));
    addPointFeatures({5.0});
    CountPtr<ProgramSteps> held;
    gProgramManager.getSteps(held);
    // The box names the reason it knows: a file over the limit is too large, a damaged one unloadable.
    struct Row {
        const char* name;
        bool usb;
        const char* box;
        const char* notBox;
    };
    for (const Row& row : {Row{"Bad", false, "ProgramLoadFailure", "ProgramTooLarge"},
                           Row{"Big", true, "ProgramTooLarge", "ProgramLoadFailure"}}) {
        SCOPED_TRACE(row.name);
        gProgramStore.setUsbStore(row.usb);
        // First without a box, so no key press is queued. The second call asks for the box, and
        // the texts are cleared in between so that only its messages are counted.
        EXPECT_FALSE(gProgramStore.loadProgram(String(row.name), false, false));
        mLinks.texts.clear();
        answerEnter();
        EXPECT_FALSE(gProgramStore.loadProgram(String(row.name), false, true));
        EXPECT_GE(countMessages(row.box), 1);
        EXPECT_EQ(countMessages(row.notBox), 0);
        EXPECT_EQ(gFeatureList->getCount(), 1) << "the part is kept";
        CountPtr<ProgramSteps> now;
        gProgramManager.getSteps(now);
        EXPECT_EQ(&*now, &*held);
    }
    gProgramStore.setUsbStore(false);
}

// A file refused after its first records were read (a step of an unknown kind; more frames
// claimed than follow) leaves the part's features, frames and datum as they were.
TEST_F(StoreTest, aRefusedFileLeavesThePartAsItWas)
{
    recordProgram("Held", {new TestStep});
    CountPtr<ProgramSteps> held;
    gProgramManager.getSteps(held);
    addPointFeatures({9.0});
    // Both files are written while the part holds the single point at 9. The part is then changed
    // to two other points, so anything taken over from a refused file would show in the
    // comparison.
    storeImageBytes("Foo", handWritten("Foo", true, "ProgramStepFoo"));
    storeImageBytes("Frames", handWritten("Frames", true, "TestStep", 50));

    gFeatureList->clear();
    addPointFeatures({1.0, 2.0});
    CountPtr<Feature> selected;
    ASSERT_TRUE(gFeatureList->getAt(1, selected));
    gLastFeature = selected;
    CountPtr<RefFrame> tilted(new RefFrame);
    // The three axes form a right-handed set of unit vectors: 0.36 + 0.64 = 1, and the first
    // crossed with the second gives (0, 0.8, -0.6), the third.
    tilted->setVectors(UnitVec(0, 0.6, 0.8), UnitVec(1, 0, 0), UnitVec(0, 0.8, -0.6));
    tilted->setId(2);
    // Frame 2 is in neither file, since those hold frames 0 and 1, so a load that replaced the
    // frames would lose it.
    gRefFrames.insert(2L, tilted);
    gCurrentRefFrame = 2;
    gDatum->setQOffset(0.25);
    gDatum->setDatumFeatureIds(1, 2, 0, 0, 0);
    const std::string before = partBytes();
    ASSERT_FALSE(before.empty());

    for (const char* name : {"Foo", "Frames"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(gProgramStore.loadProgram(String(name), false, false));
        EXPECT_EQ(partBytes(), before);
        CountPtr<RefFrame> frame;
        // Equal bytes are not enough here. Other code may hold a handle to the frame, so the
        // object itself has to stay, not a copy put back in its place.
        EXPECT_TRUE(gRefFrames.find(2L, frame) && &*frame == &*tilted) << "the same frame object";
        EXPECT_EQ(&*gLastFeature, &*selected);
        EXPECT_EQ(gDatum->getQOffset(), 0.25);
        int32_t ids[5] = {};
        gDatum->getDatumFeatureIds(ids[0], ids[1], ids[2], ids[3], ids[4]);
        EXPECT_EQ(ids[0], 1);
        EXPECT_EQ(ids[1], 2);
        CountPtr<ProgramSteps> now;
        gProgramManager.getSteps(now);
        EXPECT_EQ(&*now, &*held);
    }
}

TEST_F(StoreTest, theDriveListsRegularFilesWithProgramNamesOnly)
{
    writeDrive("GOOD.prg", {1, 2, 3});
    // The sixteen-character name, the other extension, the directory and the FIFO each have to be
    // left out, although three of them end in .prg.
    writeDrive("0123456789abcdef.prg", {1});
    writeDrive("notes.txt", {1});
    ASSERT_EQ(mkdir(mDrive.file("X.prg").c_str(), 0700), 0);
    ASSERT_EQ(mkfifo(mDrive.file("Y.prg").c_str(), 0600), 0);
    gProgramStore.setUsbStore(true);
    EXPECT_EQ(listedNames(), std::vector<std::string>{"GOOD"});
    // A plain blocking open of a FIFO for reading waits for a writer, so a loader that tried it
    // would hang this test instead of failing it.
    EXPECT_FALSE(gProgramStore.loadProgram(String("Y"), false, false)) << "a FIFO is not waited on";
}

TEST_F(StoreTest, softwareOlderThanOnePointTwoLeavesNoProgramsInTheImage)
{
    const double stored = gSystemConfig.getStoredVersionNumber();
    // Versions compare as decimal numbers, so 1.19 is older than 1.2 even though 19 is greater
    // than 2.
    for (const auto& [version, kept] : {std::pair{"1.19", false}, std::pair{"1.2", true}}) {
        SCOPED_TRACE(version);
        recordProgram("Old", {});
        // Empties the list in memory without touching the image, so the count checked below comes
        // from what loadSettings() finds there.
        gProgramStore.resetStore();
        gSystemConfig.setSoftwareVersion(version, SystemConfig::kSoftwareVersion);
        gProgramManager.loadSettings();
        EXPECT_EQ(gProgramStore.getProgramCount(), kept ? 1 : 0);
        EXPECT_EQ(imageBytes("Old").empty(), !kept);
    }
    char text[32];
    // The version is global state that outlasts the test, so it is put back as text, the form the
    // setter takes.
    std::snprintf(text, sizeof text, "%g", stored);
    gSystemConfig.setSoftwareVersion(text, SystemConfig::kSoftwareVersion);
}

TEST_F(StoreTest, deletingKeepsThePartAndUndoPutsTheBytesBackInTheirStoreAndRow)
{
    for (bool usb : {false, true}) {
        SCOPED_TRACE(usb ? "drive" : "image");
        gProgramStore.resetStore();
        gProgramStore.setUsbStore(usb);
        for (const char* name : {"A", "B", "C"})
            recordProgram(name, {new TestStep});
        const Bytes bytes = usb ? driveBytes("B") : imageBytes("B");
        // What the other store holds under the same name, possibly nothing, is kept so that undo
        // can be shown to write only where the delete took place.
        const Bytes other = usb ? imageBytes("B") : driveBytes("B");
        ASSERT_FALSE(bytes.empty());
        // The point belongs to the operator and not to any program, so its count shows that
        // neither the delete nor the undo loads a file over the part.
        addPointFeatures({3.0});
        // Row 1 is B, in the middle, so undo has to put the name back between A and C and not just
        // at the end.
        gProgramStore.selectListRow(1);
        gProgramStore.deleteProgram();
        EXPECT_EQ(listedNames(), (std::vector<std::string>{"A", "C"}));
        EXPECT_EQ(gProgramStore.getListSelection(), 0);
        EXPECT_TRUE((usb ? driveBytes("B") : imageBytes("B")).empty());
        EXPECT_EQ(gFeatureList->getCount(), 1) << "the operator's part stays";

        undoLast();
        EXPECT_EQ(listedNames(), (std::vector<std::string>{"A", "B", "C"}));
        EXPECT_EQ(usb ? driveBytes("B") : imageBytes("B"), bytes);
        EXPECT_EQ(usb ? imageBytes("B") : driveBytes("B"), other) << "the same store";
        EXPECT_EQ(gFeatureList->getCount(), 1);
        gFeatureList->clear();
    }
    gProgramStore.setUsbStore(false);
}

TEST_F(StoreTest, bytesThatAreNoProgramAreDeletedOnlyAfterTheQuestion)
{
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        gProgramStore.resetStore();
        storeImageBytes("Junk", {1, 2, 3, 4});
        // The junk file was written past the store, so a scan is needed before it is listed and
        // can be deleted.
        gProgramStore.scanPrograms(false);
        mLinks.texts.clear();
        // The answer is queued first because deleteProgram() asks its question during the call.
        yes ? answerEnter() : answerQuit();
        gProgramStore.deleteProgram();
        EXPECT_EQ(countMessages("ProgramDeleteQuery"), 1);
        EXPECT_EQ(gProgramStore.getProgramCount(), yes ? 0 : 1);
        EXPECT_EQ(imageBytes("Junk").empty(), yes);
        // Bytes that are no program leave nothing to undo, after Yes as well as after No, which is
        // why the question comes first.
        EXPECT_EQ(gUndoStack.count(), 0u);
    }
}

TEST_F(StoreTest, copyingToTheOtherStoreMovesTheBytesAndLeavesThePart)
{
    recordProgram("Copy", {new TestStep});
    addPointFeatures({4.0});
    // Keeping the handle shows that the copy works on the file's bytes: had the program been
    // loaded for it, the manager would hold another object.
    CountPtr<ProgramSteps> held;
    gProgramManager.getSteps(held);
    gProgramStore.copyToOtherStore();
    EXPECT_EQ(driveBytes("Copy"), imageBytes("Copy"));
    EXPECT_EQ(gFeatureList->getCount(), 1);
    CountPtr<ProgramSteps> now;
    gProgramManager.getSteps(now);
    EXPECT_EQ(&*now, &*held);
}

TEST_F(StoreTest, clearingTheImageRemovesItsOwnProgramsWhileTheDriveIsShown)
{
    recordProgram("I1", {});
    // SAME is recorded last, so it is the program that the next line saves to the drive. It then
    // exists in both stores, while I1 is in the image alone.
    recordProgram("SAME", {});
    gProgramStore.saveProgram(true);
    gProgramStore.setUsbStore(true);
    ASSERT_EQ(listedNames(), std::vector<std::string>{"SAME"});
    answerEnter();
    CMD_Execute("DeleteProgArea");
    EXPECT_TRUE(imageBytes("I1").empty());
    EXPECT_TRUE(imageBytes("SAME").empty());
    EXPECT_FALSE(driveBytes("SAME").empty()) << "the drive's file is not the image's";
    EXPECT_EQ(listedNames(), std::vector<std::string>{"SAME"});
    gProgramStore.setUsbStore(false);
}

TEST_F(StoreTest, theListScrollsByRowsAndPagesOfTwentyOne)
{
    // Only names are put into the list, with no files behind them, which is enough for scrolling.
    // The rows run from 0 to 49.
    for (int i = 0; i < 50; ++i)
        gProgramStore.insertProgramName(i, CountPtr<String>(new String(i)));
    struct Press {
        int32_t direction, times;
        int32_t top, selection;
    };
    // Direction 0 is a row up, 1 a row down, 2 a page up and 3 a page down. The first page down
    // goes to the last visible row, 20, and the next shows rows 21 to 41, so pages do not overlap.
    // Near the end the top may reach 42, with the selection stopping at 49. Going 19 rows up uses
    // 7 presses to reach the top row and 12 to pull the list to 30.
    const Press presses[] = {
        {3, 1, 0, 20}, {3, 1, 21, 41},  {3, 1, 42, 49}, {0, 19, 30, 30}, {1, 5, 30, 35},
        {2, 1, 9, 9},  {1, 23, 12, 32}, {2, 1, 0, 0},   {1, 20, 0, 20},  {1, 1, 1, 21},
    };
    for (const Press& press : presses) {
        SCOPED_TRACE(testing::Message() << "direction " << press.direction << " to " << press.top);
        // The presses build on one another, so each row of the table starts where the previous one
        // ended. From top 9, 23 rows down select 32 and move the top to 32 - 20 = 12.
        for (int i = 0; i < press.times; ++i)
            gProgramStore.scrollProgramList(press.direction);
        EXPECT_EQ(gProgramStore.getListTopRow(), press.top);
        EXPECT_EQ(gProgramStore.getListSelection(), press.selection);
    }
}
