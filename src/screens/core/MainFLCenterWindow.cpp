/*
 * Shows the feature in hand on one of three pages, chosen by gViewMode: values, part view (2) or
 * tolerance (4). paint() picks the feature through shownFeature, draws the page and records
 * rectangles for what can be touched; touchPress later looks the point up in them, so the two must
 * agree on order and count. The tolerance edit windows are made once and added or removed as
 * children by showToleranceWindow. While a program is shown, its current step gets touches and
 * keys before the page does. During a program run the idle callback calls refreshLiveView, which
 * redraws readout and view when the machine has moved.
 */
#include "screens/core/MainFLCenterWindow.h"
#include "screens/core/ArchiveViewClient.h"
#include "screens/core/BusNames.h"
#include "screens/core/ScreenClients.h"

#include "constructions/Construction.h"
#include "containers/Stack.h"
#include "devices/InputEvents.h"
#include "features/core/AngleFeature.h"
#include "features/core/Feature.h"
#include "features/core/FeatureConstruction.h"
#include "features/core/FeatureList.h"
#include "features/core/FeatureRows.h"
#include "features/core/MagicFeature.h"
#include "features/view/FeatureView.h"
#include "geometry/core/CoordinateConverter.h"
#include "geometry/core/Datum.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/FontManager.h"
#include "graphicsapi/core/ScrBitmap.h"
#include "graphicsapi/core/ScrContext.h"
#include "misc/DisplaySettings.h"
#include "misc/SetupSettings.h"
#include "misc/SystemConfig.h"
#include "misc/TimerCmdList.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "programs/core/ProgramCursor.h"
#include "programs/core/ProgramManager.h"
#include "programs/core/ProgramStep.h"
#include "programs/core/ProgramStore.h"
#include "screens/core/FeaturePanel.h"
#include "screens/core/FeatureViewState.h"
#include "screens/core/LivePosition.h"
#include "screens/core/MainState.h"
#include "screens/core/MainWindow.h"
#include "services/Archive.h"
#include "text/TextList.h"
#include "tolerances/core/Tol.h"
#include "tolerances/windows/AngleTolWindows.h"
#include "tolerances/windows/BiDir2TolWindow.h"
#include "tolerances/windows/BiDirPartsTolWindow.h"
#include "tolerances/windows/FormTolWindows.h"
#include "tolerances/windows/ReferenceTolWindows.h"
#include "tolerances/windows/TruePositionTolWindows.h"
#include "ui/DesktopWindow.h"
#include "ui/FillControl.h"
#include "ui/MessageBoxWindow.h"
#include "ui/PaintScheduler.h"
#include "ui/UiLinks.h"

#include <algorithm>
#include <cmath>
#include <new>

MainFLCenterWindow* gFLCenterWindow = nullptr;
// The tolerance whose edit window was last asked for. showToleranceWindow compares it by address,
// so a repaint with the same tolerance leaves the window and what is typed in it alone.
CountPtr<Tol> gShownTolerance;
// Keeps shownFeature, which runs at every paint, from registering the idle callback more than
// once.
bool gLiveViewCallbackSet = false;

namespace {

// The construction-type row of the data page shrinks no further than this to fit the pane.
constexpr int32_t kSmallestTypeRowSize = 8;

constexpr uint16_t kStripColour = 0x5995;
constexpr uint16_t kSeparatorColour = 0x18C6;
constexpr uint16_t kListWhite = 0xFFFF;
constexpr int32_t kZeroWidth = 56;
constexpr int32_t kZeroHeight = 49;
// Half the zero button's label box: inside the picture's frame, so a long translation is drawn
// smaller before it reaches the frame.
constexpr int32_t kZeroLabelHalf = 25;
constexpr int16_t kFeatureListPane = 1023;
constexpr int16_t kTabStrip = 1000;

// Stands in a rectangle list for a row without a touch area. It keeps the list's index equal to
// the row number, and no point on the screen lies in it.
const ScrRect kNoRect(-1, -1, -1, -1);

// The command that runs the toggle a row's label offers; empty where the label takes no touch.
const char* labelToggleCommand(LabelToggle toggle)
{
    switch (toggle) {
    case LabelToggle::kPositionDisplay:
        return cmd::kTogglePositionDisplayMode.text;
    case LabelToggle::kAngleType:
        return cmd::kToggleAngleTypeFlag.text;
    case LabelToggle::kArcRadius:
        return cmd::kToggleArcRadDiaFlag.text;
    case LabelToggle::kCircleRadius:
        return cmd::kToggleCircleRadDiaFlag.text;
    case LabelToggle::kCylinderRadius:
        return cmd::kToggleCylinderRadDiaFlag.text;
    case LabelToggle::kSphereRadius:
        return cmd::kToggleSphereRadDiaFlag.text;
    case LabelToggle::kNone:
        break;
    }
    return "";
}

// The pictures are drawn once in code: a light rounded key for zero and align, and the
// tolerance-group faces (outline, solid and pale red and green).
struct Picture {
    ScrBitmap bitmap;
    // Room for the largest face, 69 x 66. drawRoundedFace doesn't check the size, so a larger
    // picture needs a larger array.
    uint16_t pixels[69 * 66];
};

// Fills the pixels of a key with rounded corners of radius 8. dx and dy tell how far a pixel lies
// inside a corner square and are 0 elsewhere. At (0, 0) both are 8, and 128 > 64 makes it outside;
// at (3, 3) both are 5, and 50 lies between 36 and 64, so it is rim; (8, 8) gives 0 and is fill.
void drawRoundedFace(Picture& p, int32_t w, int32_t h, uint16_t fill, uint16_t rim)
{
    const int32_t r = 8;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            const int32_t dx = x < r ? r - x : (x > w - 1 - r ? x - (w - 1 - r) : 0);
            const int32_t dy = y < r ? r - y : (y > h - 1 - r ? y - (h - 1 - r) : 0);
            const int32_t d2 = dx * dx + dy * dy;
            uint16_t c = fill;
            if (d2 > r * r)
                c = kListWhite;
            else if (d2 > (r - 2) * (r - 2) || x < 2 || y < 2 || x > w - 3 || y > h - 3)
                c = rim;
            p.pixels[y * w + x] = c;
        }
    }
    // The bitmap points into the same Picture's array, so the Picture must stay in place as long
    // as the bitmap is used. The callers keep theirs in static storage.
    p.bitmap.width = static_cast<uint32_t>(w);
    p.bitmap.height = static_cast<uint32_t>(h);
    // The corners were filled with this same white, so drawing with it as the key colour leaves
    // them out.
    p.bitmap.keyColor = kListWhite;
    p.bitmap.pixels = p.pixels;
}

enum class GroupFace { Outline, Red, PaleRed, Green, PaleGreen };

// The array follows the order of GroupFace, whose value is the index. The five faces are drawn at
// the first call and reused afterwards.
ScrBitmap* groupPicture(GroupFace face)
{
    static Picture pictures[5];
    static bool made = false;
    if (!made) {
        made = true;
        drawRoundedFace(pictures[0], 68, 66, 0xE71C, 0x4208);
        drawRoundedFace(pictures[1], 69, 66, 0xD0A3, 0x4208);
        drawRoundedFace(pictures[2], 68, 66, 0xFC92, 0x4208);
        drawRoundedFace(pictures[3], 69, 66, 0x2DA5, 0x4208);
        drawRoundedFace(pictures[4], 68, 66, 0x9FF3, 0x4208);
    }
    return &pictures[static_cast<int32_t>(face)].bitmap;
}

ScrBitmap* zeroPicture()
{
    static Picture picture;
    // A null pixel pointer marks the picture as not drawn yet; drawRoundedFace sets it.
    if (picture.bitmap.pixels == nullptr)
        drawRoundedFace(picture, kZeroWidth, kZeroHeight, 0xE71C, 0x4208);
    return &picture.bitmap;
}

// True just when the cursor has a step and the pointer is valid, so callers may use the step
// without a further test.
bool currentStep(CountPtr<ProgramStep>& out) { return gProgramCursor.getCurrentStep(out) && out.isValid(); }

bool programShown() { return gFeatureList.isValid() && gFeatureList->getDprog(); }

// The condition for touches and keys to change a step. acceptInput() and save() ask for the lock
// alone.
bool editingUnlocked() { return gProgramManager.isEditing() && !gProgramManager.isLocked(); }

void clearAlpha(DeviceContext& context)
{
    // Does nothing for a context that is not the screen's, because the cast then gives null.
    if (auto* screen = dynamic_cast<ScrContext*>(&context))
        screen->clearAlphaLayer();
}

int32_t listTextWidth(DeviceContext& context, const String& text)
{
    // Without a font manager texts measure 0: the columns lose their alignment, but the page is
    // still drawn.
    if (gFontManager == nullptr)
        return 0;
    return gFontManager->measureText(context, text).width;
}

// The part before the first '.' or degree sign; the whole text when it has neither.
String integerPart(const String& text, bool& hasMark)
{
    hasMark = false;
    String out;
    for (uint32_t i = 0; i < text.length(); ++i) {
        // 0xB0 is the degree sign, so angles line up at it as decimals do at the point: "12.345"
        // gives "12", and "45" gives "45" with hasMark false.
        if (text[i] == '.' || text[i] == 0xB0) {
            hasMark = true;
            break;
        }
        out += static_cast<String::Char>(text[i]);
    }
    return out;
}

void repaintTabStrip() { markWindowDirty(kTabStrip); }

// The three-dimensional machine, setup and help closed, the list shown: the view may be dragged.
bool viewMayBeDragged()
{
    // Asked anew at press, move and release, so a drag stops having effect once one of the
    // conditions no longer holds.
    return gViewMode == 2 && !gSetupActive && gFeatureList.isValid() && gFeatureList->getDisp() &&
           gSystemConfig.isFull3D();
}

// View mode 2, a program running, a measurement in progress, every axis zeroed.
bool programRunViewActive()
{
    return gViewMode == 2 && gProgramManager.isRunning() && gMeasuring && gDatum.isValid() && gDatum->allAxesZeroed();
}

// The machine's position in part coordinates, as an array so that refreshLiveView can loop over
// the axes.
void livePosition(double out[3])
{
    PosVec p;
    gCoordinateConverter.getPartPosition(p);
    out[0] = p.x();
    out[1] = p.y();
    out[2] = p.z();
}

constexpr int32_t kPaneWidth = 664;

// Window index by tolerance type code 0..23; -1 for none.
constexpr int32_t kWindowOfType[] = {
    -1,
    MainFLCenterWindow::kBiDir2,
    MainFLCenterWindow::kBiDir2WithSize,
    MainFLCenterWindow::kBiDir3,
    MainFLCenterWindow::kBiDir4,
    MainFLCenterWindow::kRfs,
    MainFLCenterWindow::kRfsWithSize,
    MainFLCenterWindow::kMmc,
    MainFLCenterWindow::kLmc,
    MainFLCenterWindow::kConcentricity,
    MainFLCenterWindow::kForm,
    MainFLCenterWindow::kRunout,
    MainFLCenterWindow::kParallelism,
    MainFLCenterWindow::kPerpendicularity,
    -1,
    MainFLCenterWindow::kStraightness,
    MainFLCenterWindow::kBiDir3Distance,
    MainFLCenterWindow::kBiDir4Distance,
    MainFLCenterWindow::kAngle,
    MainFLCenterWindow::kLineAngle,
    MainFLCenterWindow::kCylindricity,
    MainFLCenterWindow::kFlatness,
    MainFLCenterWindow::kConeAngle,
    MainFLCenterWindow::kCoplanarity,
};

// With kOriginSize the last two numbers are width and height. Indexes not named here take the
// lowest height, 151. Indexes that share a class can differ: kBiDir3 gets 151 and kBiDir3Distance
// 201.
ScrRect toleranceWindowRect(int32_t index)
{
    switch (index) {
    case MainFLCenterWindow::kBiDir4:
    case MainFLCenterWindow::kBiDir4Distance:
        return ScrRect(0, 80, kPaneWidth, 221, ScrRect::kOriginSize);
    case MainFLCenterWindow::kBiDir2WithSize:
    case MainFLCenterWindow::kRfs:
    case MainFLCenterWindow::kRfsWithSize:
    case MainFLCenterWindow::kMmc:
    case MainFLCenterWindow::kLmc:
    case MainFLCenterWindow::kBiDir3Distance:
        return ScrRect(0, 100, kPaneWidth, 201, ScrRect::kOriginSize);
    default:
        return ScrRect(0, 100, kPaneWidth, 151, ScrRect::kOriginSize);
    }
}

// The edit window of each kept index.
Control* makeToleranceWindow(int32_t index)
{
    const ScrRect rect = toleranceWindowRect(index);
    switch (index) {
    case MainFLCenterWindow::kBiDir2:
        return new (std::nothrow) BiDir2TolWindow(rect);
    case MainFLCenterWindow::kBiDir2WithSize:
        return new (std::nothrow) BiDir2WithSizeTolWindow(rect);
    case MainFLCenterWindow::kRfs:
        return new (std::nothrow) RFSTolWindow(rect);
    case MainFLCenterWindow::kRfsWithSize:
        return new (std::nothrow) RFSWithSizeTolWindow(rect);
    case MainFLCenterWindow::kMmc:
        return new (std::nothrow) MMCTolWindow(rect);
    case MainFLCenterWindow::kLmc:
        return new (std::nothrow) LMCTolWindow(rect);
    case MainFLCenterWindow::kBiDir3:
    case MainFLCenterWindow::kBiDir3Distance:
        return new (std::nothrow) BiDir3TolWindow(rect);
    case MainFLCenterWindow::kBiDir4:
    case MainFLCenterWindow::kBiDir4Distance:
        return new (std::nothrow) BiDir4TolWindow(rect);
    case MainFLCenterWindow::kForm:
        return new (std::nothrow) FormTolWindow(rect);
    case MainFLCenterWindow::kStraightness:
        return new (std::nothrow) StraightnessTolWindow(rect);
    case MainFLCenterWindow::kCylindricity:
        return new (std::nothrow) CylindricityTolWindow(rect);
    case MainFLCenterWindow::kFlatness:
        return new (std::nothrow) FlatnessTolWindow(rect);
    case MainFLCenterWindow::kPerpendicularity:
        return new (std::nothrow) PerpendicularityTolWindow(rect);
    case MainFLCenterWindow::kParallelism:
        return new (std::nothrow) ParallelismTolWindow(rect);
    case MainFLCenterWindow::kCoplanarity:
        return new (std::nothrow) CoplanarityTolWindow(rect);
    case MainFLCenterWindow::kRunout:
        return new (std::nothrow) RunoutTolWindow(rect);
    case MainFLCenterWindow::kConcentricity:
        return new (std::nothrow) ConcentricityTolWindow(rect);
    case MainFLCenterWindow::kAngle:
        return new (std::nothrow) AngleTolWindow(rect);
    case MainFLCenterWindow::kLineAngle:
        return new (std::nothrow) LineAngleTolWindow(rect);
    case MainFLCenterWindow::kConeAngle:
        return new (std::nothrow) ConeAngleTolWindow(rect);
    default:
        // An index without a class leaves its slot empty, and showToleranceWindow then shows no
        // window for it.
        return nullptr;
    }
}

// The type code of a video image feature.
constexpr int32_t kImageFeatureType = 14;

ScrRect partViewSquare(const ScrRect& pane)
{
    // A square from 25 to 316 inside the pane. refreshLiveView and repaintPartView both use it, so
    // their pictures fall on the same place.
    return ScrRect(pane.getLeft() + 25, pane.getTop() + 25, pane.getLeft() + 316, pane.getTop() + 316);
}

}  // namespace

MainFLCenterWindow::MainFLCenterWindow()
    : Window(ScrRect(136, 95, 799, 508), 1005),
      mLeftStrip(new (std::nothrow) FillControl(ScrRect(136, 95, 148, 508), 0, kStripColour, kStripColour))
{
    // All edit windows are made here and kept for the life of the pane. A failed allocation leaves
    // a null pointer, which the users of these slots test for.
    for (int32_t i = 0; i < kToleranceWindowCount; ++i)
        mToleranceWindows[i] = makeToleranceWindow(i);
    // Without the archive an empty window keeps the metadata view's place.
    if (!archiveViewClient().makeMetadataWindow(mMetadata))
        mMetadata = CountPtr<Control>(new (std::nothrow) Window(ScrRect(0, 0, 663, 413), 0));
}

MainFLCenterWindow::~MainFLCenterWindow()
{
    // Cleared only if it still points here, so that destroying an older pane doesn't disconnect a
    // newer one. The idle callback relies on the null.
    if (gFLCenterWindow == this)
        gFLCenterWindow = nullptr;
}

// Turns a tolerance type code into the index of its edit window. Code 8 gives kLmc; codes 0 and
// 14, and those outside the table, give -1.
int32_t toleranceWindowForType(int32_t type)
{
    if (type < 0 || type >= int32_t(sizeof(kWindowOfType) / sizeof(kWindowOfType[0])))
        return -1;
    return kWindowOfType[type];
}

CountPtr<Control> MainFLCenterWindow::toleranceWindow(int32_t index) const
{
    // An index out of range, such as the -1 of toleranceWindowForType, gives an empty pointer, so
    // the two calls can be chained without a check.
    return index >= 0 && index < kToleranceWindowCount ? mToleranceWindows[index] : CountPtr<Control>();
}

// Puts the feature to show into out and returns whether its current tolerance has failed, not
// whether a feature was found. A shown program gives the feature of its current step, a running
// measurement the one being measured, and otherwise it is gLastFeature. Callers must test out
// themselves.
bool MainFLCenterWindow::shownFeature(CountPtr<Feature>& out)
{
    out = nullptr;
    if (programShown()) {
        CountPtr<ProgramStep> step;
        if (currentStep(step))
            step->getFeature(out);
    } else if (gProgramManager.isRunning() && gMeasuring) {
        out = gMeasurement.stepFeature();
        // The measured feature also becomes the last feature, because the live refresh and the
        // touch handlers work on gLastFeature.
        gLastFeature = gMeasurement.stepFeature();
        if (!gLiveViewCallbackSet) {
            gLiveViewCallbackSet = true;
            addIdleCallback(liveViewIdleCallback, nullptr);
        }
    } else {
        out = gLastFeature;
    }
    // False has two more causes than a passed tolerance: there is no feature, or the feature has
    // no current tolerance.
    if (!out.isValid())
        return false;
    CountPtr<Tol> tolerance = out->tolerances().current();
    return tolerance.isValid() && tolerance->getResult() == kTolFail;
}

// Ends a paint that leaves early, with the same closing steps as a full one: the dirty mark is
// cleared and the tab strip is painted again.
void MainFLCenterWindow::finishPage(DeviceContext&, int16_t, int16_t, int32_t, bool emptyTolerance)
{
    Control::setDirty(false);
    repaintTabStrip();
    // With nothing to show on the tolerance page, an edit window left from the previous feature
    // has to go.
    if (emptyTolerance && gViewMode == 4)
        showToleranceWindow(CountPtr<Tol>(), false);
}

void MainFLCenterWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    // The rectangles belong to what is on the screen. They are emptied before any early return, so
    // a page without buttons doesn't answer touches meant for the previous page.
    mZeroButtonRects.removeAll();
    mToleranceGroupRects.removeAll();
    mCommandRects.removeAll();
    ScrRect r(mRect);
    r.offset(x, y);
    if (gViewMode != 0)
        clearAlpha(context);
    // The edit windows belong to the tolerance page only.
    if (gViewMode != 4)
        showToleranceWindow(CountPtr<Tol>(), false);
    if (mLeftStrip.isValid())
        mLeftStrip->paint(context, 0, 0, mode);
    drawThreeSidedDeepPanel(context, r.getLeft(), r.getRight(), r.getTop(), r.getBottom(), 0, 5, 16);
    // An image feature's tolerance page is its image's metadata.
    if (mMetadata.isValid()) {
        if (gViewMode == 4 && gLastFeature.isValid() && gLastFeature->getType() == kImageFeatureType) {
            // showMetadata() also loads the view, so it runs just when the view isn't a child yet
            // and not at every repaint.
            if (!hasChild(mMetadata))
                showMetadata();
            mMetadata->paint(context, static_cast<int16_t>(r.getLeft()), static_cast<int16_t>(r.getTop()), mode);
            Control::setDirty(false);
            return;
        }
        // On other pages and for other features the view is taken out, or Window::paint below
        // would draw it over them.
        removeChild(&*mMetadata);
    }

    CountPtr<Feature> feature;
    const bool failed = shownFeature(feature);
    const bool program = programShown();
    if (!feature.isValid() && !program) {
        finishPage(context, x, y, mode, true);
        return;
    }
    if (program) {
        // With no stored program the text takes the whole pane and no step is looked up. pushState
        // and popState keep its large centred font from the drawing that follows.
        if (gProgramStore.getProgramCount() == 0) {
            context.pushState();
            context.setFont(0);
            context.setFontSize(48);
            context.setColor(0);
            context.setJustification(DeviceContext::kCentre);
            int32_t size = 48;
            drawScaledMultilineText(context, currentText("NoPrograms"), r.getLeft(), r.getRight(), r.getTop(),
                                    r.getBottom(), size);
            context.popState();
            finishPage(context, x, y, mode, true);
            return;
        }
        // A step without a feature draws itself, and only while the program is being edited;
        // otherwise the panel stays empty.
        if (!feature.isValid()) {
            CountPtr<ProgramStep> step;
            if (gProgramManager.isEditing() && currentStep(step))
                step->paint(context, x, y, mode);
            finishPage(context, x, y, mode, true);
            return;
        }
    }

    if (gViewMode == 2)
        paintPartViewPage(context, r, feature, failed);
    else if (gViewMode == 4)
        paintTolerancePage(context, x, y, r, *feature);
    else
        paintDataPage(context, r, *feature, failed);

    // Child windows are painted after the page, so an edit window added by paintTolerancePage
    // appears on top in the same paint.
    Window::paint(context, x, y, mode);
    Control::setDirty(false);
    repaintTabStrip();
}

void MainFLCenterWindow::paintPartViewPage(DeviceContext& context, const ScrRect& r, CountPtr<Feature>& feature,
                                           bool failed)
{
    // The page has painted over the live readout, so the next idle refresh must draw readout and
    // view in full.
    gLiveReadoutStale = true;
    clearAlpha(context);
    ScrRect panel(r);
    panel.offset(20, 20);
    context.pushState();
    // Also sets mTypeBox, the area where a touch changes the type in view modes 1 and 2.
    drawFeaturePanel(context, panel, feature, failed, mTypeBox);
    context.popState();
}

// Draws the name of the current tolerance, brings up its edit window and draws a row of lettered
// keys, one per tolerance group of the feature. Each key's rectangle is appended in the same order
// for toleranceGroupTouch.
void MainFLCenterWindow::paintTolerancePage(DeviceContext& context, int16_t x, int16_t y, const ScrRect& r,
                                            Feature& feature)
{
    context.pushState();
    clearAlpha(context);
    context.setFont(0);
    context.setFontSize(20);
    context.setColor(0);
    context.setJustification(DeviceContext::kLeft);
    int32_t penX = x + 155;
    int32_t penY = y + 140;
    drawString(context, currentText("Tolerance"), penX, penY);
    // Emptied first: it is set again only when there is more than one tolerance name to choose
    // from.
    mToleranceNameBox = ScrRect();
    CountPtr<Tol> current = feature.tolerances().current();
    // The focus stays where it is, because this runs at every repaint and not on the operator's
    // request.
    showToleranceWindow(current, false);
    if (current.isValid()) {
        TextArray names;
        feature.getToleranceNames(names);
        // With a single name there is nothing to choose, so neither the colon nor the touch area
        // is made.
        if (names.count() > 1) {
            penX += 5;
            mToleranceNameBox = ScrRect(penX - 75 - x, penY - 25 - y, 150, 50, ScrRect::kOriginSize);
            context.pushState();
            context.setFont(2);
            drawString(context, String(":"), penX, penY);
            context.popState();
        }
        penX += 5;
        drawString(context, current->getNameText(), penX, penY);
    } else {
        penX += 3;
        drawString(context, String(":"), penX, penY);
        penX += 10;
        drawString(context, currentText("None"), penX, penY);
    }

    Stack<ToleranceGroup> groups;
    feature.getToleranceGroups(groups);
    // Popped in the feature's order, the first group leftmost.
    Array<int32_t> ordered;
    ToleranceGroup g{};
    // toleranceGroupTouch pops the groups in the same way; a different order here would make a
    // touch select another group than the letter shows.
    while (groups.pop(g))
        ordered.append(static_cast<int32_t>(g));
    // -1 equals no group, so without a current tolerance no key gets a strong colour.
    const int32_t currentGroup = current.isValid() ? static_cast<int32_t>(current->getToleranceGroup()) : -1;
    int32_t cx = r.getLeft() + 55;
    const int32_t cy = r.getTop() + 340;
    for (uint32_t i = 0; i < ordered.count(); ++i, cx += 75) {
        int32_t group = 0;
        ordered.get(i, group);
        CountPtr<Tol> tolerance = feature.tolerances().getToleranceOfGroup(group);
        const int32_t result = tolerance.isValid() ? tolerance->getResult() : 0;
        GroupFace face = GroupFace::Outline;
        // The colour gives the result and its strength the selection: a failed group is red when
        // it is the current one and pale red when not. A group without a tolerance, or with
        // neither result, keeps the outline face.
        if (result == kTolFail)
            face = group == currentGroup ? GroupFace::Red : GroupFace::PaleRed;
        else if (result == kTolPass)
            face = group == currentGroup ? GroupFace::Green : GroupFace::PaleGreen;
        ScrBitmap* picture = groupPicture(face);
        const int32_t w = static_cast<int32_t>(picture->width);
        const int32_t h = static_cast<int32_t>(picture->height);
        context.drawBitmap(picture, static_cast<uint32_t>(cx), static_cast<uint32_t>(cy), true, true, kListWhite,
                           false);
        context.pushState();
        context.setFont(2);
        context.setFontSize(36);
        context.setColor(25);
        int32_t lx = cx - w / 2 + 10;
        int32_t ly = cy + h / 2 - 10;
        String letter;
        // Group 0 is shown as A, group 2 as C.
        letter += static_cast<String::Char>('A' + group);
        drawString(context, letter, lx, ly);
        context.popState();
        // Centred on (cx, cy): a face 68 wide reaches from cx - 34. Keys stand 75 apart, so the
        // rectangles of neighbours don't overlap.
        mToleranceGroupRects.append(ScrRect(cx - w / 2, cy - h / 2, w, h, ScrRect::kOriginSize));
    }
    context.popState();
}

// Draws the large result rows, 75 apart, and fills two lists beside them: mCommandRects for labels
// that toggle a display and mZeroButtonRects for the keys. A row without a key adds kNoRect,
// because touchPress uses the position in that list as the row number.
void MainFLCenterWindow::paintValueRows(DeviceContext& context, const ScrRect& r, Feature& feature, bool failed)
{
    const int32_t column = r.getLeft() + 440;
    const int32_t mode = gDisplaySettings.isValid() ? gDisplaySettings->getDisplayMode() : 0;
    int32_t penY = r.getTop() + 65;
    int32_t previousY = 0;
    int32_t previousEnd = 0;
    String label, small, value;
    QuickString zero;
    LabelToggle toggle = LabelToggle::kNone;
    int32_t font = 0;
    for (int32_t n = 0; feature.getResultRow(n, label, small, value, zero, font, toggle); ++n) {
        int32_t penX = r.getLeft() + 20;
        CountPtr<CmdRect> command(new (std::nothrow) CmdRect);
        if (command.isValid()) {
            // Stays this way, with an empty command, for a label that offers no toggle; touchPress
            // passes over such entries.
            command->rect = kNoRect;
            const QuickString button(labelToggleCommand(toggle));
            if (button.length() > 0) {
                command->rect = ScrRect(penX, penY - 80, 48, 80, ScrRect::kOriginSize);
                command->command = button;
            }
            mCommandRects.append(command);
        }
        const bool datum = featureConstruction::isDatumElement(feature, n);
        context.setColor(datum ? 12 : 8);
        context.setFontSize(48);
        context.setFont(font);
        context.setJustification(DeviceContext::kLeft);
        drawString(context, label, penX, penY);
        if (small.length() > 0) {
            penX += 2;
            context.setFont(0);
            context.setFontSize(12);
            drawString(context, small, penX, penY);
        }
        // A failed tolerance sets the colour of the value ahead of the datum mark; the label keeps
        // its datum colour.
        context.setColor(failed ? 17 : (datum ? 12 : 0));
        context.setFont(failed ? 3 : 1);
        context.setFontSize(48);
        context.setJustification(DeviceContext::kRight);
        int32_t size = 48;
        drawScaledMultilineText(context, value, penX, 540, penY - 48, penY + 7, size);
        context.setColor(0);
        context.setJustification(DeviceContext::kLeft);

        const bool zeroOrAlign = zero == QuickString("zero") || zero == QuickString("align");
        // The key is hidden while a program is edited and when the row names no action. While
        // measuring, "zero" and "align" are hidden too, and "zero" also in display mode 1.
        const bool shown = !gProgramManager.isEditing() && zero.length() > 0 && !(gMeasuring && zeroOrAlign) &&
                           !(zero == QuickString("zero") && mode == 1);
        // Ends at the left edge of the key, half of its 56 pixels before the centre. When the key
        // is drawn, its width is added, so the line runs on to the key's right edge.
        int32_t lineEnd = column - 28;
        if (shown) {
            ScrBitmap* picture = zeroPicture();
            context.drawBitmap(picture, static_cast<uint32_t>(column), static_cast<uint32_t>(penY - 20), true, true,
                               kListWhite, false);
            mZeroButtonRects.append(ScrRect(column - kZeroWidth / 2, penY - 20 - kZeroHeight / 2, kZeroWidth,
                                            kZeroHeight, ScrRect::kOriginSize));
            // A translation longer than the key is drawn smaller, never cut, and kept off the
            // picture's frame; on the picture, not on a box of the scheme's background.
            context.pushState();
            context.setFontSize(12);
            context.setJustification(DeviceContext::kCentre);
            context.setTransparent(true);
            drawText(context, currentText(zero.c_str()), column - kZeroLabelHalf, column + kZeroLabelHalf, penY - 32,
                     penY - 10, true, true, 0);
            context.popState();
            lineEnd += kZeroWidth;
        } else {
            mZeroButtonRects.append(kNoRect);
        }
        // The line between two rows is drawn with the upper row's position and end, saved from the
        // previous pass. So the last row gets no line below it: with rows at 65 and 140 the single
        // line lies at 84.
        if (n > 0)
            drawLine(context, r.getLeft() + 8, previousY + 19, previousEnd, previousY + 19, kSeparatorColour);
        previousY = penY;
        previousEnd = lineEnd;
        penY += 75;
    }
}

// Goes through the rows twice: first to find the widest label and integer part, then to draw with
// the decimal marks in one column. It returns the baseline after the last row, r.getTop() + 50 +
// 30 per row, where paintDataPage goes on.
int32_t MainFLCenterWindow::paintInfoRows(DeviceContext& context, const ScrRect& r, Feature& feature, bool failed)
{
    context.setFontSize(20);
    context.setJustification(DeviceContext::kLeft);
    int32_t widestLabel = 0;
    int32_t widestInteger = 0;
    String label, small, value;
    int32_t font = 0;
    for (int32_t n = 0; feature.getInfoRow(n, label, small, value, font); ++n) {
        context.setFont(font);
        widestLabel = std::max(widestLabel, listTextWidth(context, label));
        context.setFont(failed ? 3 : 1);
        bool mark = false;
        String whole = integerPart(value, mark);
        // Values without a mark don't take part in the alignment, so a long word can't push the
        // numbers to the right.
        if (mark)
            widestInteger = std::max(widestInteger, listTextWidth(context, whole));
    }
    int32_t penY = r.getTop() + 50;
    // Starts again from row 0; the feature must give the same rows in both passes for the widths
    // to hold.
    for (int32_t n = 0; feature.getInfoRow(n, label, small, value, font); ++n, penY += 30) {
        int32_t penX = r.getLeft() + 480;
        context.setColor(8);
        context.setFont(font);
        context.setFontSize(20);
        const int32_t labelWidth = listTextWidth(context, label);
        drawString(context, label, penX, penY);
        if (small.length() > 0) {
            context.setFont(0);
            context.setFontSize(8);
            drawString(context, small, penX, penY);
            context.setFontSize(20);
        }
        context.setColor(failed ? 17 : 0);
        context.setFont(failed ? 3 : 1);
        bool mark = false;
        String whole = integerPart(value, mark);
        // With a widest label of 20 and a widest integer part of 30, a part 10 wide starts at 525
        // and one 30 wide at 505, so both marks stand at 535. A value without a mark follows its
        // own label.
        int32_t valueX = mark ? r.getLeft() + 485 + widestLabel + widestInteger - listTextWidth(context, whole)
                              : r.getLeft() + 485 + labelWidth;
        // Whole inside the pane, the seconds mark of an angle too.
        putWithin(context, value, valueX, penY, failed ? 3 : 1, failed ? 17 : 0, r.getRight() - 6);
    }
    return penY;
}

// Draws the result rows on the left and the information rows on the right, then continues the
// right column with the count, the coordinate system and projection on a full 3D unit, and at most
// one row for the construction or fit.
void MainFLCenterWindow::paintDataPage(DeviceContext& context, const ScrRect& r, Feature& feature, bool failed)
{
    clearAlpha(context);
    context.pushState();
    paintValueRows(context, r, feature, failed);
    int32_t penY = paintInfoRows(context, r, feature, failed);

    // Reads penY by reference, so it draws on whatever row is current. drawString moves penX on,
    // which puts the value behind its label.
    auto labelAndValue = [&](const String& label, const String& value, int32_t& penX) {
        context.setFont(0);
        context.setColor(8);
        drawString(context, label, penX, penY);
        context.setColor(0);
        drawString(context, value, penX, penY);
    };
    int32_t penX = r.getLeft() + 480;
    labelAndValue(featureRows::getCountLabel(feature), featureRows::getCountText(feature), penX);
    if (gSystemConfig.isFull3D()) {
        penY += 30;
        penX = r.getLeft() + 480;
        labelAndValue(currentText("UCSLabel"), feature.values().getUcsText(), penX);
        penX += 5;
        labelAndValue(currentText("ProjPlnLabel"), feature.values().getProjectionText(), penX);
    }
    penY += 30;
    penX = r.getLeft() + 480;
    auto typeRow = [&](const char* key, bool colon, const String& name) {
        // Reaches 75 pixels above and below the baseline, so the touch area is much larger than
        // the text. touchPress runs the type change for it.
        mTypeBox = ScrRect(r.getLeft() + 480, penY - 75, 150, 150, ScrRect::kOriginSize);
        // A long construction name shrinks the row until it ends inside the pane.
        const int32_t room = r.getRight() - 10 - penX;
        // Measures with the context's present font size, so it has to be called again after each
        // reduction. It must add up the same pieces that are drawn below: key, optional colon, gap
        // of 5 and name.
        auto rowWidth = [&] {
            TextExtent extent;
            context.setFont(0);
            getTextExtent(context, currentText(key), extent);
            int32_t width = extent.width + 5;
            getTextExtent(context, name, extent);
            width += extent.width;
            if (colon) {
                context.setFont(2);
                getTextExtent(context, String(":"), extent);
                width += extent.width;
            }
            return width;
        };
        // Takes one size off at a time and stops at 8 even if the row is still too wide; putWithin
        // then gets the same right limit for the name.
        while (context.getFontSize() > kSmallestTypeRowSize && rowWidth() > room)
            context.setFontSize(context.getFontSize() - 1);
        context.setFont(0);
        context.setColor(8);
        drawString(context, currentText(key), penX, penY);
        if (colon) {
            context.setFont(2);
            drawString(context, String(":"), penX, penY);
            context.setFont(0);
        }
        penX += 5;
        putWithin(context, name, penX, penY, 0, 0, r.getRight() - 10, kSmallestTypeRowSize);
    };
    CountPtr<ConstructionList> constructions = feature.binding().getConstructionList();
    TextArray fits;
    Array<int32_t> candidates;
    // The first case that applies wins: a list of constructions, then the fits of a feature with
    // origin 2, then more than one candidate from getMagicCandidates. If none does, no type row is
    // drawn.
    if (constructions.isValid() && constructions->count() > 0) {
        String name;
        auto* angle = dynamic_cast<AngleFeature*>(&feature);
        CountPtr<Construction> construction = feature.binding().getConstruction();
        // An angle with probed points shows the name of its angle type, even when it has a
        // construction too.
        if (angle != nullptr && angle->getProbedPoints().isValid() && angle->getProbedPoints()->count() > 0)
            name = AngleFeature::getAngleTypeName(angle->getAngleType());
        else if (construction.isValid())
            name = construction->getText();
        typeRow("ConstructionType", constructions->count() > 1, name);
    } else if (feature.counts().getOrigin() == 2 && (feature.getFitNames(fits), fits.count() > 0)) {
        typeRow("Fit", true, feature.getFitName());
    } else if (getMagicCandidates(feature, candidates) && candidates.count() > 1) {
        typeRow("ConstructionType", true, feature.getTypeText());
    }
    context.popState();
}

// Takes the windows out of the pane's children. The objects stay in mToleranceWindows and can be
// added again.
void MainFLCenterWindow::removeToleranceWindows()
{
    for (const CountPtr<Control>& window : mToleranceWindows) {
        if (window.isValid())
            removeChild(&*window);
    }
}

void MainFLCenterWindow::hideToleranceWindows()
{
    // Forgetting the tolerance matters: otherwise showToleranceWindow would take the same one for
    // already shown and not add its window again.
    gShownTolerance = nullptr;
    removeToleranceWindows();
}

void MainFLCenterWindow::showMetadata()
{
    // The tolerance windows go first, since both kinds use the same pane.
    hideToleranceWindows();
    if (!mMetadata.isValid())
        return;
    addChild(mMetadata);
    mMetadata->load();
}

// Makes the edit window of the given tolerance the one shown, and returns whether a window is up.
// An empty tolerance closes the windows. With focus set, a newly added window also gets the input
// focus.
bool MainFLCenterWindow::showToleranceWindow(const CountPtr<Tol>& tolerance, bool focus)
{
    if (mMetadata.isValid())
        removeChild(&*mMetadata);
    if (!tolerance.isValid()) {
        hideToleranceWindows();
        return false;
    }
    const int32_t index = toleranceWindowForType(tolerance->getToleranceType());
    CountPtr<Control> window = toleranceWindow(index);
    // Already handled: nothing is loaded again, so values being typed survive a repaint. The focus
    // argument has no effect on this path.
    if (gShownTolerance.isValid() && &*gShownTolerance == &*tolerance)
        return window.isValid() && hasChild(window);
    removeToleranceWindows();
    // Noted before the window is tested, so a type without a window is also remembered and isn't
    // worked through again at the next paint.
    gShownTolerance = tolerance;
    if (!window.isValid())
        return false;
    addChild(window);
    // The focus left from the window's last use is cleared before its values are loaded, and a new
    // one is set just on request.
    window->clearChildFocus();
    window->load();
    if (focus)
        window->focusFirst();
    return true;
}

// Offers a touch to the current step of an unlocked program in editing. True means the touch is
// settled and answer holds the result for touchPress to return; false lets the page handle it.
bool MainFLCenterWindow::programStepTouch(const ScrPoint& point, int32_t touchFlag, bool& answer)
{
    CountPtr<ProgramStep> step;
    if (!programShown() || !editingUnlocked() || !currentStep(step))
        return false;
    if (step->touchPress(point, touchFlag)) {
        // The step has taken the touch and is drawn at once in a context of its own, without
        // waiting for a paint of the pane.
        ScrContext context;
        step->paint(context, 0, 0, 0);
        answer = true;
        return true;
    }
    const String type = step->getTypeName();
    // Steps of these three types let the touch go on to the page's own areas. For other types it
    // ends here, as not taken.
    if (type != String("ProgramStepProbed") && type != String("ProgramStepConstructed") &&
        type != String("ProgramStepCreateFeature")) {
        answer = false;
        return true;
    }
    return false;
}

// Selects the tolerance group whose key was touched, creating a default tolerance through the
// feature and bringing up its window. It relies on the rectangles from the last paint of the
// tolerance page.
bool MainFLCenterWindow::toleranceGroupTouch(const ScrPoint& point)
{
    if (mToleranceGroupRects.count() == 0 || !gLastFeature.isValid())
        return false;
    Stack<ToleranceGroup> stack;
    gLastFeature->getToleranceGroups(stack);
    Array<int32_t> groups;
    ToleranceGroup g{};
    while (stack.pop(g))
        groups.append(static_cast<int32_t>(g));
    // Stops at the shorter list, in case the feature's groups have changed since the keys were
    // drawn.
    for (uint32_t i = 0; i < mToleranceGroupRects.count() && i < groups.count(); ++i) {
        ScrRect rect;
        int32_t group = 0;
        mToleranceGroupRects.get(i, rect);
        groups.get(i, group);
        if (!rect.contains(point))
            continue;
        // The open entry is accepted first, while its tolerance is still the current one and
        // before the list is changed.
        if (gDesktop.isValid())
            gDesktop->acceptInput();
        ToleranceList before;
        gLastFeature->tolerances().copyTo(before);
        CountPtr<Tol> current = gLastFeature->tolerances().current();
        // A current tolerance that still counts as unset is removed before the new group is
        // chosen, so looking through the groups doesn't leave empty tolerances behind.
        if (current.isValid() && current->isUnsetAt(-1))
            gLastFeature->tolerances().removeNewestOfGroup(static_cast<int32_t>(current->getToleranceGroup()));
        gLastFeature->createDefaultTolerance(group);
        CountPtr<Tol> chosen = gLastFeature->tolerances().getToleranceOfGroup(group);
        ToleranceList after;
        gLastFeature->tolerances().copyTo(after);
        // The focus goes to the window when the number of tolerances differs from the copy taken
        // at the start, as after a newly created one.
        showToleranceWindow(chosen, after.count() != before.count());
        gPaintScheduler.requestPaintIfNecessary();
        // Paints now, so the new colours of the keys and the edit window appear without waiting
        // for the next cycle.
        gPaintScheduler.flush();
        return true;
    }
    return false;
}

// Offers the touch in a fixed order: the program step, turning the view, the type row, the
// tolerance name, the toggles and keys of the value page, the tolerance groups, and last the child
// windows. The first one to take it ends the search, except that toggles and keys are both gone
// through.
bool MainFLCenterWindow::touchPress(const ScrPoint& point, int32_t touchFlag)
{
    bool answer = false;
    if (programStepTouch(point, touchFlag, answer))
        return answer;
    ParamList input;
    ParamList output;
    // Comes before the type row, so on the part view a press that starts a rotation doesn't open
    // the type change.
    if (viewMayBeDragged() && gFeatureViewState.touchPress(point))
        return true;
    if ((gViewMode == 1 || gViewMode == 2) && mTypeBox.containsTouch(point)) {
        CMD_Execute(cmd::kChangeType, input, output);
        // A changed type can change the results, so the tolerances are worked out again.
        if (gFeatureList.isValid())
            gFeatureList->reapplyTolerances();
        return true;
    }
    if (gViewMode == 4 && mToleranceNameBox.containsTouch(point)) {
        CMD_Execute(cmd::kChangeTol, input, output);
        return true;
    }
    if (gViewMode == 1) {
        bool taken = false;
        for (uint32_t i = 0; i < mCommandRects.count(); ++i) {
            CountPtr<CmdRect> command;
            if (!mCommandRects.get(i, command) || !command.isValid() || command->command.length() == 0 ||
                !command->rect.contains(point))
                continue;
            ParamList in;
            ParamList out;
            CMD_Execute(command->command.c_str(), in, out);
            setDirty(true);
            gPaintScheduler.requestPaintIfNecessary();
            // This can run paint(), which empties and refills mCommandRects during the loop. The
            // count is read again on each pass, and the CountPtr keeps the touched entry alive
            // meanwhile.
            gPaintScheduler.flush();
            if (gFeatureList.isValid())
                gFeatureList->reapplyTolerances();
            taken = true;
        }
        for (uint32_t i = 0; i < mZeroButtonRects.count(); ++i) {
            ScrRect rect;
            if (!mZeroButtonRects.get(i, rect) || !rect.contains(point) || !gLastFeature.isValid())
                continue;
            // The position in the list is the result row, so a touch on the third row's key passes
            // 2. Rows without a key hold kNoRect and are skipped above.
            gLastFeature->zeroOnFeature(static_cast<int32_t>(i));
            if (gFeatureList.isValid())
                gFeatureList->reapplyTolerances();
            gPaintScheduler.requestPaintIfNecessary();
            taken = true;
        }
        if (taken)
            return true;
    }
    if (gViewMode == 4 && toleranceGroupTouch(point))
        return true;
    return Window::touchPress(point, touchFlag);
}

// On the part view a move can turn the view but isn't passed to child windows, whether or not the
// turning took it.
bool MainFLCenterWindow::touchMove(const ScrPoint& point, int32_t touchFlag)
{
    if (viewMayBeDragged() && gFeatureViewState.touchMove(point))
        return true;
    return gViewMode != 2 && Window::touchMove(point, touchFlag);
}

void MainFLCenterWindow::touchRelease(const ScrPoint& point)
{
    // Ends the rotation that touchPress may have started; without it later moves would go on
    // turning the view.
    if (viewMayBeDragged())
        gFeatureViewState.endRotation();
    if (gViewMode != 2)
        Window::touchRelease(point);
}

// Handles a key for the program in editing. The step itself comes first, then finish and quit,
// which end the recording with true or false, and last cancel, which deletes the step. keyPress
// has already checked that editing is allowed.
bool MainFLCenterWindow::programKey(int32_t key)
{
    CountPtr<ProgramStep> step;
    const bool hasStep = currentStep(step);
    if (hasStep && step->keyPress(key)) {
        ScrContext context;
        step->paint(context, 0, 0, 0);
        return true;
    }
    if (key == kKeyFinish) {
        programPaneClient().finishRecording(true);
        return true;
    }
    if (key == kKeyQuit) {
        programPaneClient().finishRecording(false);
        return true;
    }
    // The step at index 0 can't be deleted with this key. In that case, or without a step, the key
    // is reported as not taken.
    if (key != kKeyCancel || gProgramCursor.getCurrentIndex() <= 0 || !hasStep)
        return false;
    // canDelete() is asked before the box is shown, and just the answer 2 deletes. In each case
    // the key counts as taken.
    if (step->canDelete() &&
        showMessageBox(currentText("DeleteProgStepWarning"), 1, 0, 10, nullptr, true, 400, 170) == 2) {
        // The message needs the step's name, so it is built and shown before the deletion.
        String text = currentText("DeletingProgStep");
        text += step->getDisplayName();
        showTimedMessage(text, 0, 0.5);
        // Runs while the step is still the cursor's current one; after that the cursor removes it.
        step->onDelete();
        gProgramCursor.deleteCurrentStep();
        // The list pane shows the steps as well and must be painted again, along with this one.
        markWindowDirty(kFeatureListPane);
        setDirty(true);
        gPaintScheduler.requestPaintIfNecessary();
    }
    return true;
}

// Child windows come first, so an open edit window gets its digits and its cancel key before the
// program step can.
bool MainFLCenterWindow::keyPress(int32_t key)
{
    if (Window::keyPress(key))
        return true;
    if (!programShown() || !editingUnlocked())
        return false;
    return programKey(key);
}

bool MainFLCenterWindow::update(int32_t changeMask) { return (changeMask & 2) != 0; }

// The step's open input is accepted ahead of the child windows', and when the step takes the call
// they aren't asked.
bool MainFLCenterWindow::acceptInput()
{
    CountPtr<ProgramStep> step;
    if (programShown() && !gProgramManager.isLocked() && currentStep(step) && step->acceptInput())
        return true;
    return Window::acceptInput();
}

void MainFLCenterWindow::save()
{
    CountPtr<ProgramStep> step;
    // A locked program's step is not written; the child windows are saved in either case.
    if (programShown() && !gProgramManager.isLocked() && currentStep(step))
        step->save();
    Window::save();
}

void MainFLCenterWindow::load()
{
    CountPtr<ProgramStep> step;
    // Loading changes nothing in the program, so unlike save() it doesn't ask for the lock.
    if (programShown() && currentStep(step))
        step->load();
    Window::load();
}

// Called from the idle callback. It updates the readout each time and redraws the view only after
// a new point, a repaint of the page or enough movement, since drawing the view is the larger job.
void MainFLCenterWindow::refreshLiveView()
{
    // Nothing is drawn while a modal window is open, because this drawing goes straight to the
    // screen and would cover it.
    if (!programRunViewActive() || gModalActive)
        return;
    // Compared before the stored count is updated. A newly entered point makes the view redraw
    // even if the machine stands still.
    const bool unchanged = gLastLivePointCount == gPointsEntered;
    gLastLivePointCount = gPointsEntered;
    double position[3];
    livePosition(position);
    drawLiveReadout(gLastFeature, position);
    // Read again after the readout is drawn, so the view uses the newer position.
    livePosition(position);
    if (unchanged && !gLiveReadoutStale) {
        // Movement is measured from the position last drawn, not from the last call, so slow drift
        // adds up. With 0.1, going from 0 to 0.06 draws nothing, and the next step to 0.12 does.
        const double threshold =
            gSystemConfig.isFull3D() ? 0.1 : (gSetupSettings.isValid() ? gSetupSettings->getAutoDroThreshold() : 0.0);
        bool moved = false;
        for (int32_t i = 0; i < 3; ++i)
            moved = moved || std::fabs(position[i] - gLastLivePosition[i]) > threshold;
        if (!moved)
            return;
    }
    // Cleared after drawLiveReadout has seen it; clearing it earlier would leave the rows undrawn
    // where their texts are unchanged.
    gLiveReadoutStale = false;
    for (int32_t i = 0; i < 3; ++i)
        gLastLivePosition[i] = position[i];
    ScrRect pane(mRect);
    // The pane's rectangle plus its origin gives screen coordinates, which the new context needs.
    pane.offset(getOriginX(), getOriginY());
    const ScrRect square = partViewSquare(pane);
    ScrContext context;
    // The filled box wipes the previous picture before the feature is drawn at its new state.
    drawRoundedBox(context, square.getLeft(), square.getRight(), square.getTop(), square.getBottom(), 0x1CE7, 0xD39C,
                   true, true, 2, 16);
    if (gLastFeature.isValid())
        drawFeatureView(*gLastFeature, context, square, nullptr, true);
}

// Draws the last feature once in the same square as the live view, with the final argument false
// instead of true. It neither fills the box first nor touches the readout or the stored position.
void MainFLCenterWindow::repaintPartView()
{
    ScrRect pane(mRect);
    pane.offset(getOriginX(), getOriginY());
    ScrContext context;
    if (gLastFeature.isValid())
        drawFeatureView(*gLastFeature, context, partViewSquare(pane), nullptr, false);
}
