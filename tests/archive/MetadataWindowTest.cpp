// The image metadata window with the real image store: the rows it fills from the current image
// feature's image, the edits it writes back through the keyboard, the file name's label by drive
// and the read-only date row.
#include "ArchiveFixture.h"

#include "archive/ArchiveCommands.h"
#include "archive/VAMetadataWindow.h"
#include "clientex/UsbDrive.h"
#include "features/core/FeatureList.h"
#include "features/core/VideoImageFeature.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "text/EnglishText.h"
#include "text/TextList.h"
#include "ui/TextEditBox.h"

namespace metadataWindowTest {

using Row = VAMetadataWindow::Row;

// Each character is cut to one byte, so comparisons hold only for texts whose characters fit in a
// char. The ones used here do.
std::string narrow(const String& text)
{
    std::string out;
    for (uint32_t i = 0; i < text.length(); ++i)
        out += static_cast<char>(text[i]);
    return out;
}

// What the keyboard hands back, and how often it opened.
std::string gTyped;
int gKeyboards = 0;

// Registered as the "Keybd" command in SetUp, so a touched row gets its text from here instead of
// from an operator. The text is written through the pointer in input 0, and output 0 is set to 1.
// The counter rises before the pointer is checked, so an opening counts even when no text is
// passed.
int32_t keyboard(ParamList& input, ParamList& output, ParamList&)
{
    ++gKeyboards;
    String* text = nullptr;
    if (input.getPointer(0, text) && text != nullptr)
        *text = String(gTyped.c_str());
    output.setLong(0, 1);
    return 1;
}

// SetUp replaces several globals that the window reads. gTest builds the fixture before SetUp
// runs, so the Keep members below are given those globals while they still hold their earlier
// values. gTyped is not reset between tests: set it before each touch that opens the keyboard.
class MetadataWindow : public ArchiveTest {
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        gEnglishText = new TextList;
        loadEnglishText();
        gCurrentText = gEnglishText;
        gFeatureList = new FeatureList;
        gLastFeature = CountPtr<Feature>();
        CMD_Register("Keybd", keyboard);
        registerArchiveCommands();
        gKeyboards = 0;
        gVideoArchiveImageStore.load();
        // Read the old state before the next line overwrites it; TearDown puts it back.
        mWasRunning = G_moduleState.load();
        G_moduleState = true;
    }
    void TearDown() override
    {
        G_moduleState = mWasRunning;
        ArchiveTest::TearDown();
    }

    // An image archived internally with the texts given, and a feature that shows it.
    static CountPtr<Feature> imageFeature(const std::vector<std::pair<int32_t, const char*>>& texts)
    {
        // The store fills both the image and its id. The feature keeps only the id, so whoever
        // shows or checks the image must find it in the store again. The last three time
        // arguments, 8, 5 and 9, are what the date row shows as 08:05:09.
        CountPtr<VqfImage> image;
        int32_t id = 0;
        EXPECT_TRUE(gVideoArchiveImageStore.archiveImage(image, id, archiveTime(2, 0, 110, 8, 5, 9)));
        for (const auto& [type, text] : texts)
            EXPECT_TRUE(gVideoArchiveImageStore.setText(image, type, String(text)));
        auto* feature = new VideoImageFeature;
        feature->setImageId(id);
        return CountPtr<Feature>(feature);
    }
    // Reads from the store, not from the window, so it proves that an edit was written back.
    // "(none)" covers a missing image and a missing text, which keeps a removed text distinct from
    // a stored empty one. The feature must be a VideoImageFeature, because the cast is unchecked.
    static std::string imageText(const CountPtr<Feature>& feature, int32_t type)
    {
        CountPtr<VqfImage> image;
        CountPtr<String> text;
        if (!gVideoArchiveImageStore.findImageById(static_cast<VideoImageFeature&>(*feature).getImageId(), image) ||
            !VideoArchiveImageStore::getText(image, type, text) || !text.isValid())
            return "(none)";
        return narrow(*text);
    }
    static std::vector<std::string> rows(VAMetadataWindow& window)
    {
        std::vector<std::string> out;
        for (int32_t row = 0; row < VAMetadataWindow::kRowCount; ++row)
            out.push_back(narrow(window.item(static_cast<Row>(row))->getText()));
        return out;
    }
    // A touch of the row's text box, which opens the keyboard.
    static void touchRow(VAMetadataWindow& window, Row row)
    {
        window.item(row)->editBox()->touchPress(ScrPoint(0, 0), 0);
    }

    BusRegistrationScope mBus;
    bool mWasRunning = false;
    KeepGlobal<CountPtr<TextList>> mKeepEnglish{gEnglishText};
    KeepGlobal<CountPtr<TextList>> mKeepCurrent{gCurrentText};
    KeepGlobal<CountPtr<FeatureList>> mKeepFeatures{gFeatureList};
    KeepGlobal<CountPtr<Feature>> mKeepLast{gLastFeature};
    KeepGlobal<uint32_t> mKeepUsb{gUsbDriveInstalled};
};

TEST_F(MetadataWindow, anotherImageFeatureEmptiesEveryRowThenFillsThem)
{
    const CountPtr<Feature> gear =
        imageFeature({{9, "gear.vqf"}, {10, "Gear"}, {12, "steel"}, {13, "Ann"}, {14, "C1"}});
    const CountPtr<Feature> shaft = imageFeature({{10, "Shaft"}});
    VAMetadataWindow window(ScrRect(0, 0, 663, 413));
    EXPECT_EQ(gVAMetadataWindow, &window);
    // The rows at their tops, the title one line high.
    const int tops[] = {10, 50, 210, 250, 290, 330};
    for (int32_t row = 0; row < VAMetadataWindow::kRowCount; ++row) {
        const ScrRect r = *window.item(static_cast<Row>(row))->getRect();
        EXPECT_EQ(r.getTop(), tops[row]) << row;
        EXPECT_EQ(r.getLeft(), 10) << row;
        // Bottom is inclusive, hence the + 1. With gaps of 10 the heights give the tops above: 50
        // + 150 + 10 = 210, then 210 + 30 + 10 = 250.
        EXPECT_EQ(r.getBottom() - r.getTop() + 1, row == Row::kKeywords ? 150 : 30) << row;
    }
    window.load();
    EXPECT_EQ(rows(window), std::vector<std::string>(6, ""));

    gLastFeature = gear;
    window.load();
    std::vector<std::string> shown = rows(window);
    EXPECT_EQ(shown[Row::kTitle], "Gear");
    EXPECT_EQ(shown[Row::kKeywords], "steel");
    EXPECT_EQ(shown[Row::kAuthor], "Ann");
    EXPECT_EQ(shown[Row::kFileName], "gear.vqf");
    EXPECT_EQ(shown[Row::kCopyright], "C1");
    EXPECT_NE(shown[Row::kDateTime].find("08:05:09"), std::string::npos) << shown[Row::kDateTime];

    gLastFeature = shaft;
    window.load();
    shown = rows(window);
    EXPECT_EQ(shown[Row::kTitle], "Shaft");
    for (Row row : {Row::kKeywords, Row::kAuthor, Row::kFileName, Row::kCopyright})
        EXPECT_EQ(shown[row], "") << row;
    // The date comes from the archiving time, not from a text, so this row is filled even for an
    // image with only a title.
    EXPECT_NE(shown[Row::kDateTime], "");
}

TEST_F(MetadataWindow, anEditedTitleReplacesTheImagesTitleAndAClearedOneRemovesIt)
{
    const CountPtr<Feature> gear = imageFeature({{10, "Gear"}});
    VAMetadataWindow window(ScrRect(0, 0, 663, 413));
    gLastFeature = gear;
    window.load();
    gTyped = "Gear wheel";
    touchRow(window, Row::kTitle);
    EXPECT_EQ(imageText(gear, 10), "Gear wheel");
    gTyped = "";
    touchRow(window, Row::kTitle);
    EXPECT_EQ(imageText(gear, 10), "(none)");
    // The same feature again keeps what was typed.
    gTyped = "kept";
    touchRow(window, Row::kAuthor);
    window.load();
    EXPECT_EQ(narrow(window.item(Row::kAuthor)->getText()), "kept");
    EXPECT_EQ(imageText(gear, 13), "kept");

    // The date row opens no keyboard and stores nothing.
    gKeyboards = 0;
    // The count was set back to 0 because the three touches above had already raised it.
    touchRow(window, Row::kDateTime);
    EXPECT_EQ(gKeyboards, 0);
}

TEST_F(MetadataWindow, theFileNameIsLabelledByTheDriveShown)
{
    for (const bool usb : {false, true}) {
        SCOPED_TRACE(usb);
        gUsbDriveInstalled = 1;
        if (usb)
            gVideoArchive.selectUsbDrive();
        else
            gVideoArchive.selectInternalDrive();
        // Built after the drive is selected and anew in each pass, so the label is tested for a
        // window that starts on that drive.
        VAMetadataWindow window(ScrRect(0, 0, 663, 413));
        EXPECT_EQ(narrow(window.item(Row::kFileName)->getLabel()), usb ? "File a:\\images\\" : "File c:\\images\\");
    }
    // The loop ends on the USB drive, and no Keep member of this fixture covers the selection.
    gVideoArchive.selectInternalDrive();
}

}  // namespace metadataWindowTest
