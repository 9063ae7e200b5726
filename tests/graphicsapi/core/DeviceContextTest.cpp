/*
 * Checks the drawing state a device context carries: its defaults, the limits of its setters, the
 * stack of saved states, copying, and the counters shared by all contexts. RecordingContext stands
 * in where no real screen is needed, and ScrContext is used where copying and assignment matter.
 * Two helpers frame the state tests: one moves the fields away from their defaults, the other
 * demands the defaults back. Saving copies the current state without resetting it, so saves and
 * restores have to be paired by the caller.
 */
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/ScrContext.h"

#include "RecordingContext.h"
#include "module/OtLog.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Every state field set away from its default.
void setAll(DeviceContext& dc)
{
    dc.setFont(4);
    // Also moves the monospace width, which follows the font size, so a restore has to bring both
    // back to 12.
    dc.setFontSize(20);
    dc.setColor(9);
    dc.setEncoding(0x41424344);
    dc.setJustification(0);
    dc.setMargin(7);
    dc.setTransparent(true);
    dc.setAlphaLayer(true);
    dc.setVirtualLayer(true);
    dc.setMonospacing(true);
    dc.setDrawColor(0x1234);
}

// Serves as the check for an untouched context too: a refused setter or a full unwinding of the
// stack must leave exactly this state.
void expectDefaults(const DeviceContext& dc)
{
    EXPECT_EQ(dc.getFont(), 0);
    EXPECT_EQ(dc.getFontSize(), 12);
    EXPECT_EQ(dc.getColor(), 0);
    EXPECT_EQ(dc.getEncoding(), kEncodingUnicode);
    EXPECT_EQ(dc.getJustification(), 2);
    EXPECT_EQ(dc.getMargin(), 3);
    EXPECT_FALSE(dc.getTransparent());
    EXPECT_FALSE(dc.getAlphaLayer());
    EXPECT_FALSE(dc.getVirtualLayer());
    EXPECT_FALSE(dc.getMonospacing());
    EXPECT_EQ(dc.getMonospaceWidth(), 12);
    EXPECT_EQ(dc.getDrawColor(), 0);
}

TEST(DeviceContextTest, DefaultsAndGeometry)
{
    RecordingContext dc;
    expectDefaults(dc);
    uint32_t w, h, bpp;
    dc.getScreenSize(w, h, bpp);
    EXPECT_EQ(w, 800u);
    EXPECT_EQ(h, 600u);
    EXPECT_EQ(bpp, 2u);
    EXPECT_EQ(dc.getForegroundColor(), 0x0000);
    EXPECT_EQ(dc.getBackgroundColor(), 0xFFFF);
    // The foreground and background are looked up from the colour scheme, so choosing scheme 23
    // changes the answer without a background being set.
    dc.setColor(23);
    EXPECT_EQ(dc.getBackgroundColor(), 0x0200);
    // Only the screen copies, stretches and shows layers.
    uint16_t buffer[4];
    EXPECT_FALSE(dc.copyScreen(buffer));
    EXPECT_FALSE(dc.stretchVirtualToScreen(0, 10, 0, 10, 0, 5, 0, 5));
    EXPECT_FALSE(dc.showVirtualLayer());
}

TEST(DeviceContextTest, OutOfRangeSettersAreIgnored)
{
    struct Case {
        const char* name;
        std::function<void(DeviceContext&)> set;
    };
    // The values lie just outside the accepted ranges: schemes 0 to 26, fonts 0 to 4,
    // justifications 0 to 2, sizes above 0 and margins from 0.
    const Case cases[] = {
        {"scheme 27", [](DeviceContext& dc) { dc.setColor(27); }},
        {"scheme -1", [](DeviceContext& dc) { dc.setColor(-1); }},
        {"font -1", [](DeviceContext& dc) { dc.setFont(-1); }},
        {"font 5", [](DeviceContext& dc) { dc.setFont(5); }},
        {"size 0", [](DeviceContext& dc) { dc.setFontSize(0); }},
        {"justification 3", [](DeviceContext& dc) { dc.setJustification(3); }},
        {"justification -1", [](DeviceContext& dc) { dc.setJustification(-1); }},
        {"margin -1", [](DeviceContext& dc) { dc.setMargin(-1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh context for each case, so that one setter's effect can't hide another's and
        // every other field is checked as well.
        RecordingContext dc;
        c.set(dc);
        expectDefaults(dc);
    }
    // The other side of the same limits: the last values that must still be accepted.
    RecordingContext edges;
    edges.setColor(26);
    edges.setFont(4);
    edges.setJustification(0);
    edges.setMargin(0);
    EXPECT_EQ(edges.getColor(), 26);
    EXPECT_EQ(edges.getFont(), 4);
    EXPECT_EQ(edges.getJustification(), 0);
    EXPECT_EQ(edges.getMargin(), 0);
}

TEST(DeviceContextTest, MonospaceWidthFollowsTheFontSize)
{
    RecordingContext dc;
    dc.setFontSize(30);
    EXPECT_EQ(dc.getMonospaceWidth(), 30);
    // The refused size must not reach the width either, which stays at 30.
    dc.setFontSize(-4);
    EXPECT_EQ(dc.getMonospaceWidth(), 30);
}

TEST(DeviceContextTest, PopRestoresEveryFieldInStackOrder)
{
    RecordingContext dc;
    dc.pushState();
    setAll(dc);
    // The second save holds colour 9 and the first holds the defaults. The first pop therefore
    // turns colour 3 back into 9, and the second turns 9 into 0.
    dc.pushState();
    dc.setColor(3);
    dc.setDrawColor(0x0F0F);
    EXPECT_EQ(dc.getSavedStateCount(), 2);

    dc.popState();
    EXPECT_EQ(dc.getColor(), 9);
    EXPECT_EQ(dc.getDrawColor(), 0x1234);
    EXPECT_EQ(dc.getEncoding(), 0x41424344u);
    EXPECT_TRUE(dc.getVirtualLayer());
    dc.popState();
    expectDefaults(dc);
    EXPECT_EQ(dc.getSavedStateCount(), 0);

    setAll(dc);
    dc.popState();  // nothing saved: nothing changes
    EXPECT_EQ(dc.getColor(), 9);
    EXPECT_EQ(dc.getFont(), 4);
}

TEST(DeviceContextTest, CopiesStartWithoutSavedStatesOrGlyphs)
{
    ScrContext original;
    setAll(original);
    original.pushState();
    // The copy takes the field values but begins with an empty stack: the original holds one saved
    // state, the copy reports 0.
    ScrContext copy(original);
    EXPECT_EQ(copy.getSavedStateCount(), 0);
    EXPECT_EQ(copy.getColor(), 9);
    EXPECT_EQ(copy.getDrawColor(), 0x1234);
    copy.popState();
    EXPECT_EQ(copy.getColor(), 9);

    // Assignment between screen contexts keeps the target's own draw colour.
    ScrContext control;
    control.setDrawColor(0x00F8);
    // Differs from copy construction in one field: colour scheme 9 and size 20 are taken over,
    // while the draw colour set a line earlier stays.
    control = original;
    EXPECT_EQ(control.getDrawColor(), 0x00F8);
    EXPECT_EQ(control.getColor(), 9);
    EXPECT_EQ(control.getFontSize(), 20);
    EXPECT_EQ(control.getSavedStateCount(), 0);
}

TEST(DeviceContextTest, LiveContextsAreCounted)
{
    // Counts are compared with this starting value, since the counter covers contexts alive
    // elsewhere in the process.
    int32_t before = DeviceContext::liveContexts();
    {
        ScrContext a;
        // A copy-constructed context must be counted like any other, or its destruction would
        // leave the counter one too low.
        ScrContext b(a);
        RecordingContext c;
        EXPECT_EQ(DeviceContext::liveContexts(), before + 3);
        // Bytes are reckoned with the size of the base class, whatever the derived type.
        EXPECT_EQ(DeviceContext::liveContextBytes(), static_cast<uint32_t>(before + 3) * sizeof(DeviceContext));
    }
    EXPECT_EQ(DeviceContext::liveContexts(), before);
}

TEST(DeviceContextTest, StatisticsDescribeTheCurrentContext)
{
    RecordingContext dc;
    dc.pushState();
    dc.setColor(5);
    dc.setTransparent(true);
    dc.setVirtualLayer(true);
    // Starts right before the dump, because the whole log is compared line by line.
    LogCapture log;
    dumpDeviceContextStatistics(gOtLog, dc);
    // The live counts are read at run time rather than written out, as they depend on what else is
    // alive. The remaining texts must match the dump to the letter, and the values 1, 5 and the
    // two modes come from the calls above.
    std::vector<std::string> expected = {
        "**** DeviceContext Statistics: ****",
        std::to_string(DeviceContext::liveContexts()) + " Device Contexts stored in " +
            std::to_string(DeviceContext::liveContextBytes()) + " bytes of memory",
        "1 Device Context structures in current context stack",
        "Current context:",
        "Font = 0, Encoding = unic, Font Characeter Size = 12",
        "Color = 5, Justification = 2, margin = 3",
        "Transparent mode is on",
        "Monospacing is off",
        "Monospace width = 12",
        "Drawing on Virtual Layer",
        "Total Glyphs Drawn = 0",
    };
    EXPECT_EQ(log.lines(), expected);
}

}  // namespace
