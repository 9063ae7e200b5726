// The archive's side-bar operations with the real store and list: keywords from the keyboard,
// naming several images, opening images as features, the buttons the archive paints, the tool
// bar's archive tab, and the markup text entry with its text-box type faces.
#include "ScreenArchiveFixture.h"

#include "archive/ArchiveCommands.h"
#include "archive/ArchiveIcons.h"
#include "archive/ArchiveSideBar.h"
#include "archive/ArchiveToolBar.h"
#include "archive/VAFolderViewWindow.h"
#include "archive/VAMarkupObject.h"
#include "clientex/UsbDrive.h"
#include "features/core/FeatureList.h"
#include "features/core/VideoImageFeature.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScrContext.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "screens/core/ArchiveTabButtons.h"
#include "screens/core/MainWindow.h"
#include "screens/core/ToolBarIcons.h"
#include "support/ScopedUnitState.h"
#include "support/fakes/KeybdAnswerScope.h"
#include "text/EnglishText.h"
#include "text/TextList.h"

#include <optional>

namespace sideBarTest {

// Takes the low byte of each character, enough for the ASCII texts these tests compare.
std::string narrow(const String& text)
{
    std::string out;
    for (uint32_t i = 0; i < text.length(); ++i)
        out += static_cast<char>(text[i]);
    return out;
}

// The keyboard's answer: the text typed, or declined; what it was opened with, and the commands of
// its option buttons.
std::string gTyped;
// False makes the keyboard decline and leave the caller's text as it was.
bool gAccept = true;
std::string gOpenedWith;
std::string gOpenedTitle;
std::string gOpenedOptions;

// Answers in place of a person: it records the request, writes gTyped into the caller's own String
// and returns whether the entry was accepted. A request without a title or text is recorded as "".
bool keyboard(const KeybdRequest& request)
{
    gOpenedTitle = request.title != nullptr ? narrow(*request.title) : "";
    gOpenedWith = request.text != nullptr ? narrow(*request.text) : "";
    // A request without option buttons leaves the former value standing; SetUp empties it for each
    // test.
    if (request.optionPress != nullptr || request.optionBitmap != nullptr)
        gOpenedOptions = std::string(request.optionPress != nullptr ? request.optionPress : "") + " | " +
                         (request.optionBitmap != nullptr ? request.optionBitmap : "");
    // Comes after the opening text is recorded, because the answer overwrites the same String.
    if (gAccept && request.text != nullptr)
        *request.text = String(gTyped.c_str());
    return gAccept;
}

// Base of the archive tests: a keyboard that answers from gTyped and gAccept, an empty feature
// list and a freshly loaded image store. A test fills the store with archive(), which also makes
// the folder view, then calls the operation and looks at the globals. The globals it changes are
// held by the members at the end of the class.
class SideBar : public ScreenArchiveTest {
protected:
    void SetUp() override
    {
        ScreenArchiveTest::SetUp();
        // The former value is kept so that TearDown can write it back.
        mWasRunning = G_moduleState.load();
        G_moduleState = true;
        mTypist.emplace(keyboard);
        gAccept = true;
        // A mark that tells "never opened" from a keyboard opened without a title, which records
        // "".
        gOpenedTitle = "(closed)";
        gOpenedOptions = "";
        // Each test starts with no features and no last feature, so the feature counts expected
        // below start from zero.
        gFeatureList = new FeatureList;
        gLastFeature = CountPtr<Feature>();
        gVideoArchiveImageStore.load();
    }
    void TearDown() override
    {
        // The view is released first, while the fonts and layer buffers that the base TearDown
        // frees still exist.
        mView = CountPtr<Control>();
        mTypist.reset();
        G_moduleState = mWasRunning;
        ScreenArchiveTest::TearDown();
    }
    // Internal images with the keywords given, the folder view on them.
    std::vector<CountPtr<VqfImage>> archive(const std::vector<const char*>& keywords)
    {
        // The result holds the images in the order of the keywords. The view is made only after
        // all of them are stored, and stays in mView until TearDown or the next call.
        std::vector<CountPtr<VqfImage>> images;
        for (size_t i = 0; i < keywords.size(); ++i) {
            CountPtr<VqfImage> image;
            int32_t id = 0;
            // The first argument of the time rises with the image: 1, 2, 3 for three keywords.
            // EXPECT is used because ASSERT cannot stand in a function that returns a value.
            EXPECT_TRUE(gVideoArchiveImageStore.archiveImage(image, id, archiveTime(1 + int(i), 0, 110, 8)));
            gVideoArchiveImageStore.setText(image, 12, String(keywords[i]));
            images.push_back(image);
        }
        mView = new VAFolderViewWindow;
        mView->load();
        return images;
    }
    // Gives "(none)" both when the image has no such text and when the text pointer is empty, so
    // the comparison fails readably instead of reading through null.
    static std::string nameOf(const CountPtr<VqfImage>& image)
    {
        CountPtr<String> text;
        return VideoArchiveImageStore::getText(image, VqfImage::kFileName, text) && text.isValid() ? narrow(*text)
                                                                                                   : "(none)";
    }

    CountPtr<Control> mView;
    // Optional, so that the fake keyboard is put in place in SetUp and taken away in TearDown
    // rather than with the fixture object.
    std::optional<KeybdAnswerScope> mTypist;
    bool mWasRunning = false;
    BusRegistrationScope mBus;
    KeepGlobal<CountPtr<FeatureList>> mKeepFeatures{gFeatureList};
    KeepGlobal<CountPtr<Feature>> mKeepLast{gLastFeature};
    KeepGlobal<CountPtr<Feature>> mKeepMeasured{gMeasuredFeature};
    KeepGlobal<uint32_t> mKeepUsb{gUsbDriveInstalled};
    ScopedUnitState mKeepView;
};

// Covers the splitting on its own first, then the filter that is fed from the keyboard.
TEST_F(SideBar, keywordsEndAtSpacesCommasAndLineFeedsAndNarrowTheList)
{
    Array<String> words;
    // The comma followed by a space and the double space would each give an empty word if every
    // separator ended one; exactly three words are expected.
    splitKeywords(String("steel, part  7"), words);
    std::vector<std::string> split;
    for (uint32_t i = 0; i < words.count(); ++i) {
        String word;
        words.get(i, word);
        split.push_back(narrow(word));
    }
    EXPECT_EQ(split, (std::vector<std::string>{"steel", "part", "7"}));

    archive({"steel gear", "brass", "a steel part"});
    // "steel" stands at the start of one image's keywords and in the middle of another's, and
    // "brass" lacks it, so two of three remain.
    gTyped = "steel";
    setArchiveKeywordFilter(true);
    EXPECT_TRUE(gVideoArchive.isKeywordFilterOn());
    EXPECT_EQ(gVideoArchiveImageList.count(), 2);
    setArchiveKeywordFilter(false);
    EXPECT_EQ(gVideoArchiveImageList.count(), 3);
    // Declined or empty: the filter stays off.
    for (const bool accept : {false, true}) {
        // The first round declines the entry, the second accepts an empty one; both must leave all
        // three images listed.
        gAccept = accept;
        gTyped = "";
        setArchiveKeywordFilter(true);
        EXPECT_FALSE(gVideoArchive.isKeywordFilterOn()) << accept;
        EXPECT_EQ(gVideoArchiveImageList.count(), 3);
    }
}

// The rename works on the checked images and gives each a number from one typed name.
TEST_F(SideBar, severalImagesAreNumberedAtTheHashOrAfterTheName)
{
    const std::vector<CountPtr<VqfImage>> images = archive({"", "", ""});
    struct Case {
        const char* typed;
        std::vector<std::string> names;
    };
    // The two forms count differently: a hash is replaced by numbers from 1, while a name without
    // one gets numbers from 0 with no space before them.
    for (const Case& c : {Case{"Gear #", {"Gear 1", "Gear 2", "Gear 3"}}, Case{"Gear", {"Gear0", "Gear1", "Gear2"}}}) {
        SCOPED_TRACE(c.typed);
        gVideoArchiveImageList.setAllChecked(true);
        gTyped = c.typed;
        renameArchiveImages();
        std::vector<std::string> names;
        // Names are read by list position, since the numbers are expected to follow the order of
        // the list.
        for (int32_t i = 0; i < 3; ++i) {
            CountPtr<VqfImage> image;
            ASSERT_TRUE(gVideoArchiveImageList.getImageAt(i, image));
            names.push_back(nameOf(image));
        }
        EXPECT_EQ(names, c.names);
    }
    // One image takes the name as typed; a declined entry changes nothing.
    gVideoArchiveImageList.setAllChecked(false);
    // With a single image checked the hash is not a place for a number, so it stays in the name.
    gVideoArchiveImageList.setChecked(0, true);
    gTyped = "Shaft #";
    renameArchiveImages();
    CountPtr<VqfImage> first;
    ASSERT_TRUE(gVideoArchiveImageList.getImageAt(0, first));
    EXPECT_EQ(nameOf(first), "Shaft #");
    // The typed text is still "Shaft #", and the image must keep that name when the keyboard
    // declines.
    gAccept = false;
    renameArchiveImages();
    EXPECT_EQ(nameOf(first), "Shaft #");
}

// A rename of more of a drive's images than stay whole in memory: each image is read at its turn,
// and each name reaches its file, not only the last one's.
TEST_F(SideBar, aRenameOfManyDriveImagesWritesEveryName)
{
    // Four images beyond the number the store holds whole, so that some must leave memory while
    // the rename is still running.
    constexpr uint32_t kImages = VideoArchiveImageStore::kWholeHeld + 4;
    // Set before the drive is selected; a selected drive with this flag at zero falls back to the
    // internal memory when a button is drawn.
    gUsbDriveInstalled = 1;
    for (uint32_t id = 1; id <= kImages; ++id)
        writeImageFile(std::to_string(id) + ".vqf", id);
    gVideoArchive.selectUsbDrive();
    mView = new VAFolderViewWindow;
    mView->load();
    ASSERT_EQ(gVideoArchiveImageList.count(), int32_t(kImages));
    gVideoArchiveImageList.setAllChecked(true);
    gTyped = "Gear #";
    renameArchiveImages();
    // Comes before the files are read back, because the names are checked on the drive and not in
    // the list.
    gVideoArchiveImageStore.saveCurrentImage();
    for (uint32_t id = 1; id <= kImages; ++id) {
        CountPtr<VqfImage> read;
        // Reads each file afresh by its name, so an image still in memory cannot hide a name that
        // was not written. File 3.vqf must hold "Gear 3", which also shows that the list runs in
        // the order of the ids.
        ASSERT_TRUE(VideoArchiveImageStore::readVqfSummary((std::to_string(id) + ".vqf").c_str(), read));
        EXPECT_EQ(nameOf(read), "Gear " + std::to_string(id)) << id << ".vqf";
    }
    // The archive leaves the drive before the flag says that it is gone.
    gVideoArchive.selectInternalDrive();
    gUsbDriveInstalled = 0;
}

// Opening looks for a feature with the image's id first and makes a new one only when there is
// none.
TEST_F(SideBar, anImageThatAFeatureShowsSelectsThatFeatureAndMakesNone)
{
    const std::vector<CountPtr<VqfImage>> images = archive({"", ""});
    auto* shown = new VideoImageFeature;
    shown->setImageId(VideoArchiveImageStore::getImageId(images[0]));
    const CountPtr<Feature> existing(shown);
    gFeatureList->add(existing);
    // Position 0 is taken to be images[0], and position 1 below images[1]: the test relies on the
    // list keeping the order in which the images were archived.
    gVideoArchiveImageList.setChecked(0, true);
    openArchiveImagesAsFeatures();
    EXPECT_EQ(gFeatureList->getCount(), 1);
    // Compares the addresses of the objects: it must be the very feature that was added, not an
    // equal one.
    EXPECT_EQ(&*gLastFeature, &*existing);
    // The other image becomes a new image feature of its id.
    gVideoArchiveImageList.setAllChecked(false);
    gVideoArchiveImageList.setChecked(1, true);
    openArchiveImagesAsFeatures();
    ASSERT_EQ(gFeatureList->getCount(), 2);
    // Asserted before the cast, since static_cast checks nothing and a feature of another type
    // would be read as an image feature.
    ASSERT_EQ(gLastFeature->getType(), kVideoImageFeatureType);
    EXPECT_EQ(static_cast<VideoImageFeature&>(*gLastFeature).getImageId(),
              VideoArchiveImageStore::getImageId(images[1]));
}

// The drive is selected while it is installed and then disappears; drawing its button is what
// brings the archive back to the internal memory.
TEST_F(SideBar, withoutAUsbDriveTheDriveButtonShowsNothingAndTheInternalMemoryIsShown)
{
    archive({""});
    testUnit().setViewMode(6);
    gUsbDriveInstalled = 1;
    gVideoArchive.selectUsbDrive();
    ASSERT_TRUE(gVideoArchive.isUsbDrive());
    gUsbDriveInstalled = 0;
    ScrRect rect(0, 100, 120, 180);
    ParamList input;
    input.setShort(0, 0);
    input.setPointer(1, &rect);
    ParamList output;
    clearVirtual(0xFFFF);
    vaDrawTabButtonCommand(input, output, output);
    EXPECT_FALSE(gVideoArchive.isUsbDrive());
}

// The press command carries the button's id in parameter 0 and takes it as the type.
TEST_F(SideBar, aTextBoxTypeButtonSetsTheTypeOfNewTextBoxes)
{
    gVideoArchive.setMode(0);
    // No id equals the one before it, so each later press has to change the type. The last is 3,
    // which the refused press below must leave in place.
    for (const int16_t id : {2, 0, 3}) {
        ParamList input;
        input.setShort(0, static_cast<uint16_t>(id));
        ParamList output;
        vaHandleTextEditPressCommand(input, output, output);
        EXPECT_EQ(gVideoArchive.getTextBoxType(), id);
    }
    // One past the last of the four types, 0 to 3.
    ParamList beyond;
    beyond.setShort(0, 4);
    ParamList none;
    vaHandleTextEditPressCommand(beyond, none, none);
    EXPECT_EQ(gVideoArchive.getTextBoxType(), 3);
}

// A new text object is made by the viewer: here the command's text is caught.
std::string gAddedText;
// Gives "(none)" when the command came without a text, while "(not added)" from SetUp means that
// it never came.
int32_t addMarkupText(ParamList& input, ParamList&, ParamList&)
{
    String* text = nullptr;
    gAddedText = input.getPointer(0, text) && text != nullptr ? narrow(*text) : "(none)";
    return 1;
}

// Adds to SideBar what the text entry needs: English texts, a command that catches new text, and
// one archived image shown by the last feature. Without a selected text box the entry ends in
// gAddedText; with one it ends in the box and in the image's stored markup.
class MarkupText : public SideBar {
protected:
    void SetUp() override
    {
        SideBar::SetUp();
        // English is made the current language because the tests compare the keyboard's titles
        // with English words.
        gEnglishText = new TextList;
        loadEnglishText();
        gCurrentText = gEnglishText;
        CMD_Register("VA Add Markup Text", addMarkupText);
        gAddedText = "(not added)";
        // The image must exist before the feature, which is tied to it by its id.
        mImages = archive({""});
        auto* feature = new VideoImageFeature;
        feature->setImageId(VideoArchiveImageStore::getImageId(mImages[0]));
        gLastFeature = CountPtr<Feature>(feature);
        gFeatureList->add(gLastFeature);
        // With the display off the text entry does not open the keyboard at all.
        gFeatureList->setDisp(true);
    }
    // A text box of the type given on the shown image, selected in mode 2.
    CountPtr<VAMarkupObject> selectTextBox(int32_t type, const char* text)
    {
        // The box is both added to the image's markup and made the current one, so a test can see
        // whether an edit reaches the two places.
        CountPtr<VAMarkupObject> box(
            new VAMarkupTextObject(Props().v, ScrRect(5, 5, 644, 413), type, text, 100, {}, 0));
        EXPECT_TRUE(gVideoArchiveImageStore.addMarkup(mImages[0], *box));
        gVideoArchive.setMode(2);
        gVideoArchive.setCurrentMarkup(box);
        return box;
    }
    // Walks the image's markup with a position that nextMarkup() moves on, and ends each text with
    // ";". The number of objects shows as well: one gives "new;", two would give "new;new;".
    std::string storedText()
    {
        uint32_t position = 0;
        CountPtr<VAMarkupObject> object;
        std::string out;
        while (VideoArchiveImageStore::nextMarkup(mImages[0], position, object))
            if (object.isValid())
                out += narrow(object->getText()) + ";";
        return out;
    }
    std::vector<CountPtr<VqfImage>> mImages;
    KeepGlobal<CountPtr<TextList>> mKeepEnglish{gEnglishText};
    KeepGlobal<CountPtr<TextList>> mKeepCurrent{gCurrentText};
};

TEST_F(MarkupText, withoutASelectedTextBoxTheTypedTextBecomesANewTextObject)
{
    // Mode 1 is chosen so that the return to mode 0 after the entry can be seen.
    gVideoArchive.setMode(1);
    gTyped = "Bore 7";
    editMarkupText();
    EXPECT_EQ(gOpenedTitle, "Text Box");
    EXPECT_EQ(gOpenedWith, "");
    EXPECT_EQ(gAddedText, "Bore 7");
    EXPECT_EQ(gVideoArchive.getMode(), 0);

    // The text from the first entry must still be there: a command sent with the unfilled text
    // would have replaced it.
    gAccept = false;
    editMarkupText();
    EXPECT_EQ(gAddedText, "Bore 7");
}

TEST_F(MarkupText, theSelectedTextBoxTakesTheTextIntoTheImage)
{
    // Type 3 has a title of its own, and type 1 takes the common one.
    for (const int32_t type : {1, 3}) {
        SCOPED_TRACE(type);
        const CountPtr<VAMarkupObject> box = selectTextBox(type, "old");
        gTyped = "new";
        editMarkupText();
        EXPECT_EQ(gOpenedTitle, type == 3 ? "Feature Data" : "Text Box");
        EXPECT_EQ(gOpenedOptions, "VA Handle Text Edit Press | Get VA Text Edit Bitmap") << "the archive's buttons";
        EXPECT_EQ(gOpenedWith, "old");
        EXPECT_EQ(narrow(box->getText()), "new");
        // Read from the image and not from the box, so the edit is shown to be stored and not only
        // visible in the selected object.
        EXPECT_EQ(storedText(), "new;");
        EXPECT_EQ(gAddedText, "(not added)");
        // Takes the box out again so that the next round finds one stored text; otherwise it would
        // read "new;new;".
        ASSERT_TRUE(gVideoArchiveImageStore.removeMarkup(mImages[0], *box));
    }
}

TEST_F(MarkupText, nothingIsAskedWithoutAShownImageFeature)
{
    gFeatureList->setDisp(false);
    editMarkupText();
    EXPECT_EQ(gOpenedTitle, "(closed)");
}

TEST_F(MarkupText, theTypeInUseShowsItsChosenFace)
{
    // Type 2 is in use, so only entry 2 of the table below is an "On" face and the other three are
    // plain.
    gVideoArchive.setTextBoxType(2);
    const ScrBitmap* expected[] = {&gVaTextOnlyBitmap, &gVaTextBoxBitmap, &gVaTextLeaderOnBitmap, &gVaTextDataBitmap};
    for (uint16_t id = 0; id < 4; ++id) {
        ParamList input;
        input.setShort(0, id);
        ParamList output;
        getVaTextEditBitmapCommand(input, output, output);
        ScrBitmap* face = nullptr;
        ASSERT_TRUE(output.getPointer(0, face)) << id;
        EXPECT_EQ(face, expected[id]) << id;
    }
    // The output is filled with 7 beforehand. An id beyond the four types must write nothing, so
    // the 7 is still there afterwards.
    ParamList beyond;
    beyond.setShort(0, 4);
    ParamList untouched;
    untouched.setLong(0, 7);
    getVaTextEditBitmapCommand(beyond, untouched, untouched);
    int32_t kept = 0;
    EXPECT_TRUE(untouched.getLong(0, kept));
    EXPECT_EQ(kept, 7);
}

// The side bar's buttons paint on the screen's frame layer.
void clearFrame()
{
    // This layer is addressed through frameIndex(), unlike the virtual layer, which clearVirtual()
    // fills in one straight run.
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            gFrameBuffer.frameLayer()[gFrameBuffer.frameIndex(x, y)] = 0xFFFF;
}

// All four edges are included: 40 to 60 by 117 to 119 is 21 * 3 = 63 pixels.
int32_t pixelsOf(uint16_t colour, int left, int top, int right, int bottom)
{
    int n = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            n += screentest::frame(x, y) == colour;
    return n;
}

// The rectangle is passed by value because the command gets a pointer to it that is not const. The
// pointer is good only until this returns, which is enough as the command is called directly.
void drawButton(int16_t id, ScrRect rect)
{
    ParamList input;
    input.setShort(0, static_cast<uint16_t>(id));
    input.setPointer(1, &rect);
    ParamList output;
    vaDrawTabButtonCommand(input, output, output);
}

// Looks at the preview by regions of the button's rectangle, each with the colour expected there.
TEST_F(MarkupText, thePropertiesButtonPreviewsTheLineFillAndText)
{
    testUnit().setViewMode(0);
    // Three pixels wide, arrow at the end, no fill, line colour 5.
    const int32_t props[7] = {2, 0, 1, 1, 1, 5, 0};
    gVideoArchive.setProperties(props);
    clearFrame();
    drawButton(7, ScrRect(0, 100, 120, 180));
    const uint16_t line = VideoArchive::getColor(1, 5);
    // Every pixel of the three rows must have the line's colour and the rows just below none,
    // which fixes both the place and the thickness of the line.
    EXPECT_EQ(pixelsOf(line, 40, 117, 60, 119), 21 * 3);
    EXPECT_EQ(pixelsOf(line, 40, 120, 60, 124), 0);
    EXPECT_GT(pixelsOf(line, 85, 110, 94, 116), 0) << "the arrow head at the right end";
    // The same colour must be missing above the line on the left, so the arrow head stands at one
    // end only.
    EXPECT_EQ(pixelsOf(line, 15, 105, 30, 116), 0);
    // A lower bound, as for the arrow head: the exact shape may change without breaking the test.
    EXPECT_GT(pixelsOf(0x00F8, 21, 125, 94, 175), 40) << "the crossed-out fill";
}

// Compares whole button pictures, pixel by pixel, with the bitmap drawn directly at the same
// place.
TEST_F(SideBar, theCopyAndMoveButtonsPointAwayFromTheShownDrive)
{
    archive({""});
    testUnit().setViewMode(6);
    gUsbDriveInstalled = 1;
    const ScrRect rect(0, 100, 120, 160);
    // Copies the button's rectangle with its edges, 121 * 61 = 7381 pixels.
    const auto grab = [] {
        std::vector<uint16_t> out;
        for (int y = 100; y <= 160; ++y)
            for (int x = 0; x <= 120; ++x)
                out.push_back(screentest::frame(x, y));
        return out;
    };
    // Clears the frame first, so nothing of the button drawn before gets into the comparison.
    const auto face = [&](int16_t id) {
        clearFrame();
        drawButton(id, rect);
        return grab();
    };
    // The expected picture is placed at 60, 130, the middle of the rectangle: (0 + 120) / 2 and
    // (100 + 160) / 2.
    const auto bitmap = [&](ScrBitmap* picture) {
        clearFrame();
        ScrContext context;
        drawBitmap(context, picture, 60, 130, true, true, 0xFFFF, false);
        return grab();
    };
    EXPECT_EQ(face(6), bitmap(&gVaCopyToUsbBitmap));
    EXPECT_EQ(face(7), bitmap(&gVaMoveToUsbBitmap));
    gVideoArchive.selectUsbDrive();
    ASSERT_TRUE(gVideoArchive.isUsbDrive());
    EXPECT_EQ(face(6), bitmap(&gVaCopyToInternalBitmap));
    EXPECT_EQ(face(7), bitmap(&gVaMoveToInternalBitmap));
    // Guards the comparisons above, which would also hold if nothing were painted on either side.
    EXPECT_NE(face(6), face(7));
    gUsbDriveInstalled = 0;
    face(6);
    EXPECT_EQ(pixelsOf(0xFFFF, 0, 100, 120, 160), 121 * 61) << "no USB drive, no picture";
    face(2);
    // The region has 40 * 36 = 1440 pixels; fewer white ones mean that something was painted in
    // it.
    EXPECT_LT(pixelsOf(0xFFFF, 10, 101, 49, 136), 40 * 36) << "the keyword tag";
}

TEST_F(SideBar, theFolderViewButtonsShowWhichViewIsOn)
{
    // Asks through the command bus by name, so the commands must be registered first. The result
    // stays null when the command puts no pointer into the output.
    const auto picture = [](int16_t id) {
        ParamList input;
        input.setShort(0, static_cast<uint16_t>(id));
        ParamList output;
        CMD_Execute("Get VA Folder View Bitmap", input, output);
        ScrBitmap* out = nullptr;
        output.getPointer(0, out);
        return out;
    };
    registerArchiveCommands();
    // No folder view exists yet, so there is no face to give.
    EXPECT_EQ(picture(0), nullptr);
    archive({""});
    // A new view starts as a list: the list button has the "On" face until the preview mode is
    // set.
    EXPECT_EQ(picture(0), &gVaPreviewBitmap);
    EXPECT_EQ(picture(1), &gVaListOnBitmap);
    gFolderViewWindow->setPreviewMode(true);
    EXPECT_EQ(picture(0), &gVaPreviewOnBitmap);
    EXPECT_EQ(picture(1), &gVaListBitmap);
}

// The tool bar's archive tab: in the archive view the drive and filter buttons, over live video
// with an image feature shown its drawing modes (grey but in their own mode, 5 and 6 only in the
// edit modes), otherwise the camera and the way to the archive view. In another view the image
// feature's buttons are blank and do nothing.
int gArchiveShows = 0;
int32_t countArchiveShow(ParamList&, ParamList&)
{
    ++gArchiveShows;
    return 0;
}
int gTabChanges = 0;
int32_t countTabChange(ParamList&, ParamList&)
{
    ++gTabChanges;
    return 0;
}

// One long walk through the tab's states; each part starts from the view, feature and mode that
// the part before it left, so the order of the steps matters.
TEST_F(SideBar, theToolBarsArchiveTabFollowsTheViewTheImageFeatureAndTheMode)
{
    ArchiveTabButtons& tab = archiveToolBarTab();
    archive({"tag", ""});
    EVT_Register("Show Video Archive Event", 128, true, countArchiveShow);
    EVT_Register("Main Active Tab Changed Event", 128, true, countTabChange);
    gArchiveShows = 0;
    gFeatureList->setDisp(true);

    // Neither the archive view nor an image feature.
    testUnit().setViewMode(1);
    EXPECT_EQ(tab.face(0).bitmap, nullptr) << "the camera only over live video";
    EXPECT_EQ(tab.face(1).bitmap, &gTbOpenFolderBitmap);
    EXPECT_EQ(std::string(tab.face(7).draw), "VA Draw Tab Button");
    testUnit().setViewMode(0);
    EXPECT_EQ(tab.face(0).bitmap, &gTbCameraBitmap);
    tab.press(1);
    // The press only queues this event, and its handler runs in EVT_ProcessEvents().
    EXPECT_EQ(gArchiveShows, 0) << "queued, not sent";
    EVT_ProcessEvents();
    EXPECT_EQ(gArchiveShows, 1);

    // An image feature over live video.
    gLastFeature = CountPtr<Feature>(new VideoImageFeature);
    ASSERT_TRUE(gVideoArchive.isShowingImageFeature());
    EXPECT_EQ(tab.face(1).bitmap, &gTbOpenFolderBitmap);
    EXPECT_EQ(tab.face(2).bitmap, &gTbPencilGreyBitmap);
    EXPECT_EQ(tab.face(5).bitmap, nullptr);
    tab.press(0);
    // The feature was made the last one without being added to the list, so the count stays zero
    // unless the press captures an image.
    EXPECT_EQ(gFeatureList->getCount(), 0) << "no capture over a shown image feature";
    // The pencil switches between mode 1 and mode 0, and its grey face gives way to the normal one
    // in mode 1.
    tab.press(2);
    EXPECT_EQ(gVideoArchive.getMode(), 1);
    EXPECT_EQ(tab.face(2).bitmap, &gTbPencilBitmap);
    tab.press(2);
    EXPECT_EQ(gVideoArchive.getMode(), 0);
    gVideoArchive.setMode(3);
    EXPECT_EQ(tab.face(5).bitmap, &gTbMoveArrowsBitmap);
    EXPECT_EQ(tab.face(6).bitmap, &gTbCornerBoxGreyBitmap);
    // From mode 3 button 5 leads to mode 2. Button 6 then switches between 2 and 4, so its second
    // press returns to 2 and not to 0 as the pencil does.
    tab.press(5);
    EXPECT_EQ(gVideoArchive.getMode(), 2);
    tab.press(6);
    EXPECT_EQ(gVideoArchive.getMode(), 4);
    tab.press(6);
    EXPECT_EQ(gVideoArchive.getMode(), 2);
    EXPECT_EQ(tab.face(4).bitmap, &gTbXyReadoutGreyBitmap);
    // The feature data begins; with no feature that has a position it ends again at once.
    gTabChanges = 0;
    tab.press(4);
    // One change for the beginning and one for the end. They are counted without
    // EVT_ProcessEvents(), so this event reaches its handler at once, unlike the one for the
    // archive view.
    EXPECT_EQ(gTabChanges, 2);
    EXPECT_EQ(gVideoArchive.getMode(), 0);
    testUnit().setViewMode(1);
    EXPECT_EQ(tab.face(2).bitmap, nullptr);
    // The image feature is still the last one, and the other view alone makes the press do
    // nothing.
    tab.press(2);
    EXPECT_EQ(gVideoArchive.getMode(), 0);
    {
        // A modal box over it: the buttons are the plain ones again.
        ScopedUnitState modal;
        modal.setModalActive(true);
        // Back to live video with the same image feature, so the modal box is what takes the
        // drawing buttons away.
        testUnit().setViewMode(0);
        EXPECT_EQ(tab.face(0).bitmap, &gTbCameraBitmap);
    }
    gLastFeature = CountPtr<Feature>();

    // The archive view: the filter asks its keywords, the drive buttons choose the drive; button 5
    // has neither face nor action.
    testUnit().setViewMode(6);
    EXPECT_EQ(tab.face(3).bitmap, &gTbFolderArrowBitmap);
    EXPECT_EQ(tab.face(4).bitmap, &gTbRenameBitmap);
    EXPECT_EQ(std::string(tab.face(2).draw), "VA Draw Tab Button");
    EXPECT_EQ(tab.face(5).bitmap, nullptr);
    EXPECT_EQ(std::string(tab.face(5).draw), "");
    gTyped = "tag";
    // The first press opens the keyboard, which answers "tag" and leaves one of the two images;
    // the second press turns the filter off.
    tab.press(2);
    EXPECT_TRUE(gVideoArchive.isKeywordFilterOn());
    EXPECT_EQ(gVideoArchiveImageList.count(), 1);
    tab.press(2);
    EXPECT_FALSE(gVideoArchive.isKeywordFilterOn());
    EXPECT_EQ(gVideoArchiveImageList.count(), 2);
    gUsbDriveInstalled = 1;
    tab.press(0);
    EXPECT_TRUE(gVideoArchive.isUsbDrive());
    // Pressed while the USB drive is shown, so a button that wrongly chose the internal memory
    // would be noticed.
    tab.press(5);
    EXPECT_TRUE(gVideoArchive.isUsbDrive());
    tab.press(1);
    EXPECT_FALSE(gVideoArchive.isUsbDrive());
    EXPECT_EQ(gArchiveShows, 1);
}

}  // namespace sideBarTest
