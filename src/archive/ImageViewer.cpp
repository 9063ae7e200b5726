/*
 * Shows the archived image of the last feature, lays its markup objects over it and turns touches
 * and keys into edits of that markup. The archive's mode decides what an input means: 0 selects, 1
 * collects a freehand stroke, 2 to 4 work on the selected object, and 6 ticks measured values in a
 * side panel. mObjects holds the objects drawn and edited here, while the image store holds the
 * saved records; changes reach it through storeSelected, finishStroke, addTextObject or the cancel
 * key. Paint reloads mObjects when the image id differs from the remembered one.
 */
#include "archive/ImageViewer.h"
#include "archive/BusNames.h"

#include "archive/DataBar.h"
#include "archive/PropertiesDialog.h"
#include "archive/ReportChoices.h"
#include "archive/Snapshots.h"
#include "archive/VideoArchive.h"
#include "archive/VideoArchiveImageList.h"
#include "archive/VideoArchiveImageStore.h"
#include "devices/InputEvents.h"
#include "devices/Sound.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "features/core/VideoImageFeature.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScrContext.h"
#include "misc/DisplaySettings.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "programs/core/UndoStack.h"
#include "reports/ReportFormula.h"
#include "screens/core/MainWindow.h"
#include "text/TextList.h"
#include "ui/DesktopWindow.h"
#include "ui/PaintScheduler.h"
#include "ui/UiLinks.h"

#include <algorithm>
#include <new>

// Set by the window's constructor and cleared by its destructor. The commands test it for null
// because they can be called while no viewer exists.
VAViewerWindow* gVAViewerWindow = nullptr;

namespace {

constexpr int16_t kMainCentre = 1023;
// Stands for a numeric result that has no value; formatChoiceValue compares with it exactly and
// then leaves the row out.
constexpr double kMissingValue = 99999999.0;
constexpr String::Char kDegree = 176;

// The main-screen pane of that id when the screen point q lies inside it, with q in the pane's
// parent's coordinates (the pane's own touch handlers take those); null otherwise.
Control* paneUnder(int16_t id, const ScrPoint& q, ScrPoint& local)
{
    CountPtr<Control> pane;
    if (!gDesktop.isValid() || !gDesktop->findChildById(id, pane) || !pane.isValid())
        return nullptr;
    local = ScrPoint(static_cast<int16_t>(q.getX() - pane->getOriginX()),
                     static_cast<int16_t>(q.getY() - pane->getOriginY()));
    // The answer is a plain pointer that holds no reference of its own, so it is meant for
    // immediate use and not for keeping.
    return pane->getRect()->contains(local) ? &*pane : nullptr;
}

// Without a loaded text list the key itself serves as the caption, so something readable still
// appears.
String captionOf(const char* key) { return gCurrentText.isValid() ? gCurrentText->getText(key) : String(key); }

void markViewerPane(int16_t id)
{
    CountPtr<Control> pane;
    if (gDesktop.isValid() && gDesktop->findChildById(id, pane) && pane.isValid())
        pane->setDirty(true);
}

// The angle text without its first blank; the degree sign "." in degrees, minutes and seconds.
String angleText(const String& text)
{
    String out;
    const bool dms = gDisplaySettings.isValid() && gDisplaySettings->isDms();
    for (uint32_t k = 0; k < text.length(); ++k) {
        const String::Char c = text[k];
        if (k == 0 && c == ' ')
            continue;
        // In degrees, minutes and seconds " 12°30" becomes "12.30"; in the other formats the sign
        // is simply dropped, so " 12.5°" becomes "12.5".
        if (c == kDegree) {
            if (dms)
                out += String::Char('.');
            continue;
        }
        out += c;
    }
    return out;
}

// The five-point turn test: 0 when a step has no length, 2 when the stroke turns at every
// point, 1 when two consecutive steps lie on one line.
int32_t turnTest(const ScrPoint* p)
{
    // Steps between 16-bit coordinates can reach 65535, and a product of two such steps does not
    // fit into 32 bits, hence the wide type.
    long long dx[4];
    long long dy[4];
    for (int i = 0; i < 4; ++i) {
        dx[i] = p[i + 1].getX() - p[i].getX();
        dy[i] = p[i + 1].getY() - p[i].getY();
        if (dx[i] == 0 && dy[i] == 0)
            return 0;
    }
    // The cross product of two neighbouring steps is 0 when they are parallel: (2,0) and (4,0)
    // give 2*0 - 0*4 = 0. A step straight back counts as parallel too.
    for (int i = 0; i < 3; ++i)
        if (dx[i] * dy[i + 1] - dy[i] * dx[i + 1] == 0)
            return 1;
    return 2;
}

}  // namespace

VAViewerWindow::VAViewerWindow(const ScrRect& rect) : Window(rect, 0)
{
    gVAViewerWindow = this;
    // The choices are filled in below, so this call finds none and just leaves the row list empty;
    // later calls build the rows.
    rebuildRows();
    for (uint32_t i = 0; i < kReportChoiceCount; ++i)
        addChoice(kReportChoices[i].tab, kReportChoices[i].captionKey, kReportChoices[i].formula);
}

VAViewerWindow::~VAViewerWindow()
{
    // The global is cleared only while it still points here, so destroying an old window does not
    // cut off a newer one that has registered itself.
    if (gVAViewerWindow == this)
        gVAViewerWindow = nullptr;
}

// The caption is looked up once and stored as text, so later rows keep the wording that was
// current when the window was built. A null formula or a tab outside 0 to kTabs - 1 is ignored.
void VAViewerWindow::addChoice(int32_t tab, const char* caption, const char* formula)
{
    if (formula == nullptr || tab < 0 || tab >= kTabs)
        return;
    CountPtr<QuickStringPair> pair(new (std::nothrow) QuickStringPair(QuickString(captionOf(caption)), formula));
    if (pair.isValid())
        mChoices[tab].append(pair);
}

// False means that the choice gets no row: the formula failed, the numeric value is missing or the
// resulting text is empty. The output string is written only on success.
bool VAViewerWindow::formatChoiceValue(const CountPtr<Feature>& feature, const QuickStringPair& choice, String& out)
{
    // This own reference keeps the feature alive during the evaluation, even if the archive's data
    // feature is exchanged meanwhile.
    CountPtr<Feature> held = feature;
    double value = 0.0;
    String text;
    String label;
    int32_t kind = 0;
    if (!held.isValid() || !evaluateReportFormula(held, choice.mSecond.c_str(), value, text, kind, label))
        return false;
    String valueText;
    // Kind 10 is formatted as a length and the other four as angles; any other kind brings its
    // finished text along. A missing number leaves valueText empty and so ends in false below.
    const bool numeric = kind == 10 || kind == 3 || kind == 6 || kind == 16 || kind == 17;
    if (numeric && value != kMissingValue && gDisplaySettings.isValid()) {
        switch (kind) {
        case 10:
            valueText = gDisplaySettings->formatLinear(value);
            break;
        case 3:
            valueText = angleText(gDisplaySettings->formatAngle(value));
            break;
        case 6:
            valueText = angleText(gDisplaySettings->formatHalfAngle(value));
            break;
        case 16:
            valueText = angleText(gDisplaySettings->formatLineAngle(value));
            break;
        default:
            valueText = angleText(gDisplaySettings->formatAngleSigned(value));
            break;
        }
    } else if (!numeric) {
        valueText = text;
    }
    if (valueText.isEmpty())
        return false;
    out = String(choice.mFirst.c_str());
    out += "  ";
    out += valueText;
    return true;
}

// The rows are built anew from the current tab and data feature, so all check marks are lost.
// Whoever needs the checked rows must read them before calling this.
void VAViewerWindow::rebuildRows()
{
    mRows.removeAll();
    const int32_t tab = gVideoArchive.getDataTab();
    if (tab >= 0 && tab < kTabs) {
        for (uint32_t i = 0; i < mChoices[tab].count(); ++i) {
            CountPtr<QuickStringPair> choice;
            mChoices[tab].get(i, choice);
            CountPtr<String> text(new (std::nothrow) String);
            if (choice.isValid() && text.isValid() &&
                formatChoiceValue(gVideoArchive.getDataFeature(), *choice, *text)) {
                ValueRow row;
                row.choice = choice;
                row.text = text;
                mRows.append(row);
            }
        }
    }
    archiveMarkPanes(false, false);
}

// Setting the remembered id to 0 makes the next paint see a different id and load the markup
// again, even for the same image.
void VAViewerWindow::forgetImage()
{
    mShownImageId = 0;
    mObjects.removeAll();
}

// The area is in screen coordinates and must agree with the rectangle paint hands to the objects:
// 5 in from left and top, 20 from the right and 1 from the bottom make width - 25 and height - 6.
ScrRect VAViewerWindow::drawingArea() const
{
    ScrRect r = mRect;
    r.offset(mOriginX, mOriginY);
    return ScrRect(r.getLeft() + 5, r.getTop() + 5, r.getRight() - 20, r.getBottom() - 1);
}

// Both paint and touchPress take their row boxes from here, so a touch hits the row that is seen.
// Rows are 36 pixels apart: row 3 begins 3 * 36 + 2 = 110 below the panel's top.
ScrRect VAViewerWindow::rowRect(int32_t row) const
{
    ScrRect r = mRect;
    r.offset(mOriginX, mOriginY);
    const ScrRect panel(r.getRight() - 239, r.getTop() + 5, r.getRight() - 32, r.getBottom() - 1);
    return ScrRect(panel.getLeft(), panel.getTop() + 36 * row + 2, panel.getWidth(), panel.getHeight() / 10,
                   ScrRect::kOriginSize);
}

bool VAViewerWindow::showsImageFeature() const
{
    return gLastFeature.isValid() && gLastFeature->getType() == kVideoImageFeatureType;
}

bool VAViewerWindow::findShownImage(CountPtr<VqfImage>& out) const
{
    // The type test must stay in front: it also covers a null gLastFeature, and the static_cast is
    // valid only after it.
    return showsImageFeature() &&
           gVideoArchiveImageStore.findImageById(static_cast<VideoImageFeature&>(*gLastFeature).getImageId(), out);
}

// The position is a cursor that nextMarkup moves on; it has to start at 0 and be passed back
// unchanged until the call answers false.
void VAViewerWindow::loadObjects(const CountPtr<VqfImage>& image)
{
    mShownImageId = VideoArchiveImageStore::getImageId(image);
    mObjects.removeAll();
    uint32_t position = 0;
    CountPtr<VAMarkupObject> object;
    while (VideoArchiveImageStore::nextMarkup(image, position, object))
        mObjects.append(object);
}

void VAViewerWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    Window::paint(context, x, y, mode);
    ScrRect r = mRect;
    r.offset(x, y);
    CountPtr<VqfImage> image;
    if (!showsImageFeature()) {
        // Forgetting the id when another kind of feature is current forces a fresh load once an
        // image feature comes back.
        mShownImageId = 0;
    } else if (!findShownImage(image) || !gVideoArchiveImageList.showIfListed(image)) {
        context.pushState();
        context.setColor(0);
        context.setFontSize(36);
        drawTextLine(context, captionOf("ImageNotAvailable"), r.getLeft(), r.getRight(), r.getTop(), r.getBottom(),
                     true, false);
        context.popState();
    } else {
        // Loading just on a change of id keeps objects that are being dragged, and not yet stored,
        // from being replaced at each repaint. Code that adds or removes markup must therefore
        // update mObjects itself.
        if (VideoArchiveImageStore::getImageId(image) != mShownImageId)
            loadObjects(image);
        for (uint32_t i = 0; i < mObjects.count(); ++i) {
            CountPtr<VAMarkupObject> object;
            if (mObjects.get(i, object) && object.isValid())
                object->draw(r.getLeft() + 5, r.getTop() + 5, r.getWidth() - 25, r.getHeight() - 6, false);
        }
        // The alpha layer is cleared before the panel is drawn into it. Skipping this would leave
        // an old panel standing after mode 6 ends; doing it later would wipe the new one. Other
        // kinds of context are passed over.
        if (auto* screen = dynamic_cast<ScrContext*>(&context))
            screen->clearAlphaLayer();
        if (gVideoArchive.getMode() == 6 && gVideoArchive.getDataFeature().isValid()) {
            context.pushState();
            context.setAlphaLayer(true);
            const ScrRect panel(r.getRight() - 239, r.getTop() + 5, r.getRight() - 32, r.getBottom() - 1);
            drawRoundedPanel(context, panel.getLeft(), panel.getRight(), panel.getTop() + 2, panel.getBottom() - 2, 0,
                             1, 8);
            context.setFontSize(14);
            context.setColor(2);
            for (uint32_t j = 0; j < mRows.count(); ++j) {
                ValueRow row;
                mRows.get(j, row);
                const ScrRect box = rowRect(static_cast<int32_t>(j));
                int32_t baseline = box.getBottom() - 10;
                if (row.checked != 0) {
                    // The check mark is the "c" of the symbol font, found through the Unicode map.
                    context.setFont(2);
                    context.setEncoding(kEncodingUnicode);
                    int32_t cx = box.getLeft() + 10;
                    drawChar(context, 'c', cx, baseline, false);
                }
                // The check mark switched to another font, so the text font is selected again for
                // each row, ticked or not.
                context.setFont(0);
                int32_t tx = box.getLeft() + 30;
                if (row.text.isValid())
                    drawString(context, *row.text, tx, baseline);
            }
            context.popState();
        }
    }
    setDirty(false);
}

void VAViewerWindow::repaintPanes() { archiveMarkPanes(true, true); }

// Dragging changes just the object in memory; this writes the selected one back into the image. It
// does nothing without a selection or when the image cannot be found.
void VAViewerWindow::storeSelected()
{
    const CountPtr<VAMarkupObject>& selected = gVideoArchive.getCurrentMarkup();
    CountPtr<VqfImage> image;
    if (selected.isValid() && findShownImage(image))
        gVideoArchiveImageStore.replaceMarkup(image, *selected);
}

// The old selection is dropped first, so a touch on an empty place leaves none. Where objects
// overlap, the one nearest the start of mObjects wins.
void VAViewerWindow::selectAt(const ScrPoint& point)
{
    gVideoArchive.setCurrentMarkup(CountPtr<VAMarkupObject>());
    for (uint32_t i = 0; i < mObjects.count(); ++i) {
        CountPtr<VAMarkupObject> object;
        if (mObjects.get(i, object) && object.isValid() && object->hitTest(point)) {
            gVideoArchive.setCurrentMarkup(object);
            return;
        }
    }
}

// Ends the value panel. With make set, the checked rows become one text object, one row to a line,
// together with their choices and the id of the measured feature; without it the checks are just
// discarded.
void VAViewerWindow::leaveFeatureData(bool make)
{
    if (make) {
        String text;
        Array<CountPtr<QuickStringPair>> choices;
        for (uint32_t i = 0; i < mRows.count(); ++i) {
            ValueRow row;
            if (!mRows.get(i, row) || row.checked == 0 || !row.text.isValid())
                continue;
            // The line break goes in front of every row but the first, so two rows give "A", a
            // break and "B" with nothing trailing.
            if (!text.isEmpty())
                text += String::Char(10);
            text += *row.text;
            choices.append(row.choice);
        }
        const CountPtr<Feature>& data = gVideoArchive.getDataFeature();
        if (!text.isEmpty())
            addTextObject(text, choices, data.isValid() ? data->getId() : 0);
    }
    // Marks are removed first, then the image feature is made current in the list again, so that
    // the viewer goes on with its image and not with the measured feature.
    if (gFeatureList.isValid()) {
        gFeatureList->unmarkAll();
        if (showsImageFeature()) {
            CountPtr<Feature> current;
            gFeatureList->setCur(gFeatureList->indexOfId(gLastFeature->getId()), current);
        }
    }
    // This comes after the checked rows have been read, because rebuilding throws the checks away.
    rebuildRows();
    gVideoArchive.setMode(0);
    markViewerPane(kMainCentre);
}

// True means the key is used up. The print key, and any key in a mode without a case while an
// image is shown, is passed on; without an image feature the other keys are swallowed and cause
// just a repaint.
bool VAViewerWindow::keyPress(int32_t key)
{
    if (key == kKeyPrint)
        return false;
    const int32_t mode = gVideoArchive.getMode();
    if (showsImageFeature()) {
        const bool ends = key == kKeyFinish || key == kKeyCancel || key == kKeyQuit;
        switch (mode) {
        case 1:
            if (key == kKeyFinish || key == kKeyQuit) {
                mStrokeActive = 0;
                gVideoArchive.setMode(0);
            } else if (key == kKeyCancel) {
                archiveMarkPanes(false, true);
            }
            break;
        case 2:
            if (key == kKeyCancel) {
                // Held by value and not by reference, so the object stays available here however
                // the archive's selection changes during the deletion.
                const CountPtr<VAMarkupObject> selected = gVideoArchive.getCurrentMarkup();
                CountPtr<VqfImage> image;
                if (selected.isValid() && findShownImage(image)) {
                    uint32_t position = 0;
                    CountPtr<VAMarkupObject> stored;
                    while (VideoArchiveImageStore::nextMarkup(image, position, stored)) {
                        // The records are compared by id because nextMarkup need not hand out the
                        // same object that is selected in memory.
                        if (stored->getId() != selected->getId())
                            continue;
                        // The undo step is added only after a successful removal, so undo cannot
                        // bring back something that was never taken out. The walk stops
                        // afterwards, as its position belonged to the list before the removal.
                        if (gVideoArchiveImageStore.removeMarkup(image, *stored))
                            pushUndo(new (std::nothrow)
                                         UndoDeleteMarkupObject(VideoArchiveImageStore::getImageId(image), stored));
                        break;
                    }
                    // The object must leave mObjects as well: the image id is unchanged, so paint
                    // would not reload and would go on drawing it.
                    for (uint32_t i = 0; i < mObjects.count(); ++i) {
                        CountPtr<VAMarkupObject> object;
                        if (mObjects.get(i, object) && object.isValid() && object->getId() == selected->getId()) {
                            mObjects.removeAt(i);
                            break;
                        }
                    }
                }
                gVideoArchive.setMode(0);
            } else if (key == kKeyFinish || key == kKeyQuit) {
                storeSelected();
                gVideoArchive.setMode(0);
            }
            break;
        case 3:
        case 4:
            if (ends) {
                storeSelected();
                gVideoArchive.setMode(0);
            }
            break;
        case 6:
            // All three ending keys leave the panel, but just the finish key turns the checked
            // rows into a text object.
            if (ends)
                leaveFeatureData(key == kKeyFinish);
            break;
        default:
            return false;
        }
    }
    repaintPanes();
    return true;
}

bool VAViewerWindow::touchPress(const ScrPoint& point, int32_t touchFlag)
{
    const int32_t mode = gVideoArchive.getMode();
    ScrPoint local;
    // Touches on the tabs are handed over before the viewer looks at them, except in mode 6, where
    // they stay with the viewer.
    if (mode != 6)
        if (Control* tabs = paneUnder(WID_MAIN_TABS, screenPoint(point), local))
            return tabs->touchPress(local, touchFlag);
    switch (mode) {
    case 0:
        if (showsImageFeature()) {
            selectAt(point);
            if (gVideoArchive.getCurrentMarkup().isValid()) {
                gVideoArchive.setMode(2);
                playSound(1);
            }
        }
        break;
    case 1: {
        int32_t props[kMarkupPropertyCount];
        gVideoArchive.getProperties(props);
        // A new stroke takes its colour from the current properties and clears the old points
        // before its first one is added, so no line is drawn from the previous stroke.
        mStrokeActive = 1;
        mStrokeColor = VideoArchive::getColor(1, props[5]);
        mStroke.removeAll();
        addStrokePoint(point);
        break;
    }
    case 2:
    case 3:
    case 4:
        if (showsImageFeature()) {
            // The edited object is stored before selectAt, which clears the selection. If another
            // object is hit, the mode stays as it is; a miss returns to mode 0.
            storeSelected();
            selectAt(point);
            if (!gVideoArchive.getCurrentMarkup().isValid())
                gVideoArchive.setMode(0);
        } else {
            gVideoArchive.setMode(0);
        }
        playSound(1);
        break;
    case 6:
        if (gVideoArchive.getDataFeature().isValid()) {
            // rowRect works in screen coordinates, so the touch has to be converted before the
            // comparison.
            const ScrPoint q = screenPoint(point);
            for (uint32_t j = 0; j < mRows.count(); ++j) {
                ValueRow row;
                if (!mRows.get(j, row) || !rowRect(static_cast<int32_t>(j)).containsTouch(q))
                    continue;
                row.checked = row.checked != 0 ? 0 : 1;
                // get filled a separate ValueRow, so the toggled check must be written back into
                // the array.
                mRows.setAt(j, row);
                playSound(1);
                markViewerPane(kMainCentre);
            }
        }
        break;
    default:
        break;
    }
    repaintPanes();
    return true;
}

bool VAViewerWindow::touchMove(const ScrPoint& point, int32_t)
{
    const int32_t mode = gVideoArchive.getMode();
    if (mode == 1 && mStrokeActive != 0) {
        addStrokePoint(point);
    } else if ((mode == 3 || mode == 4) && gVideoArchive.getCurrentMarkup().isValid()) {
        // The move changes the object in memory only; the store gets it at the next touch press or
        // ending key.
        gVideoArchive.getCurrentMarkup()->drag(point, mOriginX, mOriginY);
        archiveMarkPanes(false, true);
    }
    return true;
}

void VAViewerWindow::touchRelease(const ScrPoint& point)
{
    ScrPoint local;
    Control* pane = gVideoArchive.getMode() != 6 ? paneUnder(WID_MAIN_TABS, screenPoint(point), local) : nullptr;
    if (pane == nullptr)
        pane = paneUnder(WID_MAIN_BOTTOM, screenPoint(point), local);
    // A release over one of these panes goes to the pane and does not end an active stroke;
    // checkStrokeTimeout finishes that later.
    if (pane != nullptr) {
        pane->touchRelease(local);
        return;
    }
    if (gVideoArchive.getMode() == 1 && mStrokeActive != 0)
        finishStroke();
    repaintPanes();
}

// Needs to be called repeatedly. It closes a stroke whose release did not reach finishStroke, once
// more than kStrokeTimeoutMs has passed since the last point.
void VAViewerWindow::checkStrokeTimeout()
{
    if (mStrokeActive != 0 && uiTickCount() - mLastPointTime > kStrokeTimeoutMs)
        finishStroke();
}

void VAViewerWindow::addStrokePoint(const ScrPoint& point)
{
    if (gVideoArchive.getMode() != 1)
        return;
    ScrPoint last;
    // The new segment is drawn straight onto the screen, so the stroke follows the finger without
    // a repaint. The first point has no predecessor and draws nothing.
    if (mStroke.count() != 0 && mStroke.get(mStroke.count() - 1, last)) {
        const int32_t x0 = last.getX() + mOriginX;
        const int32_t y0 = last.getY() + mOriginY;
        const int32_t x1 = point.getX() + mOriginX;
        const int32_t y1 = point.getY() + mOriginY;
        if (x0 >= 0 && y0 >= 0 && x1 >= 0 && y1 >= 0) {
            ScrContext dc;
            dc.drawLine(uint32_t(x0), uint32_t(y0), uint32_t(x1), uint32_t(y1), mStrokeColor, 1, 0);
        }
    }
    mStroke.append(point);
    // The time is renewed with each point, so the timeout measures the pause since the last point
    // and not the length of the whole stroke.
    mLastPointTime = uiTickCount();
}

// Answers the shape kind, 0 meaning that the stroke is to be dropped, and fills shape with the
// points, the first and last of them and the bounds.
int32_t VAViewerWindow::classifyStroke(const Array<ScrPoint>& stroke, MarkupShape& shape)
{
    shape = MarkupShape();
    shape.points = stroke;
    const uint32_t n = stroke.count();
    shape.shapeStart = shape.shapeEnd = ScrPoint(0, 0);
    // The limits start reversed so that the first point sets all four. An empty stroke keeps them
    // reversed, and the kind 0 returned for it stops finishStroke from using them.
    int32_t minX = 32767, minY = 32767, maxX = -32768, maxY = -32768;
    for (uint32_t i = 0; i < n; ++i) {
        ScrPoint p;
        stroke.get(i, p);
        minX = std::min<int32_t>(minX, p.getX());
        minY = std::min<int32_t>(minY, p.getY());
        maxX = std::max<int32_t>(maxX, p.getX());
        maxY = std::max<int32_t>(maxY, p.getY());
        if (i == 0)
            shape.shapeStart = p;
        shape.shapeEnd = p;
    }
    shape.shapeMin = ScrPoint(minX, minY);
    shape.shapeMax = ScrPoint(maxX, maxY);
    if (n <= 1)
        return 0;
    // Two to four points are settled here; going on would let the turn test below read five points
    // that do not exist.
    if (n <= 4)
        return 3;
    const int32_t cx = minX + (maxX - minX) / 2;
    const int32_t cy = minY + (maxY - minY) / 2;
    uint32_t quarters[4] = {};
    for (uint32_t i = 0; i < n; ++i) {
        ScrPoint p;
        stroke.get(i, p);
        // The index is 0 or 1 for left or right plus 0 or 2 for upper or lower, so a point right
        // of and below the middle counts in quarter 3.
        ++quarters[(p.getX() < cx ? 0 : 1) + (p.getY() < cy ? 0 : 2)];
    }
    int32_t sparse = 0;
    // A quarter is sparse with less than a tenth of the points, for 40 points fewer than 4. A
    // straight diagonal stroke leaves two quarters nearly empty and becomes kind 3; a closed ring
    // fills all four and goes on to the turn test.
    for (uint32_t q : quarters)
        sparse += q < 0.1 * n;
    ScrPoint first[5];
    for (uint32_t i = 0; i < 5; ++i)
        stroke.get(i, first[i]);
    const int32_t turn = turnTest(first);
    if (sparse >= 1)
        return 3;
    // Here all quarters are filled. Kind 1 needs five distinct successive points at the start; a
    // repeated one gives turn 0 and the stroke is dropped.
    return turn == 1 || turn == 2 ? 1 : 0;
}

void VAViewerWindow::finishStroke()
{
    // Cleared first and whatever happens next, so that neither the timeout nor a release can
    // finish the same stroke twice.
    mStrokeActive = 0;
    if (showsImageFeature()) {
        int32_t props[kMarkupPropertyCount];
        gVideoArchive.getProperties(props);
        MarkupShape shape;
        props[2] = classifyStroke(mStroke, shape);
        CountPtr<VqfImage> image;
        if (props[2] != 0 && findShownImage(image)) {
            CountPtr<VAMarkupObject> object(new (std::nothrow) VAMarkupDrawObject(props, drawingArea(), shape));
            // The object joins the drawn list only once the store has accepted it, so the screen
            // shows no new markup that was not saved.
            if (object.isValid() && gVideoArchiveImageStore.addMarkup(image, *object))
                mObjects.append(object);
        }
    }
    mStroke.removeAll();
    gVideoArchive.setMode(0);
    repaintPanes();
}

// Serves typed text, with no choices and feature id 0, as well as text gathered from the value
// panel. Nothing is added without a current image feature.
void VAViewerWindow::addTextObject(const String& text, const Array<CountPtr<QuickStringPair>>& choices,
                                   int32_t featureId)
{
    if (!showsImageFeature())
        return;
    int32_t props[kMarkupPropertyCount];
    gVideoArchive.getProperties(props);
    // Text made from report choices gets type 3 regardless of the text box setting; other text
    // takes the type that is set in the archive.
    const int32_t type = choices.count() != 0 ? 3 : gVideoArchive.getTextBoxType();
    CountPtr<VAMarkupObject> object(new (std::nothrow) VAMarkupTextObject(
        props, drawingArea(), type, text, gVideoArchive.getTextBoxWidth(), choices, featureId));
    CountPtr<VqfImage> image;
    if (object.isValid() && findShownImage(image) && gVideoArchiveImageStore.addMarkup(image, *object)) {
        mObjects.append(object);
        archiveMarkPanes(false, true);
    }
}

// Commands.

int32_t vaAddMarkupTextCommand(ParamList& input, ParamList&, ParamList&)
{
    // Parameter 0 carries a pointer to a String, which is read here during the call. The answer is
    // 0 whether or not an object was added.
    String* text = nullptr;
    if (gVAViewerWindow != nullptr && input.getPointer(0, text) && text != nullptr)
        gVAViewerWindow->addTextObject(*text, Array<CountPtr<QuickStringPair>>(), 0);
    return 0;
}

// Lets code without access to the window refresh the value rows; without a viewer it does nothing.
void rebuildViewerFeatureData()
{
    if (gVAViewerWindow != nullptr)
        gVAViewerWindow->rebuildRows();
}

int32_t vaClearFeatureDataCommand(ParamList&, ParamList&, ParamList&)
{
    rebuildViewerFeatureData();
    return 1;
}

// Until this has run, the viewer's commands are not known to the command bus under these names.
void registerViewerCommands()
{
    CMD_Register(cmd::kVaAddMarkupText, vaAddMarkupTextCommand);
    CMD_Register(cmd::kVaClearFeatureData, vaClearFeatureDataCommand);
    CMD_Register(cmd::kVaHandleDataTabPress, vaHandleDataTabPressCommand);
    CMD_Register(cmd::kVaGetDataTabName, vaGetDataTabNameCommand);
    CMD_Register(cmd::kVaPropButton, vaPropButtonCommand);
    CMD_Register(cmd::kVaDrawAttribute, vaDrawAttributeCommand);
    CMD_Register(cmd::kVideoArchive, videoArchiveCommand);
    CMD_Register(cmd::kLoadJpegImage, loadJpegImageCommand);
}
