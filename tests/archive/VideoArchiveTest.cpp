// The archive controller: its settings, modes, drive choice, colours and the frozen frame.
#include "ArchiveFixture.h"

#include "module/CommandBus.h"
#include "ui/DesktopWindow.h"
#include "ui/PaintScheduler.h"

namespace {

// A text box of type 3 whose properties start at 9, with its own properties change.
struct Markup : VAMarkupObject {
    // The base constructor receives this array, and it is static because an ordinary member would
    // not be initialised yet when the base is constructed.
    static constexpr int32_t kNines[7] = {9, 9, 9, 9, 9, 9, 9};
    Markup() : VAMarkupObject(kNines, ScrRect(0, 0, 99, 99), true) {}
    int32_t boxType = 3;
    // Points at the object's own values rather than a copy, so a test sees a later change through
    // it.
    int32_t* props = mProperties;
    // All seven values are taken as given, with no range check, so a test reads back exactly what
    // the controller passed on.
    void setProperties(const int32_t values[7]) override { std::copy(values, values + 7, mProperties); }
    int32_t getType() override { return boxType; }
    void setType(int32_t type) override { boxType = type; }
};

// Kept at namespace scope because the event handler is a plain function with no object to count
// in; the test zeroes it before it registers the handler.
int gTabEvents = 0;
int32_t countTabEvent(ParamList&, ParamList&)
{
    ++gTabEvents;
    return 0;
}

// Returns a vector so that one comparison covers all seven values. The controller chooses the
// source: the selected markup in mode 2, the defaults in mode 3.
std::vector<int32_t> props()
{
    int32_t values[7];
    gVideoArchive.getProperties(values);
    return std::vector<int32_t>(values, values + 7);
}

}  // namespace

using VideoArchiveTest = ArchiveTest;

TEST_F(VideoArchiveTest, aFreshUnitLoadsTheDefaultsAndKeepsWhatIsSet)
{
    LogCapture log;
    gVideoArchive.load();
    EXPECT_TRUE(log.contains("Unable to load Video Archive Properties from Sram"));
    EXPECT_EQ(props(), (std::vector<int32_t>{0, 0, 1, 1, 2, 0, 0}));
    EXPECT_EQ(gVideoArchive.getTextBoxType(), 1);
    EXPECT_EQ(gVideoArchive.getTextBoxWidth(), 166);
    EXPECT_EQ(gVideoArchive.getJpegQuality(), 75);

    // Each of the seven differs from its default, as do the 2, 200 and 90 set below, so a value
    // that was not kept cannot pass by matching the default.
    const int32_t mine[7] = {2, 1, 3, 0, 4, 5, 6};
    gVideoArchive.setProperties(mine);
    gVideoArchive.setTextBoxType(2);
    gVideoArchive.setTextBoxWidth(200);
    gVideoArchive.setJpegQuality(90);
    // A new controller forgets what was set in memory; what the next load gives must have been
    // stored by the setters themselves.
    gVideoArchive = VideoArchive();
    gVideoArchive.load();
    EXPECT_EQ(props(), (std::vector<int32_t>{2, 1, 3, 0, 4, 5, 6}));
    EXPECT_EQ(gVideoArchive.getTextBoxType(), 2);
    EXPECT_EQ(gVideoArchive.getTextBoxWidth(), 200);
    EXPECT_EQ(gVideoArchive.getJpegQuality(), 90);
}

TEST_F(VideoArchiveTest, aModeChangeRepaintsThePanesAndTellsTheTabsOnlyWhenItChanges)
{
    BusRegistrationScope bus;
    KeepGlobal<CountPtr<DesktopWindow>> keepDesktop(gDesktop);
    KeepGlobal<PaintScheduler> keepPaint(gPaintScheduler);
    gDesktop = new DesktopWindow;
    // setMode is given only the mode, so both panes must hang under gDesktop for it to reach them.
    CountPtr<Control> centre(new Window(ScrRect(136, 95, 799, 508, 0), 1005));
    CountPtr<Control> bottom(new Window(ScrRect(0, 509, 799, 599, 0), 1006));
    gDesktop->addChild(centre);
    gDesktop->addChild(bottom);
    gTabEvents = 0;
    EVT_Register("Main Active Tab Changed Event", 128, true, countTabEvent);

    struct Step {
        int32_t mode;
        int events;
    };
    // The event counts are running totals: the first change to 2 gives 1, repeating 2 leaves 1,
    // the change to 0 gives 2 and repeating 0 leaves 2. The panes are repainted at all four steps,
    // even where no event is sent.
    for (const Step s : {Step{2, 1}, Step{2, 1}, Step{0, 2}, Step{0, 2}}) {
        // Cleared at each step, or the mark left by the step before would satisfy the check.
        centre->setDirty(false);
        bottom->setDirty(false);
        gVideoArchive.setMode(s.mode);
        EXPECT_TRUE(centre->isDirty()) << s.mode;
        EXPECT_TRUE(bottom->isDirty()) << s.mode;
        EXPECT_EQ(gTabEvents, s.events) << s.mode;
    }
    gDesktop = CountPtr<DesktopWindow>();
}

TEST_F(VideoArchiveTest, theSelectedMarkupAnswersInEditModeAndModesZeroAndOneDropIt)
{
    // The plain pointer stays usable for reading props because the counted pointer on the next
    // line holds the object until the test ends.
    Markup* object = new Markup;
    const CountPtr<VAMarkupObject> markup(object);
    for (const int32_t mode : {0, 1, 2, 3}) {
        gVideoArchive.setMode(mode);
        gVideoArchive.setCurrentMarkup(markup);
        // Setting the same mode again still applies the rule: in 0 and 1 no markup remains, while
        // in 2 and 3 the selection survives.
        gVideoArchive.setMode(mode);
        EXPECT_EQ(gVideoArchive.getCurrentMarkup().isValid(), mode >= 2) << mode;
    }
    // The loop ended in mode 3 with the markup selected, and going to mode 2 keeps it, so the
    // answers below come from the object.
    gVideoArchive.setMode(2);
    EXPECT_EQ(props()[1], 9);  // the object's own (its line width is held to 0-2)
    EXPECT_EQ(gVideoArchive.getTextBoxType(), 3);
    const int32_t values[7] = {1, 1, 1, 1, 1, 1, 1};
    gVideoArchive.setMode(3);
    // In mode 3 writing and reading part ways: the values go into the selected markup, while
    // getProperties still reports the defaults.
    gVideoArchive.setProperties(values);
    EXPECT_EQ(object->props[0], 1);
    EXPECT_EQ(props()[0], 0);  // mode 3 reports the defaults
    // Mode 0 drops the selection, so the controller does not keep this object after the test.
    gVideoArchive.setMode(0);
}

TEST_F(VideoArchiveTest, colourIndexesGiveTheirScreenColours)
{
    struct Case {
        int32_t variant;
        int32_t index;
        uint16_t colour;
    };
    // The indexes 9 and -1 lie outside the table and give the same colour as index 0. Index 1
    // depends on the variant: 0 gives 0xFFFF, while 1 and 5 both give 0xD39C.
    const Case cases[] = {{0, 0, 0x0000}, {0, 9, 0x0000}, {0, -1, 0x0000}, {0, 1, 0xFFFF}, {1, 1, 0xD39C},
                          {5, 1, 0xD39C}, {0, 2, 0xFFFF}, {1, 3, 0x00F8},  {0, 4, 0xE007}, {0, 5, 0x1F00},
                          {0, 6, 0x1FF8}, {0, 7, 0xE0FF}, {0, 8, 0xFF07}};
    for (const Case& c : cases)
        EXPECT_EQ(VideoArchive::getColor(c.variant, c.index), c.colour) << c.variant << " " << c.index;
    // Halves round away from zero on both sides; adding 0.5 and cutting off would turn -2.5 into
    // -2.
    EXPECT_EQ(roundToInt(2.5), 3);
    EXPECT_EQ(roundToInt(-2.5), -3);
    EXPECT_EQ(roundToInt(-2.4), -2);
}

TEST_F(VideoArchiveTest, theUsbDriveIsReadOnceWhenChosenTwice)
{
    writeImageFile("8.vqf", 8);
    gVideoArchive.selectUsbDrive();
    EXPECT_EQ(gVideoArchiveImageList.count(), 1);
    // Arrives after the drive was read, so a second reading would raise the count to 2.
    writeImageFile("9.vqf", 9);
    gVideoArchive.selectUsbDrive();
    EXPECT_EQ(gVideoArchiveImageStore.usbImages().count(), 1u);
    gVideoArchive.selectInternalDrive();
    EXPECT_FALSE(gVideoArchive.isUsbDrive());
    EXPECT_EQ(gVideoArchiveImageList.count(), 0);
    gVideoArchiveImageStore.readDirectory(false);
}

// The properties dialog holds the shown frame while it runs and lets go when it returns, so that
// the next key after it does not release a frame frozen by archiving.
TEST_F(VideoArchiveTest, thePropertiesDialogLetsTheFrameGoWhenItReturns)
{
    gVideoArchive.freezeFrame();
    // In this state a key would release the frame, so the refused key below shows that the dialog
    // ended the hold.
    gVideoArchive.holdArchivedFrame();
    gVideoArchive.showProperties();
    EXPECT_FALSE(gVideoArchive.handleKey(16));
    EXPECT_TRUE(gVideoArchive.isShowingStoredImage());
    // The frame is still frozen here, since only the hold ended, and has to be released by hand.
    gVideoArchive.releaseFrame();
}

TEST_F(VideoArchiveTest, aKeyReleasesOnlyAFrameFrozenByArchiving)
{
    gVideoArchive.freezeFrame();
    EXPECT_TRUE(gVideoArchive.isShowingStoredImage());
    // A frame frozen without the hold does not take the key, which stays free for other use.
    EXPECT_FALSE(gVideoArchive.handleKey(16));
    EXPECT_TRUE(gVideoArchive.isShowingStoredImage());
    gVideoArchive.holdArchivedFrame();
    EXPECT_TRUE(gVideoArchive.handleKey(16));
    EXPECT_FALSE(gVideoArchive.isShowingStoredImage());
    // The release ended the hold as well, so a second key is not taken.
    EXPECT_FALSE(gVideoArchive.handleKey(16));
}
