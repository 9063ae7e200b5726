/*
 * Paints sunken panels over a screen filled with one marker colour and reads single pixels back to
 * tell untouched, white, outlined and shaded spots apart. SetUp runs the base fixture first and
 * then lays down the marker, on which the later pixel checks depend. One test walks a table of
 * probe points over both kinds of panel, the other paints them hidden and expects a flat fill.
 */
#include "UiFixture.h"

#include "graphicsapi/core/ScreenColor.h"
#include "ui/DeepControl.h"

namespace {

// Differs from white and black, so a pixel still holding it was not painted.
constexpr uint16_t kScreen = 0x1111;
const uint16_t kWhite = kColorSchemes[0].background;
const uint16_t kBlack = kColorSchemes[0].foreground;

class DeepControlTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        fillScreen(kScreen);
    }
    ScrContext mContext;
};

// The panel at (100..300, 100..200) after an offset of (50, 50) on a frame at (50..250, 50..150).
TEST_F(DeepControlTest, panelsAreSunkenWithRoundedCorners)
{
    struct Probe {
        int x, y;
        int kind;  // 0 untouched, 1 white inside, 2 black outline, 3 shaded bevel
    };
    struct Case {
        const char* name;
        bool threeSided;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {"four sides",
         false,
         {{200, 150, 1},
          {200, 100, 3},
          {100, 150, 3},
          {200, 200, 2},
          {300, 150, 2},
          {100, 100, 0},
          {300, 100, 0},
          {300, 200, 0},
          {100, 200, 0}}},
        {"open right side",
         true,
         {{200, 150, 1},
          {300, 150, 1},
          {200, 100, 3},
          {300, 100, 3},
          {300, 200, 2},
          {100, 150, 3},
          {100, 100, 0},
          {100, 200, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fillScreen(kScreen);
        // The cast turns both branches into a Control*; the counted pointer then releases the
        // panel at the end of the row.
        CountPtr<Control> panel = c.threeSided
                                      ? static_cast<Control*>(new ThreeSidedDeepControl(ScrRect(50, 50, 250, 150)))
                                      : new DeepControl(ScrRect(50, 50, 250, 150), 6);
        panel->paint(mContext, 50, 50, 0);
        EXPECT_FALSE(panel->isDirty());
        for (const Probe& p : c.probes) {
            uint16_t got = pixel(p.x, p.y);
            SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
            switch (p.kind) {
            case 0:
                EXPECT_EQ(got, kScreen);
                break;
            case 1:
                EXPECT_EQ(got, kWhite);
                break;
            case 2:
                EXPECT_EQ(got, kBlack);
                break;
            // The exact shade of the bevel is left open: the pixel must merely be painted and not
            // be white.
            default:
                EXPECT_NE(got, kScreen);
                EXPECT_NE(got, kWhite);
            }
        }
    }
    ThreeSidedDeepControl three(ScrRect(0, 0, 10, 10));
    EXPECT_EQ(three.getId(), 0);
}

TEST_F(DeepControlTest, hiddenPanelIsAPlainAreaOfTheContextBackground)
{
    ScrContext yellow;
    yellow.setColor(4);
    DeepControl deep(ScrRect(50, 50, 250, 150), 6);
    // Drawn with the offset (50, 50), this frame covers (100..300, 250..350), so the last two
    // points probed below are its opposite corners.
    ThreeSidedDeepControl three(ScrRect(50, 200, 250, 300));
    deep.setHidden(true);
    three.setHidden(true);
    deep.paint(yellow, 50, 50, 0);
    three.paint(yellow, 50, 50, 0);
    // Corners are probed on purpose: a visible panel leaves them untouched, a hidden one must fill
    // them as well.
    for (auto [x, y] : {std::pair{100, 100}, {300, 200}, {200, 150}, {100, 250}, {300, 350}})
        EXPECT_EQ(pixel(x, y), kColorSchemes[4].background) << x << "," << y;
    // The right edge 300 belongs to the panel, so 301 is the first column outside.
    EXPECT_EQ(pixel(301, 200), kScreen);
    EXPECT_FALSE(deep.isDirty());
}

}  // namespace
