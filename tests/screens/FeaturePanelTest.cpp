#include "ScreenFixture.h"
#include "partprograms/ProgramControl.h"
#include "support/fakes/MainLoopSteps.h"
#include "support/fakes/ProgramFiles.h"
#include "support/fakes/ReportsFake.h"

#include "clientex/HostShell.h"
#include "constructions/Construction.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "geometry/core/MathPoint.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "misc/TimerCmdList.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramRun.h"
#include "programs/core/ProgramStore.h"
#include "screens/core/FeaturePanel.h"
#include "screens/core/FeatureViewState.h"
#include "screens/core/MainTopLeftWindow.h"
#include "screens/core/ProgramStepPrintFeatureView.h"
#include "storage/TokenFile.h"
#include "ui/MessageBoxWindow.h"

#include <optional>
#include <string>
#include <vector>

namespace {

// Every glyph drawn: where, in which font and colour scheme.
struct PanelGlyph {
    int32_t x, y, font, color;
};

struct PanelGlyphContext : ScrContext {
    std::vector<PanelGlyph> glyphs;
    bool drawGlyphBitmap(const void* bitmap, bool preColoured, uint32_t rows, uint32_t width, uint32_t x,
                         uint32_t y) override
    {
        glyphs.push_back({int32_t(x), int32_t(y), getFont(), getColor()});
        return ScrContext::drawGlyphBitmap(bitmap, preColoured, rows, width, x, y);
    }
};

struct PanelRow {
    const char* label;
    const char* value;
    // The value kind, the label's font.
    int32_t kind = 0;
};

// A feature with the rows of the test and what the panel asks of it.
struct PanelRowFeature : Feature {
    // Built from four parents: the count line reads "NumFeatures 4".
    PanelRowFeature() { counts().setFeatureCount(4); }
    std::vector<PanelRow> results, infos;
    int32_t datumRow = -1;
    bool getResultRow(int32_t row, String& label, String& second, String& value, QuickString&, int32_t& kind,
                      LabelToggle&) override
    {
        if (row < 0 || row >= int32_t(results.size()))
            return false;
        label = results[row].label;
        second = "";
        value = results[row].value;
        kind = results[row].kind;
        return true;
    }
    bool getInfoRow(int32_t row, String& label, String& second, String& value, int32_t& kind) override
    {
        if (row < 0 || row >= int32_t(infos.size()))
            return false;
        label = infos[row].label;
        second = "";
        value = infos[row].value;
        kind = infos[row].kind;
        return true;
    }
    String getLabel() override { return String("CIR1"); }
};

std::vector<std::string> gPanelBoxes;

void closePanelBoxes(void*)
{
    MessageBoxWindow* box = MessageBoxWindow::innermost();
    if (box == nullptr || !box->isRunning())
        return;
    gPanelBoxes.push_back(plainText(box->getMessageText()));
    box->close(false);
}

// The printed page of the panel: a pixel in the view and one beside it.
struct PanelPrinter : ReportsFake {
    PanelPrinter() { sampleAt = {{150, 200}, {310, 200}}; }
};

class FeaturePanelTest : public ScreenTest {
    // Recorded programs are saved as files, which hold the part.
    ProgramFilesScope mProgramFiles;

protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        takeFontsAndTexts();
        for (const char* key : {"ConstructionType", "Fit", "UCSLabel", "ProjPlnLabel", "Printing", "ImagePrintFailure",
                                "ImageNotAvailable", "ConMid"})
            gCurrentText->insert(key, String(std::string(key) == "ConMid" ? "Mid" : key));
        mFull3d = gSystemConfig.isFull3D();
        gSystemConfig.setFull3D(false);
        gFeatureViewState = FeatureViewState();
        gFeatureList = new FeatureList;
        addIdleCallback(closePanelBoxes, nullptr);
        mSteps.emplace();
        gPanelBoxes.clear();
    }
    void TearDown() override
    {
        mSteps.reset();
        removeIdleCallback(closePanelBoxes);
        gProgramStore.resetStore();  // the recording of the printing test
        gProgramControl.resetRun();
        gLastFeature = nullptr;
        gFeatureList = nullptr;
        gFeatureViewState = FeatureViewState();
        gSystemConfig.setFull3D(mFull3d);
        giveBackFontsAndTexts();
        ScreenTest::TearDown();
    }
    // The panel as the centre pane draws it in the feature view.
    std::vector<PanelGlyph> drawPanel(PanelRowFeature* feature, bool fail)
    {
        mFeature = feature;
        PanelGlyphContext dc;
        drawFeaturePanel(dc, ScrRect(156, 115, 799, 508), mFeature, fail, mChoice);
        return dc.glyphs;
    }
    // Where the first glyph of the text stands when its pen starts at 0.
    static int32_t bearing(const char* text, int32_t font)
    {
        PanelGlyphContext dc;
        dc.setFont(font);
        dc.setFontSize(20);
        int32_t x = 0, y = 100;
        drawString(dc, String(text), x, y);
        return dc.glyphs.empty() ? -1000 : dc.glyphs[0].x;
    }
    static int32_t width(const char* text, int32_t font)
    {
        ScrContext dc;
        dc.setFont(font);
        dc.setFontSize(20);
        TextExtent extent;
        getTextExtent(dc, String(text), extent);
        return extent.width;
    }

    CountPtr<Feature> mFeature;
    ScrRect mChoice;
    bool mFull3d = false;
    std::optional<MainLoopSteps> mSteps;
};

TEST_F(FeaturePanelTest, theViewSquareAndValuesLinedUpOnTheirMarks)
{
    auto* feature = new PanelRowFeature;
    feature->results = {{"R1", "12.345"}, {"R2", "1.5"}, {"R3", "45\xB0"}};
    feature->infos = {{"Form", "7"}};
    fillScreen(0x1234);
    const std::vector<PanelGlyph> glyphs = drawPanel(feature, false);
    EXPECT_EQ(gFeatureViewRect, ScrRect(161, 120, 452, 411));
    EXPECT_EQ(pixel(300, 260), 0x1CE7);
    EXPECT_EQ(pixel(161, 260), 0xD39C);
    EXPECT_EQ(pixel(160, 260), 0x1234);

    // Labels of two glyphs, then the value, row by row; the information row after them.
    ASSERT_GE(glyphs.size(), 23U);
    const PanelGlyph& dot0 = glyphs[2 + 2];
    const PanelGlyph& dot1 = glyphs[8 + 2 + 1];
    const PanelGlyph& degree = glyphs[13 + 2 + 2];
    EXPECT_EQ(dot0.x, dot1.x);
    EXPECT_EQ(degree.x - bearing("\xB0", 1), dot0.x - bearing(".", 1));
    EXPECT_EQ(glyphs[0].x - bearing("R", 0), 156 + 330);
    EXPECT_EQ(glyphs[0].color, 8);
    EXPECT_EQ(glyphs[2].font, 1);
    EXPECT_EQ(glyphs[2].color, 0);
    // The value without a mark 5 pixels after its own label.
    const PanelGlyph& seven = glyphs[18 + 4];
    EXPECT_EQ(seven.x - bearing("7", 1), 156 + 330 + width("Form", 0) + 5);
}

TEST_F(FeaturePanelTest, failedValuesAreDrawnInTheFailFontAndColour)
{
    auto* feature = new PanelRowFeature;
    feature->results = {{"R1", "12.345"}, {"R2", "3"}};
    feature->infos = {{"F", "0.5"}};
    const std::vector<PanelGlyph> glyphs = drawPanel(feature, true);
    // R1 12.345 R2 3 F 0.5, then the count line.
    ASSERT_GE(glyphs.size(), 15U);
    const int valueGlyphs[] = {2, 3, 4, 5, 6, 7, 10, 12, 13, 14};
    for (int i : valueGlyphs) {
        EXPECT_EQ(glyphs[i].font, 3) << i;
        EXPECT_EQ(glyphs[i].color, 17) << i;
    }
    for (int i : {0, 1, 8, 9, 11}) {
        EXPECT_EQ(glyphs[i].font, 0) << i;
        EXPECT_EQ(glyphs[i].color, 8) << i;
    }
}

// An angle's row names it by a Greek letter, the symbol font's "p" (phi) and "t" (theta), as the
// data page does: the row's value kind is its label's font, in the result rows and the others.
TEST_F(FeaturePanelTest, anAnglesLabelIsDrawnInTheFontOfItsRow)
{
    auto* feature = new PanelRowFeature;
    feature->results = {{"X", "20.0", 0}, {"p", "180\xB0", 2}};
    feature->infos = {{"t", "0\xB0", 2}, {"F", "3", 0}};
    const std::vector<PanelGlyph> glyphs = drawPanel(feature, false);
    // X 20.0 p 180° t 0° F 3
    ASSERT_GE(glyphs.size(), 15U);
    const struct {
        int glyph, font;
    } labels[] = {{0, 0}, {5, 2}, {10, 2}, {13, 0}};
    for (const auto& label : labels)
        EXPECT_EQ(glyphs[label.glyph].font, label.font) << label.glyph;
    for (int value : {1, 6, 11, 14})
        EXPECT_EQ(glyphs[value].font, 1) << value;
}

TEST_F(FeaturePanelTest, theBuildLineNamesTheConstructionWithAColonOnlyForAChoice)
{
    for (int constructions : {1, 2}) {
        auto* feature = new PanelRowFeature;
        CountPtr<ConstructionList> list(new ConstructionList);
        for (int i = 0; i < constructions; ++i)
            list->append(CountPtr<Construction>(new Construction(String("ConMid"), String("Mid"), 1, 7, nullptr)));
        feature->binding().setConstructionList(list);
        CountPtr<Construction> first;
        ASSERT_TRUE(list->get(0, first));
        feature->binding().setConstruction(first);
        mChoice = ScrRect();
        const std::vector<PanelGlyph> glyphs = drawPanel(feature, false);
        // The count line's "NumFeatures 4", then "ConstructionType", the colon in the symbol font, "Mid".
        int symbol = 0;
        for (const PanelGlyph& glyph : glyphs)
            symbol += glyph.font == 2 ? 1 : 0;
        EXPECT_EQ(symbol, constructions > 1 ? 1 : 0) << constructions;
        ASSERT_GE(glyphs.size(), 3U);
        const PanelGlyph& lastName = glyphs.back();
        EXPECT_EQ(lastName.color, 0);
        EXPECT_EQ(mChoice, ScrRect(156 + 330, 115 + 30 + 15 + 30 - 75, 150, 150, ScrRect::kOriginSize));
    }
}

TEST_F(FeaturePanelTest, printingRecordsOneStepAndAFailureShowsItsBox)
{
    PanelPrinter printer;
    auto* feature = new PanelRowFeature;
    feature->results = {{"R1", "1.5"}};
    feature->setMathFeat(CountPtr<MathFeat>(new MathPoint));
    CountPtr<Feature> held(feature);
    gFeatureList->add(held);
    gLastFeature = held;

    gProgramManager.beginRecording();
    CountPtr<ProgramSteps> steps;
    ASSERT_TRUE(gProgramManager.getSteps(steps));
    const int32_t before = steps->count();
    EXPECT_TRUE(printFeatureView(held));
    ASSERT_TRUE(gProgramManager.getSteps(steps));
    EXPECT_EQ(steps->count(), before + 1);
    CountPtr<ProgramStep> last;
    ASSERT_TRUE(steps->get(uint32_t(before), last));
    auto* recorded = dynamic_cast<ProgramStepPrintFeatureView*>(&*last);
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(recorded->getFeatureId(), feature->getId());
    gProgramControl.stop();
    ASSERT_EQ(printer.pages.size(), 1U);
    const ReportsFake::Page& page = printer.pages[0];
    EXPECT_EQ(page.width, 663);
    EXPECT_EQ(page.height, 463);
    EXPECT_EQ(page.rowLength, 800);
    // The panel below the title band on a white page.
    EXPECT_EQ(page.sampled, (std::vector<uint16_t>{0x1CE7, 0xFFFF}));
    EXPECT_TRUE(gPanelBoxes.empty());

    // A printer that fails: the box, and the page was still offered.
    printer.printAnswers = false;
    EXPECT_FALSE(printFeatureView(held));
    EXPECT_EQ(printer.pages.size(), 2U);
    EXPECT_EQ(gPanelBoxes, std::vector<std::string>{"ImagePrintFailure"});

    // Nothing selected: only the box, no page.
    gPanelBoxes.clear();
    EXPECT_FALSE(printFeatureView(CountPtr<Feature>()));
    EXPECT_EQ(printer.pages.size(), 2U);
    EXPECT_EQ(gPanelBoxes, std::vector<std::string>{"ImagePrintFailure"});
}

TEST_F(FeaturePanelTest, thePrintStepPrintsTheFeatureOfItsIdAndGoesOnWithoutIt)
{
    PanelPrinter printer;
    CountPtr<Feature> held(new PanelRowFeature);
    held->setMathFeat(CountPtr<MathFeat>(new MathPoint));
    gFeatureList->add(held);

    // The record holds the id alone, and reads back into a step the loader makes from the tag.
    TokenFile out;
    ASSERT_TRUE(out.open("record", "wb", File::kHeap));
    ASSERT_TRUE(ProgramStepPrintFeatureView(held->getId()).save(out));
    out.close();
    const std::vector<uint8_t> bytes(out.getData(), out.getData() + out.getSize());
    registerFeatureViewSteps();
    CountPtr<ProgramStep> step = makeStep(String("ProgramStepPrintFeatView"));
    ASSERT_TRUE(step.isValid());
    TokenFile in;
    ASSERT_TRUE(in.open("record", "rb", File::kHeap, bytes.data(), uint32_t(bytes.size())));
    ASSERT_TRUE(step->load(in));
    in.close();
    EXPECT_EQ(dynamic_cast<ProgramStepPrintFeatureView&>(*step).getFeatureId(), held->getId());
    EXPECT_EQ(step->getTypeName(), String("ProgramStepPrintFeatView"));

    CountPtr<ExecuteStepResult> result;
    step->execute(result, 3);
    EXPECT_EQ(printer.pages.size(), 1U);
    EXPECT_NE(dynamic_cast<ExecuteStepResultNextStep*>(&*result), nullptr);
    EXPECT_FALSE(gProgramRun.isModalShown());

    // Feature 7 is gone: no page, no failure box, and the program goes on.
    ProgramStepPrintFeatureView gone(7);
    ASSERT_NE(held->getId(), 7);
    result = nullptr;
    gone.execute(result, 4);
    EXPECT_EQ(printer.pages.size(), 1U);
    EXPECT_TRUE(gPanelBoxes.empty());
    EXPECT_NE(dynamic_cast<ExecuteStepResultNextStep*>(&*result), nullptr);
}

TEST_F(FeaturePanelTest, thePrintStepsPageShowsTheUsbPrinterAsItsDestination)
{
    for (const char* key : {"SetupPrintDestination", "ListUSBPrinter"})
        gCurrentText->insert(key, String(std::string(key) == "ListUSBPrinter" ? "USB Printer" : "Destination:"));
    PanelGlyphContext page;
    ProgramStepPrintFeatureView(2).paint(page, 0, 0, 0);

    PanelGlyphContext expected;
    expected.setFontSize(20);
    int32_t x = 156, y = 190;
    drawString(expected, String("Destination:"), x, y);
    x += 22;
    drawString(expected, String("USB Printer"), x, y);
    ASSERT_EQ(page.glyphs.size(), expected.glyphs.size());
    ASSERT_FALSE(page.glyphs.empty());
    for (size_t i = 0; i < page.glyphs.size(); ++i) {
        EXPECT_EQ(page.glyphs[i].x, expected.glyphs[i].x) << i;
        EXPECT_EQ(page.glyphs[i].y, expected.glyphs[i].y) << i;
        EXPECT_EQ(page.glyphs[i].color, 0) << i;
    }
}

}  // namespace
