// The error correction pages on the setup frame with the real tables and settings: the SLEC
// page's axes and stations and its refusal of an out-of-order standard, and the 3D error map
// page's controls, stored values and tables.
#include "SetupCentreFixture.h"

#include "AnsweredBoxes.h"
#include "clientex/UsbDrive.h"
#include "errorcomp/ErrorCorrections.h"
#include "errorcomp/ErrorMap3d.h"
#include "errorcomp/Nlec.h"
#include "errorcomp/Slec.h"
#include "errorcomp/StoredBlock.h"
#include "geometry/core/ConversionSources.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "services/ScopedService.h"
#include "setup/ErrorMapPage.h"
#include "setup/NlecPage.h"
#include "setup/SlecPage.h"
#include "storage/SramApi.h"
#include "ui/ButtonControl.h"
#include "ui/ButtonFace.h"
#include "ui/EditBox.h"

#include <memory>
#include <optional>

namespace {

// The page's top-left corner on the screen.

void typeNumber(const char* text)
{
    for (const char* c = text; *c != '\0'; ++c)
        desktopKeyHandler(nullptr, *c == '.' ? kKeyDecimalPoint : kKeyDigit0 + (*c - '0'), 1);
}

class CorrectionPages : public SetupCentreTest {
protected:
    void SetUp() override
    {
        SetupCentreTest::SetUp();
        mSlec = std::make_unique<SlecSet>(gSlecSet);
        mMap = std::make_unique<ErrorMap3d>(gErrorMap3d);
        mNlec = std::make_unique<T_nlec>(gNlec);
        mNlec3d = std::make_unique<T_nlec>(gNlec3d);
        gNlec.reset();
        gNlec3d.reset();
        mFull3D = gSystemConfig.isFull3D();
        mZ = gSystemConfig.isZAxisEnabled();
        mQ = gSystemConfig.isQAxisEnabled();
        mUsb = gUsbDriveInstalled;
        gSlecSet.reset();
        gErrorMap3d = ErrorMap3d();
        gDisplaySettings = new DisplaySettings;
        CMD_Register("Reload Slec Setup", reloadSlecSetupCommand);
        CMD_Register("Slec Use Feature", slecUseFeatureCommand);
        registerUsbCommands();
        CMD_Register("Inc Nlec X Station", incNlecXStationCommand);
        CMD_Register("Dec Nlec X Station", decNlecXStationCommand);
        CMD_Register("Inc Nlec Y Station", incNlecYStationCommand);
        CMD_Register("Dec Nlec Y Station", decNlecYStationCommand);
        CMD_Register("Handle Nlec Error Type Change", nlecErrorTypeChangeCommand);
        CMD_Register("Handle Nlec Grid Change", nlecGridChangeCommand);
        CMD_Register("Handle Nlec Interpolated Change", nlecInterpolatedChangeCommand);
        mBoxes.install();
        mBoxes.fallback = MessageBoxWindow::kAnswerOk;
        useTestPages("SetupSLEC");
        registerSetupPage("3DErrorComp", nullptr);
        registerSetupPage("NlecOption", nullptr);
    }

    void TearDown() override
    {
        mBoxes.uninstall();
        mCorrectionsInstalled.reset();
        gSlecSet = *mSlec;
        gErrorMap3d = *mMap;
        gNlec = *mNlec;
        gNlec3d = *mNlec3d;
        gSystemConfig.setFull3D(mFull3D);
        gSystemConfig.setZAxisEnabled(mZ);
        gSystemConfig.setQAxisEnabled(mQ);
        gUsbDriveInstalled = mUsb;
        SetupCentreTest::TearDown();
    }

    template <class Page>
    Page* open(bool z, bool q, int32_t level = 1)
    {
        gSystemConfig.setZAxisEnabled(z);
        gSystemConfig.setQAxisEnabled(q);
        gSystemConfig.setPasswordLevel(level);
        start();
        CMD_Execute("Setup");
        command("Select Setup Item", rowOf<Page>());
        return pageOf<Page>();
    }

    static void fillX()
    {
        Slec& x = gSlecSet.axis(0);
        x.insertPair(0.0, 0.0);
        x.insertPair(10.0, 10.002);
        x.insertPair(20.0, 20.004);
    }
    static std::vector<std::pair<double, double>> pairs(const Slec& table)
    {
        std::vector<std::pair<double, double>> out;
        for (int32_t i = 0; i < table.getCount(); ++i) {
            double s = 0.0, o = 0.0;
            table.getPair(i, s, o);
            out.emplace_back(s, o);
        }
        return out;
    }
    // Rows of the SLEC page: station 175, standard 205, observed 235.
    static void typeInto(int rowY, const char* text, int width = 120)
    {
        touch(kPageX + 160 + width / 2, kPageY + rowY + 13);
        typeNumber(text);
        key(kKeyEnter);
    }
    static void selectStation(const char* station) { typeInto(175, station, 60); }
    static void typeAt(int x, int y, const char* text)
    {
        touch(x, y);
        typeNumber(text);
        key(kKeyEnter);
    }

    AnsweredBoxes mBoxes;
    std::unique_ptr<SlecSet> mSlec;
    std::unique_ptr<ErrorMap3d> mMap;
    std::unique_ptr<T_nlec> mNlec;
    std::unique_ptr<T_nlec> mNlec3d;
    bool mFull3D = false, mZ = false, mQ = false;
    // The real corrections, for a test that installs them.
    std::optional<ScopedService<StageCorrection>> mCorrectionsInstalled;
    uint32_t mUsb = 1;
};

using Nlec = SetupCenterNlecWindow;

const std::vector<std::pair<double, double>> kXPairs = {{0.0, 0.0}, {10.0, 10.002}, {20.0, 20.004}};

}  // namespace

TEST_F(CorrectionPages, slecAxisEntriesCarryTheirTableNumbers)
{
    struct Case {
        bool z, q;
        std::vector<int32_t> tables;  // the stored axis after each press, from X
    };
    for (const Case& c : {Case{false, false, {1, 0}}, Case{false, true, {1, 3, 0}}, Case{true, true, {1, 2, 3, 0}}}) {
        SCOPED_TRACE(std::to_string(c.z) + std::to_string(c.q));
        gSetupSettings->setSlecAxis(0);
        auto* page = open<SetupCenterSLECWindow>(c.z, c.q);
        ASSERT_NE(page, nullptr);
        for (int32_t table : c.tables) {
            const int32_t left = page->shownAxis();
            // The table left gets the observed value shown at its station 0.
            typeInto(235, "5");
            touch(kPageX + 160 + 48, kPageY + 85 + 15);
            EXPECT_EQ(gSetupSettings->getSlecAxis(), table);
            EXPECT_EQ(page->shownAxis(), table);
            EXPECT_EQ(gSlecSet.axis(left).getCount(), 1);
        }
        EXPECT_EQ(gSlecSet.axis(c.z ? 2 : 3).getCount(), c.q || c.z ? 1 : 0);
        CMD_Execute("Setup");
        gSlecSet.reset();
    }
    // A stored axis that the choice does not list is shown and saved as X, and stays stored.
    gSetupSettings->setSlecAxis(2);
    auto* page = open<SetupCenterSLECWindow>(false, false);
    EXPECT_EQ(page->shownAxis(), 0);
    typeInto(235, "7");
    key(kKeyFinish);
    EXPECT_EQ(gSetupSettings->getSlecAxis(), 2);
    EXPECT_EQ(gSlecSet.axis(0).getCount(), 1);
    EXPECT_EQ(gSlecSet.axis(2).getCount(), 0);
}

TEST_F(CorrectionPages, slecStationsAppendAndAnOutOfOrderStandardIsRefused)
{
    fillX();
    gSlecSet.axis(0).setOffset(3.0);
    gSetupSettings->setSlecAxis(0);
    gSetupSettings->setSlecCurStation(0, 0);
    auto* page = open<SetupCenterSLECWindow>(false, false);
    ASSERT_NE(page, nullptr);

    // The station shown again with ENTER stores nothing and moves on to the standard box.
    selectStation("0");
    EXPECT_TRUE(page->standardBox()->hasFocus());
    EXPECT_EQ(page->currentStation(), 0);

    // A smaller observed value at the next station is dropped: shown again it is 0 and 0.
    selectStation("3");
    EXPECT_EQ(gSetupSettings->getSlecCurStation(0), 3);
    typeInto(205, "30");
    typeInto(235, "15");
    selectStation("2");
    EXPECT_EQ(pairs(gSlecSet.axis(0)), kXPairs);
    selectStation("3");
    EXPECT_EQ(page->standardBox()->getValue(), 0.0);
    EXPECT_EQ(page->observedBox()->getValue(), 0.0);
    // Leaving the untouched station past the end stores nothing and is not refused.
    selectStation("2");
    EXPECT_TRUE(mBoxes.asked.empty());

    struct Refused {
        const char* station;
        const char* standard;
    };
    for (const Refused& r : {Refused{"3", "20"}, Refused{"1", "25"}, Refused{"1", "0"}}) {
        SCOPED_TRACE(std::string(r.station) + " " + r.standard);
        mBoxes.asked.clear();
        selectStation(r.station);
        typeInto(205, r.standard);
        key(kKeyFinish);
        EXPECT_TRUE(gSetupActive);
        ASSERT_EQ(mBoxes.asked.size(), 1u);
        EXPECT_EQ(mBoxes.asked[0].text, "The standard must lie between those of the neighbouring stations.");
        EXPECT_EQ(mBoxes.asked[0].buttonSet, MessageBoxWindow::kNoButtons);
        EXPECT_EQ(pairs(gSlecSet.axis(0)), kXPairs);
        page->showCurrentStation();
    }
    // The stored image keeps every pair.
    SlecSet stored;
    ASSERT_TRUE(stored.loadFromSram());
    EXPECT_EQ(pairs(stored.axis(0)), kXPairs);
    EXPECT_DOUBLE_EQ(stored.axis(0).getOffset(), 3.0);

    // In order it is appended and written.
    selectStation("3");
    typeInto(205, "30");
    typeInto(235, "30.006");
    key(kKeyFinish);
    EXPECT_FALSE(gSetupActive);
    ASSERT_TRUE(stored.loadFromSram());
    EXPECT_EQ(pairs(stored.axis(0)).size(), 4u);
    EXPECT_DOUBLE_EQ(pairs(stored.axis(0))[3].second, 30.006);
}

// With NLEC on, the stage position of the part zero is not given for X and Y: Use Feature saves
// the page and stops; on Z it takes the machine-zero offset from the stage.
TEST_F(CorrectionPages, slecUseFeatureStopsOnXWithNlecAndTakesTheZOffset)
{
    mCorrectionsInstalled.emplace(&stageCorrectionService(), stageCorrection, setStageCorrection);
    gNlec.setEnabled(true);
    gSlecSet.axis(0).setOffset(7.0);
    gSlecSet.axis(2).setOffset(7.0);
    for (int32_t axis : {0, 2}) {
        SCOPED_TRACE(axis);
        gSetupSettings->setSlecAxis(axis);
        gSetupSettings->setSlecCurStation(axis, 0);
        auto* page = open<SetupCenterSLECWindow>(true, false);
        ASSERT_NE(page, nullptr);
        typeInto(205, "10");
        mBoxes.asked.clear();
        touch(kPageX + 300 + 53, kPageY + 208 + 24);
        // Saved first: the standard copied into the observed value.
        EXPECT_EQ(pairs(gSlecSet.axis(axis)), (std::vector<std::pair<double, double>>{{10.0, 10.0}}));
        if (axis == 0) {
            EXPECT_DOUBLE_EQ(gSlecSet.axis(0).getOffset(), 7.0);
            EXPECT_TRUE(mBoxes.asked.empty());
        } else {
            EXPECT_NE(gSlecSet.axis(2).getOffset(), 7.0);
        }
        CMD_Execute("Setup");
    }
}

TEST_F(CorrectionPages, slecUseFeatureCopiesTheStandardAndTheInchDisplayKeepsMillimetres)
{
    fillX();
    gSlecSet.axis(3).insertPair(0.0, 0.0);
    gSetupSettings->setSlecAxis(3);
    gSetupSettings->setSlecCurStation(3, 1);
    auto* page = open<SetupCenterSLECWindow>(false, true);
    ASSERT_NE(page, nullptr);
    // On the Q table Use Feature only saves the page, the standard copied into the empty observed box.
    typeInto(205, "90");
    touch(kPageX + 300 + 53, kPageY + 208 + 24);
    EXPECT_EQ(pairs(gSlecSet.axis(3)), (std::vector<std::pair<double, double>>{{0.0, 0.0}, {90.0, 90.0}}));
    EXPECT_EQ(gSlecSet.axis(3).getOffset(), 0.0);

    // Inch display: the texts change, the stored millimetres do not.
    CMD_Execute("Setup");
    gSetupSettings->setSlecAxis(0);
    gSetupSettings->setSlecCurStation(0, 1);
    gDisplaySettings->setInch(true);
    page = open<SetupCenterSLECWindow>(false, true);
    EXPECT_NE(page->standardBox()->getValueText().toDouble(), 0.0);
    key(kKeyFinish);
    EXPECT_EQ(pairs(gSlecSet.axis(0)), kXPairs);
}

// The buttons that reach the USB drive need one and level 1; Use Feature needs neither.
TEST_F(CorrectionPages, fileButtonsNeedADriveAndLevelOne)
{
    gSystemConfig.setFull3D(true);
    const auto enabled = [](Control* page, const char* command) {
        ControlIterator it(*page->getChildren());
        CountPtr<Control> child;
        for (it.first(); it.get(child); it.next())
            if (auto* button = dynamic_cast<ButtonControl*>(&*child); button != nullptr) {
                const char* name = button->getPressCommand().c_str();
                if (name != nullptr && std::string(name) == command)
                    return button->isEnabled() ? 1 : 0;
            }
        return -1;
    };
    struct Case {
        uint32_t drive;
        int32_t level;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 0}, Case{1, 1}}) {
        SCOPED_TRACE(std::to_string(c.drive) + " " + std::to_string(c.level));
        gUsbDriveInstalled = c.drive;
        open<SetupCenterSLECWindow>(true, false, c.level);
        const int want = c.drive == 1 && c.level >= 1 ? 1 : 0;
        Control* slec = pageOf<SetupCenterSLECWindow>();
        Control* nlec = pageOf<SetupCenterNlecWindow>();
        Control* map = pageOf<SetupCenter3DErrorCompWindow>();
        ASSERT_TRUE(slec != nullptr && nlec != nullptr && map != nullptr);
        EXPECT_EQ(enabled(slec, "Save Slec"), want);
        EXPECT_EQ(enabled(slec, "Load Slec"), want);
        EXPECT_EQ(enabled(slec, "Slec Use Feature"), 1);
        EXPECT_EQ(enabled(nlec, "Import Nlec Data"), want);
        EXPECT_EQ(enabled(nlec, "Get Actual Nlec Data"), 1);
        EXPECT_EQ(enabled(map, "Import 3D Error Comp"), want);
        EXPECT_EQ(enabled(map, "Export 3D Error Comp"), want);
        CMD_Execute("Setup");
    }
}

TEST_F(CorrectionPages, errorMapPageOnlyOnFull3DStoresWhatItShowsWithTheTables)
{
    gSystemConfig.setFull3D(false);
    open<SetupCenterSLECWindow>(false, false);
    EXPECT_EQ(pageOf<SetupCenter3DErrorCompWindow>(), nullptr);
    CMD_Execute("Setup");

    gSystemConfig.setFull3D(true);
    gDisplaySettings->setInch(true);
    auto* page = open<SetupCenter3DErrorCompWindow>(true, false);
    ASSERT_NE(page, nullptr);
    touch(kPageX + 165 + 12, kPageY + 20 + 12);
    touch(kPageX + 175 + 60, kPageY + 50 + 15);
    for (int a = 0; a < 3; ++a) {
        touch(kPageX + 165 + 60, kPageY + 110 + 30 * a + 13);
        typeNumber(a == 0 ? "1" : "0");
        key(kKeyEnter);
    }
    // An imported table reaches the image with the page's save.
    gErrorMap3d.table(1).data[4][2] = 0.125;
    key(kKeyFinish);
    EXPECT_TRUE(gErrorMap3d.isEnabled());
    EXPECT_EQ(gErrorMap3d.getStackingOrder(), 1);
    double x = 0.0, y = 0.0, z = 0.0;
    gErrorMap3d.getOffsets(x, y, z);
    EXPECT_DOUBLE_EQ(x, 25.4);
    EXPECT_TRUE(sramRead(ErrorMap3d::kSection, "m_user_enabled", false));
    EXPECT_EQ(sramRead(ErrorMap3d::kSection, "m_stacking_order", int32_t(0)), 1);
    EXPECT_DOUBLE_EQ(sramRead(ErrorMap3d::kSection, "m_xoffset", 0.0), 25.4);
    std::vector<double> table(ErrorMap3d::kRows * ErrorMap3d::kColumns);
    ASSERT_TRUE(storedBlock::read(ErrorMap3d::kSection, "m_ydata", reinterpret_cast<uint8_t*>(table.data()),
                                  ErrorMap3d::kDataBytes));
    EXPECT_DOUBLE_EQ(table[4 * ErrorMap3d::kColumns + 2], 0.125);
    // Stepping again gives YXZ, stored 0.
    page = open<SetupCenter3DErrorCompWindow>(true, false);
    touch(kPageX + 175 + 60, kPageY + 50 + 15);
    key(kKeyFinish);
    EXPECT_EQ(gErrorMap3d.getStackingOrder(), 0);
}

namespace {

// Screen points of the NLEC page's controls.
constexpr int kStationBoxX = kPageX + 240, kStationXRow = kPageY + 118, kStationYRow = kPageY + 178;
constexpr int kIncX = kPageX + 305, kDecX = kPageX + 371;
constexpr int kValueBoxX = kPageX + 270, kValueXRow = kPageY + 255, kValueYRow = kPageY + 285;
constexpr int kKindX = kPageX + 310, kKindY = kPageY + 227;

}  // namespace

TEST_F(CorrectionPages, nlecStationsShowNominalPlusErrorAndStoreErrors)
{
    gNlec.setGridSize(3, 4);
    gNlec.setBlockSize(10.0, 10.0);
    gNlec.setStation(1, 2, 0.5, -0.2);
    auto* page = open<SetupCenterNlecWindow>(false, false);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->stationX(), 1);
    EXPECT_EQ(page->stationY(), 1);
    EXPECT_TRUE(page->showsActual());
    EXPECT_EQ(page->grid(), 0);

    typeAt(kStationBoxX, kStationXRow, "3");
    typeAt(kStationBoxX, kStationYRow, "2");
    EXPECT_EQ(page->stationX(), 3);
    EXPECT_EQ(page->stationY(), 2);
    EXPECT_DOUBLE_EQ(page->box(Nlec::kNominalX)->getValue(), 20.0);
    EXPECT_DOUBLE_EQ(page->box(Nlec::kNominalY)->getValue(), 10.0);
    EXPECT_NEAR(page->box(Nlec::kValueX)->getValue(), 20.5, 1e-6);
    EXPECT_NEAR(page->box(Nlec::kValueY)->getValue(), 9.8, 1e-6);
    touch(kKindX, kKindY);
    EXPECT_FALSE(page->showsActual());
    EXPECT_NEAR(page->box(Nlec::kValueX)->getValue(), 0.5, 1e-6);
    EXPECT_NEAR(page->box(Nlec::kValueY)->getValue(), -0.2, 1e-6);
    // An error above a tenth of the cell is stored as 0.
    typeAt(kValueBoxX, kValueXRow, "1.5");
    touch(kKindX, kKindY);
    double dx = 0.0, dy = 0.0;
    gNlec.getStation(1, 2, dx, dy);
    EXPECT_EQ(dx, 0.0);
    EXPECT_NEAR(dy, -0.2, 1e-6);

    // Inc stops at the grid size, Dec at 1; an edit goes to the station it was made at.
    typeAt(kValueBoxX, kValueXRow, "20.25");
    touch(kIncX, kPageY + 115);
    gNlec.getStation(1, 2, dx, dy);
    EXPECT_NEAR(dx, 0.25, 1e-6);
    EXPECT_EQ(page->stationX(), 4);
    touch(kIncX, kPageY + 115);
    EXPECT_EQ(page->stationX(), 4);
    for (int i = 0; i < 5; ++i)
        touch(kDecX, kPageY + 175);
    EXPECT_EQ(page->stationY(), 1);
    touch(kIncX, kPageY + 175);
    touch(kIncX, kPageY + 175);
    touch(kIncX, kPageY + 175);
    EXPECT_EQ(page->stationY(), 3);
    // A station typed past the grid is ignored.
    typeAt(kStationBoxX, kStationXRow, "9");
    EXPECT_EQ(page->stationX(), 4);
}

TEST_F(CorrectionPages, nlecGridSizesBelowThirtyAndBothTablesWritten)
{
    gNlec.setGridSize(2, 2);
    auto* page = open<SetupCenterNlecWindow>(true, false);
    ASSERT_NE(page, nullptr);
    // With Z the grid sizes lie at 426 and 456; interpolation is off: no grid rows, the lower grid.
    EXPECT_EQ(page->box(Nlec::kColumns)->getRect()->getTop(), 426);
    EXPECT_EQ(page->box(Nlec::kRows)->getRect()->getTop(), 456);
    EXPECT_TRUE(page->gridChoice()->isHidden());
    EXPECT_TRUE(page->box(Nlec::kOffsetZ)->isHidden());
    touch(kPageX + 562, kPageY + 165);
    EXPECT_TRUE(page->interpolated());
    EXPECT_FALSE(page->gridChoice()->isHidden());
    EXPECT_FALSE(page->box(Nlec::kOffsetZ)->isHidden());

    struct Case {
        const char* columns;
        const char* rows;
        uint32_t wantColumns, wantRows;
    };
    for (const Case& c : {Case{"30", "10", 2, 2}, Case{"29", "29", 29, 29}}) {
        SCOPED_TRACE(c.columns);
        typeAt(kPageX + 144, kPageY + 426 + 13, c.columns);
        typeAt(kPageX + 144, kPageY + 456 + 13, c.rows);
        touch(kKindX, kKindY);
        uint32_t rows = 0, columns = 0;
        gNlec.getGridSize(rows, columns);
        EXPECT_EQ(columns, c.wantColumns);
        EXPECT_EQ(rows, c.wantRows);
    }
    // The enable reaches both tables, and leaving writes both.
    touch(kPageX + 562, kPageY + 117);
    key(kKeyFinish);
    EXPECT_TRUE(gSetupSettings->isInterpolatedNlec());
    T_nlec lower, upper;
    ASSERT_TRUE(lower.loadFromSram());
    ASSERT_TRUE(upper.loadFromSram3d());
    EXPECT_TRUE(lower.isEnabled());
    EXPECT_TRUE(upper.isEnabled());
    uint32_t rows = 0, columns = 0;
    lower.getGridSize(rows, columns);
    EXPECT_EQ(columns, 29u);

    // Interpolation off again hides the rows and goes back to the lower grid.
    page = open<SetupCenterNlecWindow>(true, false);
    EXPECT_TRUE(page->interpolated());
    touch(kPageX + 540 + 50, kPageY + 182 + 15);
    EXPECT_EQ(page->grid(), 1);
    touch(kPageX + 562, kPageY + 165);
    EXPECT_FALSE(page->interpolated());
    EXPECT_EQ(page->grid(), 0);
    EXPECT_TRUE(page->gridChoice()->isHidden());
}
