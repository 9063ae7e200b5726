/*
 * Draws one feature as a panel, the view on the left and text rows on the right, and prints the
 * same panel through the virtual layer. drawFeaturePanel remembers the view square, draws the
 * picture or the view, then walks the rows twice: PanelText first measures them, then draws them
 * lined up. Before the view is drawn, the feature may be exchanged for that of the current program
 * step. The build line comes last and sets the rectangle for changing the choice. printFeatureView
 * sends the same drawing to the output client and then asks for a repaint.
 */
#include "screens/core/FeaturePanel.h"
#include "screens/core/ArchiveViewClient.h"
#include "screens/core/ScreenClients.h"

#include "features/core/AngleFeature.h"
#include "features/core/Feature.h"
#include "features/core/FeatureConstruction.h"
#include "features/core/FeatureList.h"
#include "features/core/FeatureRows.h"
#include "features/core/MagicFeature.h"
#include "features/core/VideoImageFeature.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/FrameBuffer.h"
#include "graphicsapi/core/ScrContext.h"
#include "graphicsapi/partview/FsDraw.h"
#include "misc/SystemConfig.h"
#include "programs/core/ProgramCursor.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStep.h"
#include "screens/core/FeatureViewState.h"
#include "screens/core/MainState.h"
#include "screens/core/MainTopLeftWindow.h"
#include "screens/core/PrintSession.h"
#include "screens/core/ProgramStepPrintFeatureView.h"
#include "services/Archive.h"
#include "string/String.h"
#include "text/TextList.h"
#include "ui/MessageBoxWindow.h"
#include "ui/PaintScheduler.h"

#include <algorithm>

// Set by drawFeaturePanel for a valid feature only, so an empty one leaves the last square in
// place. A print moves it to the page's square until the next panel is drawn.
ScrRect gFeatureViewRect;

namespace {

constexpr uint32_t kDegreeSign = 176;
constexpr int32_t kLabelColumn = 330;
// Five pixels past the label column. The label's width is added on top, so the 5 is the gap
// between a label and its value.
constexpr int32_t kValueColumn = 335;
constexpr int32_t kRowStep = 30;
constexpr int32_t kTextSize = 20;
constexpr int32_t kSuffixSize = 8;
// The panel's texts end this far inside its right edge.
constexpr int32_t kRightInset = 6;
constexpr int32_t kLabelFont = 0;
constexpr int32_t kPanelSymbolFont = 2;
constexpr int32_t kLabelColor = 8;
constexpr int32_t kDatumColor = 12;
constexpr int32_t kFailColor = 17;
constexpr int32_t kImageTextColor = 7;
constexpr uint16_t kPanelFill = 0x1CE7;
constexpr uint16_t kPanelBorder = 0xD39C;
constexpr uint16_t kImageEdge = 248;
constexpr uint16_t kPanelWhite = 0xFFFF;
// The printed band: the panel below a title, copied from the virtual layer.
constexpr int32_t kPrintWidth = 663;
constexpr int32_t kPrintHeight = 463;
constexpr int32_t kScreenRow = 800;

int32_t textWidth(DeviceContext& dc, const String& text)
{
    TextExtent extent;
    getTextExtent(dc, text, extent);
    return extent.width;
}

// The font change is undone before returning, so a caller can measure in one font while it draws
// in another.
int32_t widthIn(DeviceContext& dc, int32_t font, const String& text)
{
    dc.pushState();
    dc.setFont(font);
    const int32_t width = textWidth(dc, text);
    dc.popState();
    return width;
}

// Draws at the baseline y from x; answers the x after the text.
int32_t put(DeviceContext& dc, const String& text, int32_t x, int32_t y, int32_t font, int32_t color)
{
    dc.setFont(font);
    dc.setColor(color);
    int32_t penX = x, penY = y;
    drawString(dc, text, penX, penY);
    return x + textWidth(dc, text);
}

struct Row {
    String label;
    String suffix;
    String value;
    // The row's value kind is its label's font: an angle's Greek letter is the symbol font's.
    int32_t labelFont = kLabelFont;
};

// One Row is reused from index to index, so the label font goes back to plain first; otherwise a
// symbol font could carry over into the next row. The action and the toggle are dropped because
// the panel only shows the row. False ends the caller's loop.
bool resultRow(Feature& feature, int32_t index, Row& row)
{
    QuickString valueAction;
    LabelToggle labelToggle = LabelToggle::kNone;
    row.labelFont = kLabelFont;
    return feature.getResultRow(index, row.label, row.suffix, row.value, valueAction, row.labelFont, labelToggle);
}

bool infoRow(Feature& feature, int32_t index, Row& row)
{
    row.labelFont = kLabelFont;
    return feature.getInfoRow(index, row.label, row.suffix, row.value, row.labelFont);
}

// The widest label and integer part over the rows whose value has a decimal mark.
struct Alignment {
    int32_t label = 0;
    int32_t integer = 0;
};

// Lines up the values of a panel on their decimal marks. It works in two passes: measure must have
// seen all rows before the first draw, since a wider row found later would shift the column under
// rows already drawn.
class PanelText {
public:
    PanelText(DeviceContext& dc, int32_t left, int32_t right, bool fail)
        : mDc(dc), mLeft(left), mRight(right), mFail(fail)
    {}

    void measure(const Row& row)
    {
        // A value without a mark, such as a plain word, has no place in the column and must not
        // widen it.
        if (!hasDecimalMark(row.value))
            return;
        mDc.pushState();
        mDc.setFont(valueFont());
        mAlign.label = std::max(mAlign.label, textWidth(mDc, row.label));
        mAlign.integer = std::max(mAlign.integer, integerPartWidth(mDc, row.value));
        mDc.popState();
    }

    void draw(const Row& row, int32_t y, int32_t labelColor, int32_t valueColor)
    {
        const int32_t x = mLeft + kLabelColumn;
        const int32_t afterLabel = put(mDc, row.label, x, y, row.labelFont, labelColor);
        if (row.suffix.length() > 0) {
            // The size is context state that put does not restore, so it is set back at once;
            // otherwise the value after a suffix would come out at size 8.
            mDc.setFontSize(kSuffixSize);
            put(mDc, row.suffix, afterLabel, y, kLabelFont, labelColor);
            mDc.setFontSize(kTextSize);
        }
        // Start for a value without a mark: 5 pixels after its own label, whatever the other rows
        // hold.
        int32_t valueX = mLeft + kValueColumn + widthIn(mDc, row.labelFont, row.label);
        // integerPartWidth measures in the context's current font, which the label has just
        // changed, so the value font is set before it is asked. With a widest label of 20 and a
        // widest integer part of 30, a value whose integer part is 20 wide starts at left + 335 +
        // 20 + 30 - 20 = left + 365. Its mark then falls at left + 385, as it does for the other
        // marked rows.
        mDc.setFont(valueFont());
        if (hasDecimalMark(row.value))
            valueX = mLeft + kValueColumn + mAlign.label + mAlign.integer - integerPartWidth(mDc, row.value);
        putWithin(mDc, row.value, valueX, y, valueFont(), mFail ? kFailColor : valueColor, mRight);
    }

    // Used for measuring as well as drawing, so failed values, which have a font of their own,
    // still line up.
    int32_t valueFont() const { return mFail ? 3 : 1; }

private:
    DeviceContext& mDc;
    int32_t mLeft;
    int32_t mRight;
    bool mFail;
    Alignment mAlign;
};

// The step's feature in place of the selected one while the list shows the program.
void takeProgramFeature(CountPtr<Feature>& feature)
{
    // The reference is only overwritten when the cursor yields a step with a valid feature; in all
    // other cases the selected feature stays.
    if (!gFeatureList.isValid() || !gFeatureList->getDprog())
        return;
    CountPtr<ProgramStep> step;
    CountPtr<Feature> stepFeature;
    if (gProgramCursor.getCurrentStep(step) && step.isValid() && step->getFeature(stepFeature) && stepFeature.isValid())
        feature = stepFeature;
}

void drawImageSquare(DeviceContext& dc, const ScrRect& square, Feature& feature)
{
    drawShadedBox(dc, square.getLeft(), square.getRight(), square.getTop(), square.getBottom(), kImageEdge, kPanelFill,
                  2, 0);
    // The message below serves two cases: the feature is not a VideoImageFeature, or the archive
    // could not draw its image. The context's layer is passed along so that a print gets the
    // picture on the virtual layer too.
    auto* image = dynamic_cast<VideoImageFeature*>(&feature);
    if (image != nullptr &&
        archiveViewClient().drawArchivedImage(image->getImageId(), square.getLeft() + 1, square.getTop() + 53,
                                              square.getWidth() - 4, square.getHeight() - 108, dc.getVirtualLayer()))
        return;
    dc.pushState();
    dc.setColor(kImageTextColor);
    dc.setFontSize(kTextSize);
    drawTextLine(dc, currentText("ImageNotAvailable"), square.getLeft(), square.getRight(), square.getTop(),
                 square.getBottom(), true, false);
    dc.popState();
}

// The colon after a build line's label, in the symbol font: after a gap behind a construction's
// type, right after the label elsewhere (as the DRO pane writes "Fit:").
int32_t putColon(DeviceContext& dc, int32_t x, int32_t y, int32_t gap)
{
    // The symbol font and the colour are undone here, so only the returned x matters to the
    // caller.
    dc.pushState();
    const int32_t after = put(dc, String(":"), x + gap, y, kPanelSymbolFont, kLabelColor);
    dc.popState();
    return after;
}

// Three cases are tried in order and the first that applies is drawn: constructions, then fits,
// then recognised types. If none applies, nothing is drawn and the choice rectangle keeps whatever
// the caller had in it.
void drawBuildLine(DeviceContext& dc, Feature& feature, int32_t left, int32_t right, int32_t y, ScrRect& choice)
{
    const int32_t x = left + kLabelColumn;
    CountPtr<ConstructionList> constructions = feature.binding().getConstructionList();
    // The touch area is 150 by 150 and centred in height on the baseline: for y = 300 it starts at
    // 225.
    const auto setChoice = [&] { choice.set(x, y - 75, 150, 150, ScrRect::kOriginSize); };
    if (constructions.isValid() && constructions->count() >= 1) {
        setChoice();
        int32_t after = put(dc, currentText("ConstructionType"), x, y, kLabelFont, kLabelColor);
        // The colon marks a real choice; with a single construction the name follows the label
        // directly.
        if (constructions->count() > 1)
            after = putColon(dc, after, y, 5);
        String name;
        auto* angle = dynamic_cast<AngleFeature*>(&feature);
        // An angle of type 0 with at least one point is named by its angle type; other features
        // take the name of the construction in use, or stay blank if there is none.
        if (angle != nullptr && feature.getType() == 0 && feature.counts().getPointCount() >= 1) {
            name = AngleFeature::getAngleTypeName(angle->getAngleType());
        } else {
            CountPtr<Construction> used = feature.binding().getConstruction();
            if (used.isValid())
                name = used->getText();
        }
        putWithin(dc, name, after + 5, y, kLabelFont, 0, right);
        return;
    }
    TextArray fits;
    // Only a measured feature is asked for fits. An empty list falls through to the recognised
    // types.
    if (feature.counts().getOrigin() == Feature::kMeasured) {
        feature.getFitNames(fits);
        if (fits.count() > 0) {
            setChoice();
            int32_t after = put(dc, currentText("Fit"), x, y, kLabelFont, kLabelColor);
            after = putColon(dc, after, y, 0);
            putWithin(dc, feature.getFitName(), after + 5, y, kLabelFont, 0, right);
            return;
        }
    }
    Array<int32_t> candidates;
    // The flag is tested first, so candidates are only looked up for a magic feature. A single
    // candidate leaves nothing to choose and gets no line.
    if (feature.flags().isMagic() && getMagicCandidates(feature, candidates) && candidates.count() > 1) {
        setChoice();
        int32_t after = put(dc, currentText("ConstructionType"), x, y, kLabelFont, kLabelColor);
        after = putColon(dc, after, y, 0);
        putWithin(dc, feature.getTypeText(), after + 5, y, kLabelFont, 0, right);
    }
}

}  // namespace

int32_t putWithin(DeviceContext& dc, const String& text, int32_t x, int32_t y, int32_t font, int32_t color,
                  int32_t right, int32_t smallest)
{
    // Font, colour, margin and justification are changed only inside this push and pop. Margin 0
    // and left justification make the text start exactly at x.
    dc.pushState();
    dc.setFont(font);
    dc.setColor(color);
    dc.setMargin(0);
    dc.setJustification(DeviceContext::kLeft);
    FontMetrics metrics;
    getFontMetrics(dc, metrics);
    // This call takes a top and a bottom instead of a baseline, so the box is built around y from
    // the font's ascent and descent.
    drawShrinkingText(dc, text, x, right, y - metrics.maxAscent, y + metrics.maxDescent, smallest);
    // Measured before the state is popped, while the text's font is still set. With x = 100 and
    // right = 200, a text 60 wide answers 160 and one 150 wide answers 200.
    const int32_t after = x + std::min(textWidth(dc, text), right - x);
    dc.popState();
    return after;
}

bool hasDecimalMark(const String& text)
{
    for (uint32_t i = 0; i < text.length(); ++i) {
        if (text[i] == '.' || text[i] == kDegreeSign)
            return true;
    }
    return false;
}

int32_t integerPartWidth(DeviceContext& dc, const String& text)
{
    // Without a mark the loop runs to the end and the whole text is measured. "-12.5" gives the
    // width of "-12", sign included.
    String integer;
    for (uint32_t i = 0; i < text.length() && text[i] != '.' && text[i] != kDegreeSign; ++i)
        integer += text[i];
    return textWidth(dc, integer);
}

// The feature is passed by reference because the caller's pointer may be exchanged for the program
// step's feature. An empty feature draws nothing and leaves the choice rectangle and
// gFeatureViewRect alone.
void drawFeaturePanel(DeviceContext& dc, const ScrRect& panel, CountPtr<Feature>& feature, bool fail, ScrRect& choice)
{
    if (!feature.isValid())
        return;
    const int32_t left = panel.getLeft(), top = panel.getTop();
    const ScrRect square(left + 5, top + 5, left + 296, top + 296);
    gFeatureViewRect = square;
    // Type 14 shows its archived picture and skips the program step's exchange; other types go
    // through the view state, whose touch handling relies on the square passed here.
    if (feature->getType() == 14) {
        drawImageSquare(dc, square, *feature);
    } else {
        drawRoundedBox(dc, square.getLeft(), square.getRight(), square.getTop(), square.getBottom(),
                       gFeatureViewState.isRotating() ? 0 : kPanelBorder, kPanelFill, true, true, 2, 16);
        // Must come before the view and before the rows are read, so that both show the same
        // feature.
        takeProgramFeature(feature);
        gFeatureViewState.drawFeature(dc, square, feature, false);
    }

    const bool touchMachine = gSystemConfig.isFull3D();
    const bool guide = isProgramGuideActive();
    // -1 means no limit. While the program guide is active, a full 3D machine gets no text at all,
    // and other machines get only the first 3 result rows with a Z axis or 2 without; the
    // information rows, count and build line are left out.
    int32_t rowLimit = -1;
    if (guide) {
        if (touchMachine)
            return;
        rowLimit = gSystemConfig.isZAxisEnabled() ? 3 : 2;
    }
    Feature& shown = *feature;
    dc.pushState();
    dc.setFont(kLabelFont);
    dc.setFontSize(kTextSize);
    // Within the panel and the screen.
    const int32_t right = std::min(panel.getRight(), kScreenRow - 1) - kRightInset;
    PanelText text(dc, left, right, fail);
    Row row;
    // First pass: result and information rows are measured together, so both groups share one
    // column of marks. The limits must match those of the drawing loops below.
    for (int32_t i = 0; (rowLimit < 0 || i < rowLimit) && resultRow(shown, i, row); ++i)
        text.measure(row);
    for (int32_t i = 0; !guide && infoRow(shown, i, row); ++i)
        text.measure(row);

    // Baseline of the first row. With top = 60 and three results the rows stand at 90, 120 and
    // 150, and the information rows start at 195 after the extra 15.
    int32_t y = top + 30;
    for (int32_t i = 0; (rowLimit < 0 || i < rowLimit) && resultRow(shown, i, row); ++i) {
        // The row index is what ties a result to its datum element, so i must count the rows as
        // getResultRow does.
        const bool element = featureConstruction::isDatumElement(shown, i);
        text.draw(row, y, element ? kDatumColor : kLabelColor, element ? kDatumColor : 0);
        y += kRowStep;
    }
    if (!guide) {
        y += 15;
        for (int32_t i = 0; infoRow(shown, i, row); ++i) {
            text.draw(row, y, kLabelColor, 0);
            y += kRowStep;
        }
        const int32_t x = left + kLabelColumn;
        int32_t after = put(dc, featureRows::getCountLabel(shown), x, y, kLabelFont, kLabelColor);
        put(dc, featureRows::getCountText(shown), after + 5, y, 1, 0);
        y += kRowStep;
        // Only a full 3D machine shows the coordinate system and projection; elsewhere the build
        // line moves up by one row.
        if (touchMachine) {
            after = put(dc, currentText("UCSLabel"), x, y, kLabelFont, kLabelColor);
            after = put(dc, shown.values().getUcsText(), after + 5, y, 1, 0);
            after = put(dc, currentText("ProjPlnLabel"), after + 5, y, kLabelFont, kLabelColor);
            put(dc, shown.values().getProjectionText(), after + 5, y, 1, 0);
            y += kRowStep;
        }
        drawBuildLine(dc, shown, left, right, y, choice);
    }
    dc.popState();
}

bool printFeatureView(const CountPtr<Feature>& feature)
{
    // Leaves before anything is drawn, and without the failure box.
    if (refusedWhilePrinting("feature view"))
        return false;
    bool printed = false;
    ScrContext dc;
    dc.setVirtualLayer(true);
    if (feature.isValid()) {
        pushTitleMessage(currentText("Printing"));
        dc.fillRect(0, kScreenRow - 1, 0, 599, kPanelWhite);
        // gFsDraw has a context of its own, so it is switched to the virtual layer separately from
        // dc, and switched back as soon as the panel is drawn.
        gFsDraw.getContext().setVirtualLayer(true);
        dc.setFontSize(24);
        drawText(dc, feature->getLabel(), 0, kPrintWidth, 0, 50, true, false, 0);
        // A copy, because drawFeaturePanel may exchange the pointer it is given. The choice
        // rectangle goes to a scratch one, as a page cannot be touched.
        CountPtr<Feature> shown = feature;
        ScrRect scratch;
        drawFeaturePanel(dc, ScrRect(0, 60, kPrintWidth, kPrintHeight), shown, false, scratch);
        gFsDraw.getContext().setVirtualLayer(false);
        const uint16_t* page = gFrameBuffer.virtualLayer();
        // A missing layer counts as not printed. The layer's rows are 800 pixels long although
        // only 663 are printed, so the row length is passed as well.
        printed = page != nullptr && outputClient().printScreenPage(page, kPrintWidth, kPrintHeight, kScreenRow);
        // The step is recorded whatever the printer answered, and it holds the id of gLastFeature.
        if (gProgramManager.isRecording() && gLastFeature.isValid())
            gProgramManager.addStep(new ProgramStepPrintFeatureView(gLastFeature->getId()));
        clearTitleMessages();
    }
    if (!printed)
        showMessageBox(currentText("ImagePrintFailure"), 0, 0, 10, nullptr, true, 400, 170);
    // Runs after success and failure alike: dc still points at the virtual layer, so this wipes
    // the page from it before the repaint is requested.
    dc.fillRect(0, kScreenRow - 1, 0, 599, kPanelWhite);
    gFsDraw.eraseAll();
    gPaintScheduler.requestPaint();
    gPaintScheduler.flush();
    return printed;
}
