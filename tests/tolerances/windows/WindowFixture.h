#pragma once
// The tolerance windows on the toolkit's desktop over the fake host: a plain feature of the
// feature model as the current feature, display settings of a new unit (millimetres, DMS), the
// English texts of the windows' labels, links that say whether the tolerance view is up, and a
// count of the "Tolerances Changed" events delivered.

#include "UiFixture.h"

#include "devices/InputEvents.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "graphicsapi/core/FontManager.h"
#include "misc/DisplaySettings.h"
#include "services/MainWindowIds.h"
#include "support/ScopedUnitState.h"
#include "text/TextList.h"
#include "tolerances/windows/ToleranceWindow.h"

#include <string>

class WindowTest : public UiTest {
protected:
    // Where the feature-list pane puts a window of top 100: the pane's corner is (136, 95).
    static constexpr int16_t kPaneX = 136;
    static constexpr int16_t kPaneY = 95;

    void SetUp() override
    {
        UiTest::SetUp();
        mOwnFonts = gFontManager == nullptr;
        if (mOwnFonts) {
            ASSERT_TRUE(createFontManager());
        }
        mOldText = gCurrentText;
        gCurrentText = new TextList();
        gCurrentText->init();
        const char* const texts[][2] = {
            {"TolLimits1", "Zones"},
            {"TolLimits2", "Limits"},
            {"TolLabelNominal", "Nominal"},
            {"TolLabelActual", "Actual"},
            {"TolLabelDeviation", "Dev"},
            {"TolLabelX", "X"},
            {"TolLabelY", "Y"},
            {"TolLabelZ", "Z"},
            {"TolLabelAngle", "<"},
            {"TolLabelErrorZone", "Error Zone"},
            {"TolLabelTolZone", "Tol Zone"},
            {"TolLabelF", "f"},
            {"TolLabelRefFeature", "Ref Feature:"},
        };
        for (const auto& t : texts)
            gCurrentText->insert(t[0], t[1]);
        mOldDisplay = gDisplaySettings;
        gDisplaySettings = new DisplaySettings;
        mZAxis = gSystemConfig.isZAxisEnabled();
        gSystemConfig.setZAxisEnabled(true);
        testUnit().setViewMode(kToleranceViewMode);
        sChanged = 0;
        mChangedId = EVT_Register("Tolerances Changed", 128, true, countChanged);
        mHolder = new Window(ScrRect(kPaneX, kPaneY, 799, 508), 0);
        gDesktop->addChild(mHolder);
    }
    void TearDown() override
    {
        gDesktop->removeChild(&*mHolder);
        mHolder = nullptr;
        EVT_Unregister(mChangedId);
        gLastFeature = nullptr;
        gSystemConfig.setZAxisEnabled(mZAxis);
        gDisplaySettings = mOldDisplay;
        gCurrentText = mOldText;
        if (mOwnFonts)
            deleteFontManager();
        UiTest::TearDown();
    }

    static int32_t countChanged(ParamList&, ParamList&)
    {
        ++sChanged;
        return 0;
    }

    // A feature of the model holding the tolerance as its current one.
    CountPtr<Feature> makeCurrent(Tol* tolerance)
    {
        CountPtr<Feature> feature(new Feature);
        feature->tolerances().addClearingUndo(CountPtr<Tol>(tolerance));
        gLastFeature = feature;
        return feature;
    }

    // Types the text on the keypad: digits, '.' and '-' (the sign key).
    static void type(Control& window, const std::string& text)
    {
        for (char c : text) {
            if (c >= '0' && c <= '9')
                window.keyPress(kKeyDigit0 + (c - '0'));
            else if (c == '.')
                window.keyPress(kKeyDecimalPoint);
            else if (c == '-')
                window.keyPress(kKeySign);
        }
    }
    // A window of the class at the rectangle the pane gives, put up in the pane.
    template <class W>
    W& build()
    {
        W* window = new W(ScrRect(0, 100, 663, 250));
        mWindow = window;
        putUp(mWindow);
        return *window;
    }

    // Puts the window up in a pane at the feature-list pane's place on the desktop.
    void putUp(const CountPtr<Control>& window)
    {
        static_cast<Window&>(*mHolder).removeAllChildren();
        static_cast<Window&>(*mHolder).addChild(window);
    }
    // Touches the middle of a child of the window through the pane that holds it.
    bool touchChild(Control& window, Control& child)
    {
        const ScrRect* w = window.getRect();
        const ScrRect* c = child.getRect();
        return mHolder->touchPress(ScrPoint(int16_t(kPaneX + w->getLeft() + c->getLeft() + c->getWidth() / 2),
                                            int16_t(kPaneY + w->getTop() + c->getTop() + c->getHeight() / 2)),
                                   0);
    }
    // Paints the window where the pane shows it.
    static void paintAtPane(Control& window)
    {
        ScrContext context;
        window.paint(context, kPaneX, kPaneY, 0);
    }
    // The fill of a box as painted, taken right of its text.
    static uint16_t boxFill(Control& window, Control& box)
    {
        const ScrRect* w = window.getRect();
        const ScrRect* c = box.getRect();
        return pixel(kPaneX + w->getLeft() + c->getLeft() + c->getWidth() - 8,
                     kPaneY + w->getTop() + c->getTop() + c->getHeight() / 2);
    }
    // Pixels of a screen area that are not the window's white, as a pattern.
    static std::string inkAt(int x0, int y0, int x1, int y1)
    {
        std::string ink;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                ink += pixel(x, y) != 0xFFFF ? '#' : '.';
        return ink;
    }
    static bool hasInk(const std::string& ink) { return ink.find('#') != std::string::npos; }

    static inline int sChanged = 0;
    CountPtr<Control> mWindow;
    CountPtr<Feature> mFeature;
    CountPtr<Control> mHolder;
    uint32_t mChangedId = 0;
    bool mOwnFonts = false;
    bool mZAxis = true;
    CountPtr<TextList> mOldText;
    CountPtr<DisplaySettings> mOldDisplay;
};
