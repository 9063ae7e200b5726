#include "ScreenFixture.h"
#include "archive/VideoArchive.h"
#include "partprograms/ProgramControl.h"
#include "support/fakes/ArchiveFake.h"
#include "support/fakes/KeybdAnswerScope.h"
#include "support/fakes/MotionFake.h"
#include "support/fakes/ProgramFiles.h"
#include "support/fakes/RecordingMeasurementListener.h"

#include "features/core/ArcFeature.h"
#include "features/core/CircleFeature.h"
#include "features/core/FeatureFactory.h"
#include "features/core/FeatureList.h"
#include "features/core/LevelFeature.h"
#include "features/core/LineFeature.h"
#include "features/core/PlaneFeature.h"
#include "features/core/PointFeature.h"
#include "features/core/RectangleFeature.h"
#include "features/core/SkewFeature.h"
#include "features/core/SlotFeature.h"
#include "features/core/VideoImageFeature.h"
#include "geometry/core/Datum.h"
#include "geometry/core/MathPoint.h"
#include "geometry/core/MathVideoImage.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScreenColor.h"
#include "misc/DisplaySettings.h"
#include "module/CommandBus.h"
#include "platform/host/PngDump.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStore.h"
#include "screens/core/ArchiveTabButtons.h"
#include "screens/core/MainBottomSideWindow.h"
#include "screens/core/MainState.h"
#include "screens/core/MainTabsWindow.h"
#include "screens/core/MainWindow.h"
#include "screens/core/ToolBarIcons.h"
#include "screens/shell/ToolBarCommands.h"
#include "support/ScopedUnitState.h"
#include "support/TestSupport.h"
#include "text/EnglishText.h"
#include "text/LanguageTables.h"
#include "text/TextList.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// The measurements the presses began: the type codes of those begun by type, and 5 (skew line)
// or 6 (level plane) for those begun on their own road.
struct MeasureRecorder {
    std::vector<int32_t> begun;
    std::vector<int32_t> skewOrLevel;
};

class ToolBar : public ScreenTest {
    // Recorded programs are saved as files, which hold the part.
    ProgramFilesScope mProgramFiles;
    // The name a recording asks for.
    KeybdNameScope mTypist{"BarProgram"};

protected:
    void SetUp() override
    {
        UiTest::SetUp();
        mListener.beginsOnScreens = false;
        takeFontsAndTexts();
        if (HasFatalFailure())
            return;
        const char* const types[][2] = {
            {"TypePoint", "Point"},   {"TypeLine", "Line"},
            {"TypeCircle", "Circle"}, {"TypeArc", "Arc"},
            {"TypeSlot", "Slot"},     {"TypeRectangle", "Rect."},
            {"TypeSkew", "Skew"},     {"TypeLevel", "Level"},
            {"TypePlane", "Plane"},   {"NewPartViaLevelOK", "Level will delete all features."},
        };
        for (const auto& t : types)
            gCurrentText->insert(t[0], String(t[1]));
        CMD_Register("Get TB Bitmap", getTbBitmapCommand);
        CMD_Register("Do TB Action", doTbActionCommand);
        CMD_Register("Get TB State", getTbStateCommand);
        CMD_Register("Get TB State2", getTbState2Command);
        CMD_Register("Get Prog TB State", getProgTbStateCommand);
        CMD_Register("Get Prog TB State2", getProgTbState2Command);
        CMD_Register("Get Archive TB State", getArchiveTbStateCommand);
        CMD_Register("Get Archive TB State2", getArchiveTbState2Command);
        mConfig = gSystemConfig;
        gDisplaySettings = new DisplaySettings();
        gDatum = new Datum;
        gFeatureList = new FeatureList;
        gCurrentMainTab = 0;
        testUnit().setMeasuring(false);
        gMeasureTab3D = 0;
        testUnit().setViewMode(1);
        gMainWindow = new MainWindow;
        gDesktop->addChild(gMainWindow);
    }

    void TearDown() override
    {
        gProgramControl.stopIfRunning();
        gProgramStore.resetStore();
        gProgramControl.resetRun();
        testUnit().setMeasuring(false);
        gMeasuredFeature = nullptr;
        gMeasureTab3D = 0;
        gMeasurement.stopRepeating();
        gMainWindow = nullptr;
        gCurrentMainTab = 0;
        gMeasurement.setLastType(15);
        UiTest::TearDown();
        gFeatureList = nullptr;
        gDatum = nullptr;
        gDisplaySettings = nullptr;
        gSystemConfig = mConfig;
        giveBackFontsAndTexts();
    }

    static ScrBitmap* face(int16_t id, std::string* draw = nullptr)
    {
        ParamList input;
        input.setShort(0, static_cast<uint16_t>(id));
        ParamList output;
        CMD_Execute("Get TB Bitmap", input, output);
        void* bitmap = nullptr;
        Param cell;
        if (output.getParam(0, cell) && cell.tag() == Param::kPointer)
            output.getPointer(0, bitmap);
        if (draw != nullptr) {
            void* name = nullptr;
            output.getPointer(1, name);
            *draw = static_cast<const char*>(name);
        }
        return static_cast<ScrBitmap*>(bitmap);
    }

    // The button pressed; what it began is recorded. The feature measured before is held for the
    // press: once freed, its address may be the next feature's, which would then look unchanged.
    void press(int16_t id)
    {
        const CountPtr<Feature> held = gMeasuredFeature;
        const Feature* before = held.isValid() ? &*held : nullptr;
        gMeasurement.setLastType(-1);
        ParamList input;
        input.setShort(0, static_cast<uint16_t>(id));
        ParamList output;
        CMD_Execute("Do TB Action", input, output);
        if (gMeasurement.lastType() != -1)
            mMeasure.begun.push_back(gMeasurement.lastType());
        else if (gMeasuredFeature.isValid() && &*gMeasuredFeature != before)
            mMeasure.skewOrLevel.push_back(gMeasuredFeature->getTypeCode() == 12 ? 5 : 6);
    }

    static int32_t state(const char* query)
    {
        ParamList input;
        ParamList output;
        CMD_Execute(query, input, output);
        int32_t value = -1;
        output.getLong(0, value);
        return value;
    }

    void measure(Feature* feature)
    {
        testUnit().setMeasuring(true);
        gMeasuredFeature = feature;
    }

    static void setAutoFocus(bool on)
    {
        gSystemConfig.setVideoPresent(on);
        gSystemConfig.setVedEnabled(on);
        gSystemConfig.setZAxisEnabled(on);
    }

    static bool titleDirty()
    {
        CountPtr<Control> title;
        return gDesktop->findChildById(WID_MAIN_TITLE, title) && title->isDirty();
    }

    static void clearTitle()
    {
        CountPtr<Control> title;
        if (gDesktop->findChildById(WID_MAIN_TITLE, title))
            title->setDirty(false);
    }

    SystemConfig mConfig;
    // The current tab made one of the kind, whatever the strip holds.
    static void onTab(int16_t kind)
    {
        gMainTabKinds[4] = kind;
        gCurrentMainTab = 4;
    }

    MeasureRecorder mMeasure;
    ArchiveFake mArchive;
    // What the measurement tells the screens, recorded on the way: a measurement begun by a
    // button stays the recorder's, so that the next button takes its own; the create window's
    // quit goes on to the screens.
    RecordingMeasurementListener mListener;
};

// An image feature shown over the live video (the list shown, the image its last feature), with a
// point beside it for the archive's feature data; the list, the marks and the archive's mode
// as it found them come back.
struct ShownImageFeature {
    ShownImageFeature()
    {
        gFeatureList = new FeatureList;
        CountPtr<Feature> point(new PointFeature);
        point->setMathFeat(CountPtr<MathFeat>(new MathPoint));
        gFeatureList->add(point);
        CountPtr<Feature> image(new VideoImageFeature);
        static_cast<MathVideoImage&>(*image->getMathFeat()).setPixelSize(0.01, 0.01);
        gFeatureList->add(image);
        gFeatureList->setDisp(true);
        gLastFeature = image;
    }
    ~ShownImageFeature()
    {
        gVideoArchive.setDataFeature(CountPtr<Feature>());
        if (gVideoArchive.getMode() != 0)
            gVideoArchive.setMode(0);
    }
    ShownImageFeature(const ShownImageFeature&) = delete;
    ShownImageFeature& operator=(const ShownImageFeature&) = delete;

    KeepGlobal<CountPtr<FeatureList>> keepList{gFeatureList};
    KeepGlobal<CountPtr<Feature>> keepLast{gLastFeature};
    KeepGlobal<Array<long>> keepMarked{gMarkedFeatureIds};
};

// The bar on the desktop, painted; the pixels of a place's face and of each separator line.
TEST_F(ToolBar, placesShowTheirFacesAndSeparatorsHideByTheirQueries)
{
    CountPtr<Control> bar(new MainBottomSideWindow);
    gDesktop->addChild(bar);
    fillScreen(0x1234);
    ScrContext context;
    bar->paint(context, 0, 0, 0);

    // The measure tab's two-dimensional set: each place's icon centred on its button.
    const int lefts[] = {8, 84, 163, 245, 315, 404, 480, 573};
    for (int16_t place = 0; place < 8; ++place) {
        SCOPED_TRACE(place);
        ScrBitmap* bitmap = face(place);
        ASSERT_NE(bitmap, nullptr);
        // The same face drawn by hand at the place's centre gives the same pixels.
        const int left = 136 + lefts[place], top = 509 + 20;
        std::vector<uint16_t> shown;
        for (int y = top; y < top + 51; ++y)
            for (int x = left; x < left + 76; ++x)
                shown.push_back(pixel(x, y));
        ScrContext own;
        own.fillRect(left, left + 75, top, top + 50, 0xFFFF);
        // Drawn from its top-left corner in the middle of the 76 x 51 button.
        const int width = static_cast<int>(bitmap->width), height = static_cast<int>(bitmap->height);
        drawBitmap(own, bitmap, static_cast<uint32_t>(left + (76 - width) / 2),
                   static_cast<uint32_t>(top + (51 - height) / 2), false, true, 0xFFFF, false);
        int differ = 0, ink = 0;
        for (int y = top, i = 0; y < top + 51; ++y)
            for (int x = left; x < left + 76; ++x, ++i) {
                differ += pixel(x, y) != shown[i];
                ink += shown[i] != 0xFFFF;
            }
        EXPECT_EQ(differ, 0);
        EXPECT_GT(ink, 20);
        // The white face fills the button's corners, 76 x 51.
        EXPECT_EQ(pixel(136 + lefts[place] + 1, 509 + 21), 0xFFFF);
        EXPECT_EQ(pixel(136 + lefts[place] + 74, 509 + 69), 0xFFFF);
    }

    auto lineShown = [](int left) {
        for (int y = 509 + 14; y <= 509 + 78; ++y)
            for (int x = 136 + left; x <= 136 + left + 2; ++x)
                if (pixel(x, y) != MainBottomSideWindow::kSeparatorColour)
                    return false;
        return true;
    };
    // Measure tab, nothing measured: the feature groups' lines only.
    EXPECT_FALSE(lineShown(160));
    EXPECT_FALSE(lineShown(242));
    EXPECT_FALSE(lineShown(392));
    EXPECT_TRUE(lineShown(397));
    EXPECT_TRUE(lineShown(566));
    EXPECT_NE(pixel(136 + 163, 509 + 14), MainBottomSideWindow::kSeparatorColour);

    // The archive view: the second line at x 160 shows while the first stays hidden.
    testUnit().setViewMode(6);
    EXPECT_EQ(state("Get Archive TB State"), 1);
    EXPECT_EQ(state("Get Archive TB State2"), 0);
    fillScreen(0x1234);
    bar->paint(context, 0, 0, 0);
    EXPECT_TRUE(lineShown(160));
    EXPECT_FALSE(lineShown(392));
}

TEST_F(ToolBar, measureTabStartsTheFeatureOfEachButton)
{
    for (int16_t id = 0; id < 8; ++id)
        press(id);
    EXPECT_EQ(mMeasure.begun, (std::vector<int32_t>{7, 5, 1, 8, 15, 0, 4}));
    EXPECT_EQ(mMeasure.skewOrLevel, (std::vector<int32_t>{5}));
    EXPECT_EQ(state("Get TB State"), 0);
    EXPECT_EQ(state("Get TB State2"), 0);

    // The three-dimensional class: no skew, and the second separator hides; its own set.
    gSystemConfig.setFull3D(true);
    mMeasure.begun.clear();
    mMeasure.skewOrLevel.clear();
    EXPECT_EQ(face(7), nullptr);
    press(7);
    EXPECT_TRUE(mMeasure.skewOrLevel.empty());
    EXPECT_EQ(state("Get TB State2"), 1);
    gMeasureTab3D = 1;
    EXPECT_EQ(face(0), &gTbSphereBitmap);
    for (int16_t id = 0; id < 8; ++id)
        press(id);
    EXPECT_EQ(mMeasure.begun, (std::vector<int32_t>{9, 6, 3, 2, 15, 0, 4}));
    EXPECT_TRUE(mMeasure.skewOrLevel.empty());
}

TEST_F(ToolBar, whileMeasuringButtonsChangeHowTheFeatureIsTaken)
{
    struct Case {
        const char* name;
        std::function<Feature*()> make;
        std::vector<int32_t> after2;  // measurements begun by button 2
        std::vector<int32_t> after4;  // by button 4
        bool offsetWindow;            // button 4 opens the feature's offset window instead
        bool create;
        bool repeat;
    };
    // A line's offset window belongs to the three-dimensional class only.
    const Case cases[] = {
        {"arc", [] { return new ArcFeature; }, {1}, {}, false, true, true},
        {"circle", [] { return new CircleFeature; }, {}, {10}, false, true, true},
        {"slot", [] { return new SlotFeature; }, {}, {11}, false, true, true},
        {"rectangle", [] { return new RectangleFeature; }, {8}, {}, false, true, true},
        {"line", [] { return new LineFeature; }, {5}, {}, false, true, true},
        {"plane", [] { return new PlaneFeature; }, {6}, {}, true, true, true},
        {"skew", [] { return new SkewFeature; }, {}, {}, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mMeasure = MeasureRecorder();
        gMeasurement.stopRepeating();
        measure(c.make());
        press(2);
        EXPECT_EQ(mMeasure.begun, c.after2);
        mMeasure.begun.clear();
        measure(c.make());
        if (c.offsetWindow) {
            mHost.pause(100);
            mHost.keyDown(0x51);
        }
        press(4);
        EXPECT_EQ(mMeasure.begun, c.after4);
        EXPECT_TRUE(mHost.scriptDone()) << "an offset window opened took the quit";
        // The create window of the feature opens and is quit at once.
        measure(c.make());
        const int shown = mListener.createWindowQuits;
        mHost.pause(100);
        mHost.keyDown(0x51);
        press(0);
        EXPECT_EQ(mListener.createWindowQuits - shown, c.create ? 1 : 0);
        measure(c.make());
        press(7);
        EXPECT_EQ(gMeasurement.repeat(), c.repeat);
        EXPECT_EQ(face(7) != nullptr, c.repeat);
        EXPECT_EQ(state("Get TB State"), 1);
    }
    // Circle and arc faces: a plain circle at 2, an arc at 4.
    measure(new CircleFeature);
    EXPECT_EQ(face(2), &gTbCircleBitmap);
    EXPECT_EQ(face(4), &gTbArcBitmap);
    EXPECT_EQ(face(7), &gTbMultiCircleBitmap);
    // Measuring without a measured feature: the idle faces, and a press does nothing.
    gMeasuredFeature = nullptr;
    mMeasure = MeasureRecorder();
    EXPECT_EQ(face(0), &gTbPointBitmap);
    press(0);
    EXPECT_TRUE(mMeasure.begun.empty());
}

// Every registered type shows the face its registration names, whatever the language calls it:
// German names a plane and a level both "Ebene", and a table without the type texts names none.
// The English table is not the fallback here, so a missing text stays missing.
TEST_F(ToolBar, measuringFacesFollowTheRegistrationInEveryLanguage)
{
    setAutoFocus(true);
    using F = MeasuringFace;
    struct Row {
        F face;
        std::vector<ScrBitmap*> places;  // ids 0-7
    };
    ScrBitmap* const create = &gTbCreateBitmap;
    const Row rows[] = {
        {F::kNone, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
        {F::kPoint,
         {create, nullptr, &gTbPointBitmap, nullptr, &gTbFocusNarrowBitmap, nullptr, nullptr, &gTbMultiPointBitmap}},
        {F::kLine, {create, nullptr, &gTbLineBitmap, nullptr, nullptr, nullptr, nullptr, &gTbMultiLineBitmap}},
        {F::kCircle,
         {create, nullptr, &gTbCircleBitmap, nullptr, &gTbArcBitmap, nullptr, nullptr, &gTbMultiCircleBitmap}},
        {F::kArc, {create, nullptr, &gTbCircleBitmap, nullptr, &gTbArcBitmap, nullptr, nullptr, &gTbMultiArcBitmap}},
        {F::kSlot,
         {create, nullptr, &gTbSlotBitmap, nullptr, &gTbRectangleBitmap, nullptr, nullptr, &gTbMultiSlotBitmap}},
        {F::kRectangle,
         {create, nullptr, &gTbSlotBitmap, nullptr, &gTbRectangleBitmap, nullptr, nullptr, &gTbMultiRectangleBitmap}},
        {F::kMagic, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &gTbMultiMagicBitmap}},
        {F::kAngle, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &gTbMultiAngleBitmap}},
        {F::kDistance, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &gTbMultiDistanceBitmap}},
        {F::kSkew, {create, &gTbSkewBitmap, &gTbLevelBitmap, &gTbLevelFocusBitmap, nullptr, nullptr, nullptr, nullptr}},
        {F::kLevel,
         {nullptr, &gTbSkewBitmap, &gTbLevelBitmap, &gTbLevelFocusBitmap, nullptr, nullptr, nullptr, nullptr}},
        {F::kPlane,
         {create, nullptr, &gTbPlaneBitmap, nullptr, &gTbOffsetPlaneBitmap, nullptr, nullptr, &gTbMultiPlaneBitmap}},
        {F::kSphere, {create, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &gTbMultiSphereBitmap}},
        {F::kCone, {create, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &gTbMultiConeBitmap}},
        {F::kCylinder, {create, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &gTbMultiCylinderBitmap}},
    };
    auto placesOf = [&](F f) {
        for (const Row& r : rows)
            if (r.face == f)
                return r.places;
        ADD_FAILURE() << "no row for face " << static_cast<int>(f);
        return std::vector<ScrBitmap*>(8, nullptr);
    };
    auto shown = [] {
        std::vector<ScrBitmap*> places;
        for (int16_t id = 0; id < 8; ++id)
            places.push_back(face(id));
        return places;
    };
    // The built-in tables, each loaded into a list of its own and given back after.
    auto table = [](CountPtr<TextList>& holder, void (*load)()) {
        const CountPtr<TextList> kept = holder;
        holder = new TextList();
        load();
        CountPtr<TextList> loaded = holder;
        holder = kept;
        return loaded;
    };
    CountPtr<TextList> none = new TextList();
    none->init();
    const struct {
        const char* name;
        CountPtr<TextList> texts;
    } languages[] = {
        {"English", table(gEnglishText, loadEnglishText)},
        {"German", table(gGermanText, loadGermanText)},
        {"no type texts", none},
    };
    struct KeptEnglish {
        CountPtr<TextList> kept = gEnglishText;
        ~KeptEnglish() { gEnglishText = kept; }
    } keptEnglish;
    gEnglishText = nullptr;
    ASSERT_EQ(languages[1].texts->getText("TypePlane"), languages[1].texts->getText("TypeLevel"))
        << "the German table no longer names both alike";
    for (const auto& language : languages) {
        SCOPED_TRACE(language.name);
        gCurrentText = language.texts;
        for (const FeatureTypeRegistration* r : featureTypeRegistrations()) {
            SCOPED_TRACE(r->nameKey);
            CountPtr<Feature> made;
            ASSERT_TRUE(createFeatureByType(static_cast<uint32_t>(r->code), made));
            testUnit().setMeasuring(true);
            gMeasuredFeature = made;
            EXPECT_EQ(shown(), placesOf(r->face));
        }
        measure(new LevelFeature);
        EXPECT_EQ(shown(), placesOf(F::kLevel));
    }
    // A type registered without a face shows no button, rather than another type's.
    const FeatureTypeRegistration* image = featureTypeRegistration(featureType::kImage);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->face, F::kNone);
}

TEST_F(ToolBar, pointHeightFollowsAutoFocusAndRepaintsTheTitle)
{
    measure(new PointFeature);
    EXPECT_EQ(face(2), nullptr);
    EXPECT_EQ(face(4), nullptr);
    press(4);
    EXPECT_FALSE(gMeasuredFeature->flags().isHeightFeature());

    setAutoFocus(true);
    EXPECT_EQ(face(4), &gTbFocusNarrowBitmap);
    clearTitle();
    press(4);
    EXPECT_TRUE(gMeasuredFeature->flags().isHeightFeature());
    EXPECT_TRUE(titleDirty());
    clearTitle();
    press(2);
    EXPECT_FALSE(gMeasuredFeature->flags().isHeightFeature());
    EXPECT_TRUE(titleDirty());
}

TEST_F(ToolBar, levelAfterSkewAsksBeforeANewPart)
{
    setAutoFocus(true);
    gFeatureList->add(CountPtr<Feature>(new PointFeature));
    ASSERT_EQ(gFeatureList->getCount(), 1);

    // No to the question: button 3 still begins a level without focus height, button 2 nothing.
    measure(new SkewFeature);
    mHost.pause(100);
    mHost.keyDown(0x1B);
    press(3);
    EXPECT_EQ(mMeasure.skewOrLevel, (std::vector<int32_t>{6}));
    EXPECT_FALSE(gMeasuredFeature->flags().isHeightFeature());
    EXPECT_EQ(gFeatureList->getCount(), 1);

    measure(new SkewFeature);
    mHost.pause(100);
    mHost.keyDown(0x1B);
    press(2);
    EXPECT_EQ(mMeasure.skewOrLevel, (std::vector<int32_t>{6}));
    EXPECT_EQ(gFeatureList->getCount(), 1);

    // Yes: the part starts again and the level takes its height from the focus.
    measure(new SkewFeature);
    mHost.pause(100);
    mHost.keyDown(0x0D);
    press(3);
    EXPECT_EQ(mMeasure.skewOrLevel, (std::vector<int32_t>{6, 6}));
    EXPECT_TRUE(gMeasuredFeature->flags().isHeightFeature());
    EXPECT_EQ(gFeatureList->getCount(), 0);
    EXPECT_FALSE(gMeasuring);
    EXPECT_FALSE(gLastFeature.isValid());
    EXPECT_EQ(gCurrentRefFrame, 1);

    // An empty list asks nothing.
    EXPECT_TRUE(startNewPartViaLevel());
}

TEST_F(ToolBar, programTabFollowsTheProgramManager)
{
    onTab(kTabProgram);
    std::string draw;
    // Idle without programs: record, and the store button drawn by the program list.
    EXPECT_EQ(face(0), &gTbRecordBitmap);
    EXPECT_EQ(face(6, &draw), nullptr);
    EXPECT_EQ(draw, "Prog Draw Tab Button");
    EXPECT_EQ(face(1, &draw), nullptr);
    EXPECT_EQ(draw, "");
    EXPECT_EQ(state("Get Prog TB State"), 1);
    EXPECT_EQ(state("Get Prog TB State2"), 0);
    press(6);
    EXPECT_TRUE(gProgramStore.isUsbStore()) << "the host's folder stands in for the drive";
    press(6);
    EXPECT_FALSE(gProgramStore.isUsbStore());

    press(0);
    ASSERT_TRUE(gProgramManager.isRecording());
    EXPECT_EQ(face(0), &gTbRunBitmap);
    EXPECT_EQ(face(1), &gTbStopBitmap);
    EXPECT_EQ(face(4), nullptr) << "no CNC";
    EXPECT_EQ(state("Get Prog TB State"), 0);
    EXPECT_EQ(state("Get TB State"), 1);
    {
        // The recording's moves are the CNC's, and only on a CNC machine.
        MotionFake motion;
        press(4);
        press(5);
        EXPECT_EQ(motion.asks, std::vector<std::string>{});
        gSystemConfig.setCncBoardPresent(true);
        gSystemConfig.setCncEnabled(true);
        press(5);
        press(4);
        EXPECT_EQ(motion.asks, (std::vector<std::string>{"goto position", "goto here"}));
        gSystemConfig = mConfig;
    }
    press(0);
    ASSERT_TRUE(gProgramManager.isRunning());
    EXPECT_EQ(face(0), &gTbStopBitmap);
    EXPECT_EQ(face(2), nullptr);
    press(0);
    EXPECT_FALSE(gProgramManager.isRunning());
}

// The archive tab's buttons answer its faces and presses: the bar hands each id on as it came.
class RecordingTabButtons final : public ArchiveTabButtons {
public:
    RecordingTabButtons() : mFound(&archiveTabButtons()) { setArchiveTabButtons(this); }
    ~RecordingTabButtons() override { setArchiveTabButtons(mFound); }
    RecordingTabButtons(const RecordingTabButtons&) = delete;
    RecordingTabButtons& operator=(const RecordingTabButtons&) = delete;

    ToolBarFace face(int16_t id) override
    {
        ToolBarFace out;
        if (id == 3)
            out.bitmap = &gTbRenameBitmap;
        if (id == 6)
            out.draw = "VA Draw Tab Button";
        return out;
    }
    void press(int16_t id) override { pressed.push_back(id); }

    std::vector<int16_t> pressed;

private:
    ArchiveTabButtons* mFound;
};

TEST_F(ToolBar, archiveTabShowsItsButtonsAndHidesSeparatorsByViewImageAndMode)
{
    RecordingTabButtons buttons;
    onTab(kTabArchive);
    std::string draw;
    EXPECT_EQ(face(3), &gTbRenameBitmap);
    EXPECT_EQ(face(6, &draw), nullptr);
    EXPECT_EQ(draw, "VA Draw Tab Button");
    EXPECT_EQ(face(8), nullptr) << "no button";
    press(7);
    press(0);
    press(8);
    EXPECT_EQ(buttons.pressed, (std::vector<int16_t>{7, 0}));
    onTab(kTabMeasure);
    EXPECT_NE(face(3), &gTbRenameBitmap);
    press(3);
    EXPECT_EQ(buttons.pressed.size(), 2u) << "another tab's buttons are its own";

    // The first separator: an image feature over live video, out of the feature-data mode.
    onTab(kTabArchive);
    testUnit().setViewMode(0);
    EXPECT_EQ(state("Get Archive TB State"), 1) << "no image feature shown";
    ShownImageFeature shown;
    mArchive.imageShown = true;
    EXPECT_EQ(state("Get Archive TB State"), 0);
    EXPECT_EQ(state("Get Archive TB State2"), 1);
    gVideoArchive.setMode(6);
    ASSERT_EQ(gVideoArchive.getMode(), 6);
    mArchive.mode = 6;
    EXPECT_EQ(state("Get Archive TB State"), 1) << "feature data mode";
    gVideoArchive.setMode(0);
    mArchive.mode = 0;
    testUnit().setViewMode(1);
    EXPECT_EQ(state("Get Archive TB State"), 1);
    // The second: the archive view.
    testUnit().setViewMode(6);
    EXPECT_EQ(state("Get Archive TB State2"), 0);
}

// The first separator at x 160 shows on its own too: an image feature over live video.
TEST_F(ToolBar, firstArchiveSeparatorShowsWithoutTheSecond)
{
    onTab(kTabArchive);
    ShownImageFeature shown;
    mArchive.imageShown = true;
    testUnit().setViewMode(0);
    CountPtr<Control> bar(new MainBottomSideWindow);
    gDesktop->addChild(bar);
    ScrContext context;
    bar->paint(context, 0, 0, 0);
    EXPECT_EQ(state("Get Archive TB State2"), 1);
    for (int y = 509 + 14; y <= 509 + 78; y += 16)
        EXPECT_EQ(pixel(136 + 161, y), MainBottomSideWindow::kSeparatorColour);
    EXPECT_EQ(pixel(136 + 393, 509 + 40), MainBottomSideWindow::kSeparatorColour);
}

TEST_F(ToolBar, lightTabShowsItsIconsAndSaysNotImplemented)
{
    onTab(kTabLight);
    EXPECT_EQ(face(0), &gTbDomeLightBitmap);
    EXPECT_EQ(face(2), &gTbRingLightBitmap);
    EXPECT_EQ(face(3), nullptr);
    EXPECT_EQ(face(5), &gTbRampBitmap);
    EXPECT_EQ(face(7), &gTbNumberBoxBitmap);
    mHost.pause(100);
    mHost.keyDown(0x0D);
    press(0);
    EXPECT_TRUE(mHost.scriptDone()) << "the box took the key";
    onTab(kTabUser);
    EXPECT_EQ(face(0), nullptr);
}

TEST_F(ToolBar, tabsWithoutActionsSayNotImplemented)
{
    onTab(kTabNone);
    EXPECT_EQ(face(0), nullptr);
    mHost.pause(100);
    mHost.keyDown(0x0D);
    LogCapture log;
    press(0);
    EXPECT_TRUE(mMeasure.begun.empty());
    // Out-of-range ids have no face either.
    gCurrentMainTab = 0;
    EXPECT_EQ(face(8), nullptr);
    EXPECT_EQ(face(-1), nullptr);
    press(9);
    EXPECT_TRUE(mMeasure.begun.empty());
}

// A multiple icon's grey copies stand behind its shape: inside the front shape's outline (the
// box its dark strokes span, for the shapes drawn as a box) only the shape itself or the face
// shows, no copy's bar or arrow crossing it.
TEST(ToolBarIcons, aMultipleIconsCopiesStayBehindItsShape)
{
    for (const ScrBitmap* icon : {&gTbMultiDistanceBitmap, &gTbMultiRectangleBitmap}) {
        SCOPED_TRACE(icon == &gTbMultiDistanceBitmap ? "distance" : "rectangle");
        const auto at = [icon](uint32_t x, uint32_t y) { return icon->pixels[y * icon->width + x]; };
        const auto dark = [&](uint32_t x, uint32_t y) {
            const RgbTriple rgb = colorToRgb(at(x, y));
            return at(x, y) != icon->keyColor && rgb.red + rgb.green + rgb.blue < 200;
        };
        uint32_t left = icon->width, right = 0, top = icon->height, bottom = 0;
        for (uint32_t y = 0; y < icon->height; ++y)
            for (uint32_t x = 0; x < icon->width; ++x)
                if (dark(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_LT(left, right);
        int copies = 0, inside = 0;
        for (uint32_t y = 0; y < icon->height; ++y)
            for (uint32_t x = 0; x < icon->width; ++x) {
                const bool grey = at(x, y) != icon->keyColor && !dark(x, y);
                copies += grey;
                inside += grey && x >= left && x <= right && y >= top && y <= bottom;
            }
        EXPECT_GT(copies, 50) << "the copies show beside the shape";
        EXPECT_EQ(inside, 0) << "a copy shows through the shape";
    }
}

// A picture of the bar on each tab that exists, for review.
TEST_F(ToolBar, screenshotOfTheBar)
{
    const char* buildDir = std::getenv("TARVO_BUILD_DIR");
    std::string folder = std::string(buildDir != nullptr ? buildDir : mHome.path().c_str()) + "/test-output";
    mkdir(folder.c_str(), 0755);
    CountPtr<Control> bar(new MainBottomSideWindow);
    gDesktop->addChild(bar);
    fillScreen(0x5995);
    ScrContext context;
    bar->paint(context, 0, 0, 0);
    measure(new CircleFeature);
    bar->setRect(ScrRect(136, 409, 799, 499));
    bar->paint(context, 0, 0, 0);
    testUnit().setMeasuring(false);
    onTab(kTabProgram);
    bar->setRect(ScrRect(136, 309, 799, 399));
    bar->paint(context, 0, 0, 0);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            pixels.push_back(hostPixel(colorToRgb(pixel(x, y))));
    const std::string path = folder + "/tool-bar.png";
    ASSERT_TRUE(writePngFile(path.c_str(), pixels.data(), 800, 600));
    std::printf("tool bar screenshot: %s\n", path.c_str());
}

}  // namespace
