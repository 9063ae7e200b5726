#pragma once
// The setup centre on the toolkit's desktop over the fake host, as the unit starts it: the main
// window, then the frame with its item list, the English texts, and the setup commands bound.
// Test pages stand in for every item of the list that a test asks for; each records its saves and
// loads by its item key.

#include "ScreenFixture.h"

#include "devices/InputEvents.h"
#include "features/core/FeatureList.h"
#include "geometry/core/Datum.h"
#include "misc/DisplaySettings.h"
#include "misc/SystemConfig.h"
#include "probes/core/ProbeHolderManager.h"
#include "screens/core/MainState.h"
#include "screens/core/MainWindow.h"
#include "screens/core/SetupPage.h"
#include "screens/shell/MainCommands.h"
#include "services/ScopedService.h"
#include "services/Setup.h"
#include "setup/SetupItemList.h"
#include "setup/SetupWindow.h"
#include "support/ScopedUnitState.h"
#include "support/TestSupport.h"
#include "support/fakes/RecordingSerial.h"
#include "text/EnglishText.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Where the setup centre places its pages.
inline constexpr int kPageX = 165, kPageY = 95;

// Every item key of the list, each once.
inline constexpr std::array<const char*, 38> kItemKeys = {"SetupLanguage", "SetupSupervisor",
                                                          "SetupEncoders", "SetupSquareness",
                                                          "SetupSLEC",     "NlecOption",
                                                          "3DErrorComp",   "SetupProbe",
                                                          "SetupVed",      "Magnifications",
                                                          "Programming",   "SetupMeasure",
                                                          "SetupDisplay",  "SetupHeader",
                                                          "SetupPrint",    "SetupPorts",
                                                          "SetupClock",    "SetupSound",
                                                          "Lamps",         "SetupMiscellaneous",
                                                          "CncGeneral",    "Buttons",
                                                          "CncSetup",      "CncTest",
                                                          "Joystick",      "JoystickPid",
                                                          "DigPos",        "SoftwareFence",
                                                          "AutoHome",      "ProbePath",
                                                          "HotKeys",       "Zoom",
                                                          "Hardware",      "Oem",
                                                          "LimitSwitch",   "EdgeValues",
                                                          "Memory",        "Debug"};

// What the test pages did, in order: "save <key>", "load <key>", "key <key> <code>".
inline std::vector<std::string> gPageEvents;
// The test pages' save keeps setup open; rebuilds the list.
inline bool gPagesRefuseFinish = false;
inline bool gPagesRebuildOnSave = false;

struct TestPage;
// The pointer through which the language item's test page would reach its commands.
inline TestPage* gLanguagePage = nullptr;

struct TestPage : SetupPage {
    explicit TestPage(const char* itemKey) : key(itemKey)
    {
        if (key == "SetupLanguage")
            gLanguagePage = this;
    }
    ~TestPage() override { releasePagePointer(gLanguagePage, this); }

    void save() override
    {
        gPageEvents.push_back("save " + key);
        if (gPagesRefuseFinish)
            gSetupLeaveAllowed = false;
        if (gPagesRebuildOnSave)
            SetupWindow::buildItemList();
    }
    void load() override { gPageEvents.push_back("load " + key); }
    bool keyPress(int32_t code) override
    {
        gPageEvents.push_back("key " + key + " " + std::to_string(code));
        return false;
    }

    std::string key;
};

template <size_t N>
CountPtr<Control> makeTestPage()
{
    return CountPtr<Control>(new TestPage(kItemKeys[N]));
}

template <size_t... N>
constexpr std::array<SetupPageMaker, sizeof...(N)> testMakers(std::index_sequence<N...>)
{
    return {makeTestPage<N>...};
}

inline constexpr std::array<SetupPageMaker, kItemKeys.size()> kTestMakers =
    testMakers(std::make_index_sequence<kItemKeys.size()>());

class SetupCentreTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        takeFontsAndTexts();
        mFixtureText = gCurrentText;
        mOldEnglish = gEnglishText;
        gEnglishText = new TextList;
        loadEnglishText();
        gCurrentText = gEnglishText;
        mOldDisplay = gDisplaySettings;
        CMD_Register("Setup", setupCommand);
        CMD_Register("Select Setup Item", selectSetupItemCommand);
        CMD_Register("Get Setup Item", getSetupItemCommand);
        CMD_Register("Scroll Setup", scrollSetupCommand);
        CMD_Register("Page Scroll Setup", pageScrollSetupCommand);
        mSetupInstalled.emplace(&setupService(), setupCentre, setSetupCentre);
        mCoverInstalled.emplace(&setupCoverListener(), mainScreenListener, setMainScreenListener);
        resetMainStartup();
        testUnit().setSetupActive(false);
        testUnit().setMeasuring(false);
        gDatum = new Datum;
        gFeatureList = new FeatureList;
        gPageEvents.clear();
        gPagesRefuseFinish = false;
        gPagesRebuildOnSave = false;
        for (size_t i = 0; i < kItemKeys.size(); ++i)
            mOldMakers[i] = setupPageMaker(kItemKeys[i]);
    }

    void TearDown() override
    {
        if (gDesktop.isValid())
            gDesktop->removeAllChildren();
        forgetSetupCentre();
        gMainWindow = CountPtr<Control>();
        testUnit().setMeasuring(false);
        for (size_t i = 0; i < kItemKeys.size(); ++i)
            registerSetupPage(kItemKeys[i], mOldMakers[i]);
        resetMainStartup();
        gDisplaySettings = mOldDisplay;
        mCoverInstalled.reset();
        mSetupInstalled.reset();
        gEnglishText = mOldEnglish;
        gCurrentText = mFixtureText;
        giveBackFontsAndTexts();
        ScreenTest::TearDown();
    }

    // Test pages for every item, or for every item but the one given.
    static void useTestPages(const char* except = nullptr)
    {
        for (size_t i = 0; i < kItemKeys.size(); ++i)
            registerSetupPage(kItemKeys[i],
                              except != nullptr && std::string(except) == kItemKeys[i] ? nullptr : kTestMakers[i]);
    }

    // The unit's start: the main window, then the frame with its list.
    void start()
    {
        ParamList none;
        ParamList registered;
        startTarvoEvent(none, registered);
    }

    static std::vector<std::string> listedTexts()
    {
        std::vector<std::string> texts;
        SetupItem item;
        for (uint32_t i = 0; gSetupItems.get(i, item); ++i)
            texts.push_back(item.text.isValid() ? plainText(*item.text) : "");
        return texts;
    }

    static std::vector<std::string> listedKeys()
    {
        std::vector<std::string> keys;
        SetupItem item;
        for (uint32_t i = 0; gSetupItems.get(i, item); ++i) {
            auto* page = dynamic_cast<TestPage*>(&*item.page);
            keys.push_back(page != nullptr ? page->key : "(own page)");
        }
        return keys;
    }

    static Control* pageAt(uint32_t index)
    {
        SetupItem item;
        return gSetupItems.get(index, item) && item.page.isValid() ? &*item.page : nullptr;
    }

    // The first listed page of type T, and the list row that "Select Setup Item" takes for it: the
    // list holds only the pages built, so their places move. A page outside the rows shown
    // scrolls the list to show it (in the last row when it lies below).
    template <class T>
    static T* pageOf()
    {
        for (uint32_t i = 0; pageAt(i) != nullptr; ++i)
            if (auto* page = dynamic_cast<T*>(pageAt(i)))
                return page;
        return nullptr;
    }
    template <class T>
    static int16_t rowOf()
    {
        for (int16_t i = 0; pageAt(static_cast<uint32_t>(i)) != nullptr; ++i)
            if (dynamic_cast<T*>(pageAt(static_cast<uint32_t>(i))) != nullptr) {
                constexpr int16_t kLastRow = SetupLeftSideWindow::kRows - 1;
                if (i < gSetupTopItem)
                    gSetupTopItem = i;
                else if (i - gSetupTopItem > kLastRow)
                    gSetupTopItem = static_cast<int16_t>(i - kLastRow);
                return static_cast<int16_t>(100 + i - gSetupTopItem);
            }
        return -1;
    }

    static void key(int32_t code) { desktopKeyHandler(nullptr, code, 1); }
    static void typeDigits(const char* digits)
    {
        for (const char* d = digits; *d != '\0'; ++d)
            key(kKeyDigit0 + (*d - '0'));
    }
    static void touch(int x, int y)
    {
        TouchSample sample;
        sample.x = x;
        sample.y = y;
        sample.down = true;
        sample.screen = true;
        desktopTouchHandler(nullptr, 0, &sample);
        sample.down = false;
        desktopTouchHandler(nullptr, 1, &sample);
    }
    // A touch 10 pixels inside the top left corner of a page's control (the page starts at (165,95)).
    static void touchControl(Control& control)
    {
        const ScrRect r = *control.getRect();
        touch(165 + r.getLeft() + 10, 95 + r.getTop() + 10);
    }
    // The page's box touched, emptied, the characters typed ("." the radix key, "-" the sign), ENTER.
    static void typeInto(Control& box, const char* text)
    {
        touchControl(box);
        for (int i = 0; i < 12; ++i)
            key(kKeyCancel);
        for (const char* c = text; *c != '\0'; ++c)
            key(*c == '.' ? kKeyDecimalPoint : *c == '-' ? kKeySign : kKeyDigit0 + (*c - '0'));
        key(kKeyEnter);
    }
    static int32_t command(const char* name, int16_t value)
    {
        ParamList input;
        input.setShort(0, static_cast<uint16_t>(value));
        ParamList output;
        return CMD_Execute(name, input, output);
    }
    static int count(const std::string& event)
    {
        int n = 0;
        for (const std::string& e : gPageEvents)
            n += e == event ? 1 : 0;
        return n;
    }

    RecordingSerial mSerial;
    CountPtr<TextList> mFixtureText;
    CountPtr<TextList> mOldEnglish;
    CountPtr<DisplaySettings> mOldDisplay;
    // The start makes the probe holder manager.
    KeepGlobal<CountPtr<ProbeHolderManager>> mKeepProbeManager{gProbeHolderManager};
    std::array<SetupPageMaker, kItemKeys.size()> mOldMakers{};
    std::optional<ScopedService<::Setup>> mSetupInstalled;  // gtest has a Setup of its own
    std::optional<ScopedService<MainScreenListener>> mCoverInstalled;
};
