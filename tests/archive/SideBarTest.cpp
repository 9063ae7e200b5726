// The folder view's side-bar operations with the real store and list: keywords from the keyboard,
// naming several images, opening images as features, and the drive buttons without a USB drive.
#include "ScreenArchiveFixture.h"

#include "archive/ArchiveSideBar.h"
#include "archive/VAFolderViewWindow.h"
#include "clientex/UsbDrive.h"
#include "features/FeatureList.h"
#include "features/VideoImageFeature.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "screens/MainWindow.h"

namespace sideBarTest {

std::string narrow(const String& text)
{
    std::string out;
    for (uint32_t i = 0; i < text.length(); ++i)
        out += static_cast<char>(text[i]);
    return out;
}

// The keyboard's answer: the text typed, or declined.
std::string gTyped;
bool gAccept = true;

int32_t keyboard(ParamList& input, ParamList& output, ParamList&)
{
    String* text = nullptr;
    if (gAccept && input.getPointer(0, text) && text != nullptr)
        *text = String(gTyped.c_str());
    output.setLong(0, gAccept ? 1 : 0);
    return 1;
}

class SideBar : public ScreenArchiveTest {
protected:
    void SetUp() override
    {
        ScreenArchiveTest::SetUp();
        mWasRunning = G_moduleState.load();
        G_moduleState = true;
        CMD_Register("Keybd", keyboard);
        gAccept = true;
        gFeatureList = new FeatureList;
        gLastFeature = CountPtr<Feature>();
        gVideoArchiveImageStore.load();
    }
    void TearDown() override
    {
        mView = CountPtr<Control>();
        G_moduleState = mWasRunning;
        ScreenArchiveTest::TearDown();
    }
    // Internal images with the keywords given, the folder view on them.
    std::vector<CountPtr<VqfImage>> archive(const std::vector<const char*>& keywords)
    {
        std::vector<CountPtr<VqfImage>> images;
        for (size_t i = 0; i < keywords.size(); ++i) {
            CountPtr<VqfImage> image;
            int32_t id = 0;
            EXPECT_TRUE(gVideoArchiveImageStore.archiveImage(image, id, archiveTime(1 + int(i), 0, 110, 8)));
            gVideoArchiveImageStore.setText(image, 12, String(keywords[i]));
            images.push_back(image);
        }
        mView = new VAFolderViewWindow;
        mView->load();
        return images;
    }
    static std::string nameOf(const CountPtr<VqfImage>& image)
    {
        CountPtr<String> text;
        return VideoArchiveImageStore::getText(image, VqfImage::kFileName, text) && text.isValid() ? narrow(*text)
                                                                                                   : "(none)";
    }

    CountPtr<Control> mView;
    bool mWasRunning = false;
    BusRegistrationScope mBus;
    KeepGlobal<CountPtr<FeatureList>> mKeepFeatures{gFeatureList};
    KeepGlobal<CountPtr<Feature>> mKeepLast{gLastFeature};
    KeepGlobal<CountPtr<Feature>> mKeepMeasured{gMeasuredFeature};
    KeepGlobal<uint32_t> mKeepUsb{gUsbDriveInstalled};
    KeepGlobal<int32_t> mKeepView{gViewMode};
};

TEST_F(SideBar, keywordsEndAtSpacesCommasAndLineFeedsAndNarrowTheList)
{
    Array<String> words;
    splitKeywords(String("steel, part  7"), words);
    std::vector<std::string> split;
    for (uint32_t i = 0; i < words.count(); ++i) {
        String word;
        words.get(i, word);
        split.push_back(narrow(word));
    }
    EXPECT_EQ(split, (std::vector<std::string>{"steel", "part", "7"}));

    archive({"steel gear", "brass", "a steel part"});
    gTyped = "steel";
    setArchiveKeywordFilter(true);
    EXPECT_TRUE(gVideoArchive.isKeywordFilterOn());
    EXPECT_EQ(gVideoArchiveImageList.count(), 2);
    setArchiveKeywordFilter(false);
    EXPECT_EQ(gVideoArchiveImageList.count(), 3);
    // Declined or empty: the filter stays off.
    for (const bool accept : {false, true}) {
        gAccept = accept;
        gTyped = "";
        setArchiveKeywordFilter(true);
        EXPECT_FALSE(gVideoArchive.isKeywordFilterOn()) << accept;
        EXPECT_EQ(gVideoArchiveImageList.count(), 3);
    }
}

TEST_F(SideBar, severalImagesAreNumberedAtTheHashOrAfterTheName)
{
    const std::vector<CountPtr<VqfImage>> images = archive({"", "", ""});
    struct Case {
        const char* typed;
        std::vector<std::string> names;
    };
    for (const Case& c : {Case{"Gear #", {"Gear 1", "Gear 2", "Gear 3"}}, Case{"Gear", {"Gear0", "Gear1", "Gear2"}}}) {
        SCOPED_TRACE(c.typed);
        gVideoArchiveImageList.setAllChecked(true);
        gTyped = c.typed;
        renameArchiveImages();
        std::vector<std::string> names;
        for (int32_t i = 0; i < 3; ++i) {
            CountPtr<VqfImage> image;
            ASSERT_TRUE(gVideoArchiveImageList.getImageAt(i, image));
            names.push_back(nameOf(image));
        }
        EXPECT_EQ(names, c.names);
    }
    // One image takes the name as typed; a declined entry changes nothing.
    gVideoArchiveImageList.setAllChecked(false);
    gVideoArchiveImageList.setChecked(0, true);
    gTyped = "Shaft #";
    renameArchiveImages();
    CountPtr<VqfImage> first;
    ASSERT_TRUE(gVideoArchiveImageList.getImageAt(0, first));
    EXPECT_EQ(nameOf(first), "Shaft #");
    gAccept = false;
    renameArchiveImages();
    EXPECT_EQ(nameOf(first), "Shaft #");
}

TEST_F(SideBar, anImageThatAFeatureShowsSelectsThatFeatureAndMakesNone)
{
    const std::vector<CountPtr<VqfImage>> images = archive({"", ""});
    auto* shown = new VideoImageFeature;
    shown->setImageId(VideoArchiveImageStore::getImageId(images[0]));
    const CountPtr<Feature> existing(shown);
    gFeatureList->add(existing);
    gVideoArchiveImageList.setChecked(0, true);
    openArchiveImagesAsFeatures();
    EXPECT_EQ(gFeatureList->getCount(), 1);
    EXPECT_EQ(&*gLastFeature, &*existing);
    // The other image becomes a new image feature of its id.
    gVideoArchiveImageList.setAllChecked(false);
    gVideoArchiveImageList.setChecked(1, true);
    openArchiveImagesAsFeatures();
    ASSERT_EQ(gFeatureList->getCount(), 2);
    ASSERT_EQ(gLastFeature->getType(), kVideoImageFeatureType);
    EXPECT_EQ(static_cast<VideoImageFeature&>(*gLastFeature).getImageId(),
              VideoArchiveImageStore::getImageId(images[1]));
}

TEST_F(SideBar, withoutAUsbDriveTheDriveButtonShowsNothingAndTheInternalMemoryIsShown)
{
    archive({""});
    gViewMode = 6;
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

TEST_F(SideBar, aTextBoxTypeButtonSetsTheTypeOfNewTextBoxes)
{
    gVideoArchive.setMode(0);
    for (const int16_t id : {2, 0, 3}) {
        ParamList input;
        input.setShort(0, static_cast<uint16_t>(id));
        ParamList output;
        vaHandleTextEditPressCommand(input, output, output);
        EXPECT_EQ(gVideoArchive.getTextBoxType(), id);
    }
    ParamList beyond;
    beyond.setShort(0, 4);
    ParamList none;
    vaHandleTextEditPressCommand(beyond, none, none);
    EXPECT_EQ(gVideoArchive.getTextBoxType(), 3);
}

}  // namespace sideBarTest
