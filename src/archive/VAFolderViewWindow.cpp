/*
 * Shows the images of the archive folder as a list that can be sorted, checked, scrolled and
 * deleted, with an optional preview beside it. The controls hold no image data: each press or
 * paint runs a bus command with the control's id, and the command handlers at the end reach the
 * open window through gFolderViewWindow. What the operator has selected is the pair mTopIndex and
 * mSelectedRow, whose sum is a position in gVideoArchiveImageList, so whatever changes the list
 * must settle that pair again. Methods mostly mark controls dirty and leave the drawing to the
 * paint scheduler. load should run once the window exists, since it freezes the camera frame,
 * rebuilds the list and picks the first selection.
 */
#include "archive/VAFolderViewWindow.h"
#include "archive/BusNames.h"
#include "archive/ImageRendering.h"
#include "devices/BusNames.h"

#include "archive/ArchiveIcons.h"
#include "archive/ArchivePrinting.h"
#include "archive/VideoArchive.h"
#include "archive/VideoArchiveImageList.h"
#include "archive/VideoArchiveImageStore.h"
#include "clientex/MainLoop.h"
#include "devices/InputEvents.h"
#include "devices/Sound.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "features/core/VideoImageFeature.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "module/CommandBus.h"
#include "module/ParamList.h"
#include "text/TextList.h"
#include "ui/DeepControl.h"
#include "ui/DesktopWindow.h"
#include "ui/FillControl.h"
#include "ui/GraphicalItem.h"
#include "ui/MessageBoxWindow.h"
#include "ui/PaintScheduler.h"

#include <chrono>
#include <new>

// Set by the constructor and cleared by the destructor. The command handlers can run without a
// window, so they test it before use.
VAFolderViewWindow* gFolderViewWindow = nullptr;

namespace {

// The pane is looked up on the desktop by this id and repainted when the selection or a check mark
// changes.
constexpr int16_t kTitlePaneId = 1025;
constexpr uint16_t kSeparatorColour = 6342;
constexpr uint16_t kPreviewFill = 7399;
constexpr uint16_t kPreviewBorder = 248;
constexpr uint16_t kSelectedFill = 61951;
constexpr uint16_t kPlainFill = 65535;
constexpr int32_t kButtonWidth = 50;
constexpr int32_t kButtonHeight = 40;
// Ids tell vaHandleFolderPressCommand what was pressed: 0 and 1 are the view buttons, 2 to 4 the
// column headers, and from 5 on the rows. The constructor and the handlers must agree on this
// numbering.
constexpr int32_t kFirstRowId = 5;

void repaintPane(int16_t id)
{
    CountPtr<Control> pane;
    if (gDesktop.isValid() && gDesktop->findChildById(id, pane) && pane.isValid())
        pane->setDirty(true);
}

bool folderImage(int32_t position, CountPtr<VqfImage>& out)
{
    // Negative positions, which stand for no selection, are refused before the list is asked.
    return position >= 0 && gVideoArchiveImageList.getImageAt(position, out) && out.isValid();
}

String folderText(const char* key) { return gCurrentText.isValid() ? gCurrentText->getText(key) : String(key); }

// Under the list, right of its keys (and below the preview): a drive whose listing is cut.
constexpr int32_t kCutLeft = 222;
// These limits are relative to the window; paint adds the window's own position.
constexpr int32_t kCutRight = 784;
constexpr int32_t kCutTop = 394;
constexpr int32_t kCutBottom = 412;

}  // namespace

void listCutText(String& out)
{
    // Emptied first, so an empty result tells the caller that there is nothing to announce: the
    // drive is not USB, or its listing is complete.
    out = "";
    const uint32_t notListed = gVideoArchiveImageStore.notListed();
    if (!gVideoArchive.isUsbDrive() || notListed == 0)
        return;
    const String text = folderText("ImageListCut");
    // In the translated text '#' stands for the number of images left out and '~' for the listing
    // limit. With 12 left out, "# more" becomes "12 more". A translation may place the two in any
    // order.
    for (uint32_t i = 0; i < text.length(); ++i) {
        if (text[i] == '#')
            out += static_cast<long>(notListed);
        else if (text[i] == '~')
            out += static_cast<long>(VideoArchiveImageStore::kMaxListed);
        else
            out += text[i];
    }
}

HeaderBoxControl::HeaderBoxControl(const ScrRect& rect, int16_t id, int32_t indicator, const char* textCommand,
                                   const char* pressCommand)
    : Control(rect, id), mIndicator(indicator), mTextCommand(textCommand), mPressCommand(pressCommand)
{}

HeaderBoxControl::~HeaderBoxControl() = default;

bool HeaderBoxControl::touchPress(const ScrPoint&, int32_t)
{
    // A header without a press command leaves the touch untaken, so it can be offered elsewhere.
    if (isHidden() || mPressCommand.length() == 0)
        return false;
    playSound(kKeyClick);
    ParamList input;
    // The command learns which control was pressed only from this id.
    input.setShort(0, static_cast<uint16_t>(getId()));
    ParamList output;
    CMD_Execute(mPressCommand.c_str(), input, output);
    return true;
}

void HeaderBoxControl::paint(DeviceContext& context, int16_t x, int16_t y, int32_t)
{
    if (isHidden())
        return;
    ScrRect r(*getRect());
    r.offset(x, y);
    drawShadedBox(context, r.getLeft(), r.getRight(), r.getTop(), r.getBottom(), 0, 65535, 4, 0);
    if (mTextCommand.length() > 0) {
        String text;
        ParamList input;
        input.setShort(0, static_cast<uint16_t>(getId()));
        // The command writes its text through this pointer into the local string, so it has to
        // finish with it before returning. If it writes nothing, the header stays a plain box.
        input.setPointer(1, &text);
        ParamList output;
        CMD_Execute(mTextCommand.c_str(), input, output);
        if (text.length() > 0) {
            context.pushState();
            context.setColor(0);
            context.setFont(0);
            context.setFontSize(16);
            // The last 20 pixels are left free for the sort arrow, which is centred on that same
            // line.
            drawText(context, text, r.getLeft(), r.getRight() - 20, r.getTop(), r.getBottom(), true, true, 0);
            context.popState();
        }
    }
    if (mIndicator == 1 || mIndicator == 2)
        // The arrow: down for the first press, up for the second.
        drawBitmap(context, mIndicator == 1 ? &gVaSortDownBitmap : &gVaSortUpBitmap,
                   static_cast<uint32_t>(r.getRight() - 20), static_cast<uint32_t>((r.getTop() + r.getBottom()) / 2),
                   true, true, kPlainFill, false);
    setDirty(false);
}

FileListEntryControl::FileListEntryControl(const ScrRect& narrow, const ScrRect& wide, int32_t narrowColumns,
                                           int32_t wideColumns, bool isWide, int16_t id, const char* pressCommand,
                                           const char* textCommand)
    : DynamicButtonIcon(isWide ? wide : narrow, id, pressCommand, nullptr, kPlainFill), mNarrowRect(narrow),
      mWideRect(wide), mTextCommand(textCommand),
      mNarrowColumns(narrowColumns >= 1 && narrowColumns <= 3 ? narrowColumns : 1),
      mWideColumns(wideColumns >= 1 && wideColumns <= 3 ? wideColumns : 1), mIsWide(isWide)
{}

FileListEntryControl::~FileListEntryControl() = default;

// Both rectangles are kept from construction, so switching views only swaps one for the other. The
// number of columns painted follows the same flag.
void FileListEntryControl::setWide(bool wide)
{
    mIsWide = wide;
    setRect(wide ? mWideRect : mNarrowRect);
    setDirty(true);
}

void FileListEntryControl::paint(DeviceContext& context, int16_t x, int16_t y, int32_t)
{
    if (isHidden())
        return;
    ScrRect r(*getRect());
    r.offset(x, y);
    // Without a text command the row is just an empty strip and no command is run.
    if (mTextCommand.length() == 0) {
        fillRect(context, static_cast<uint32_t>(r.getLeft()), static_cast<uint32_t>(r.getRight()),
                 static_cast<uint32_t>(r.getTop()), static_cast<uint32_t>(r.getBottom()), kPlainFill);
        setDirty(false);
        return;
    }
    // There are three texts because that is the largest column count the constructor accepts; a
    // count outside 1 to 3 becomes 1, which also keeps the width division below from dividing by
    // zero.
    String texts[3];
    ParamList input;
    input.setShort(0, static_cast<uint16_t>(getId()));
    for (uint32_t i = 0; i < 3; ++i)
        input.setPointer(1 + i, &texts[i]);
    ParamList output;
    CMD_Execute(mTextCommand.c_str(), input, output);
    // Stays 0, meaning unchecked, if the command sets no output.
    int32_t checked = 0;
    output.getLong(0, checked);
    const bool any = texts[0].length() > 0 || texts[1].length() > 0 || texts[2].length() > 0;
    // A focused row without text, such as one beyond the end of the list, is not highlighted.
    const bool selected = hasFocus() && any;
    fillRect(context, static_cast<uint32_t>(r.getLeft()), static_cast<uint32_t>(r.getRight()),
             static_cast<uint32_t>(r.getTop()), static_cast<uint32_t>(r.getBottom()),
             selected ? kSelectedFill : kPlainFill);
    context.pushState();
    context.setColor(selected ? 4 : 0);
    context.setFont(0);
    context.setFontSize(16);
    context.setJustification(DeviceContext::kLeft);
    if (checked != 0) {
        // The check mark is a character of font 2, so font 0 is restored before the texts are
        // drawn.
        context.setFont(2);
        int32_t cx = r.getLeft();
        int32_t cy = r.getBottom() - 2;
        drawChar(context, 'c', cx, cy, false);
        context.setFont(0);
    }
    const int32_t columns = mIsWide ? mWideColumns : mNarrowColumns;
    // A wide row from 25 to 769 is 745 pixels, giving columns of 248. Before the window offset the
    // texts start at 45, 293 and 541, each 20 pixels into its column. That gap leaves room for the
    // check mark in the first one.
    const int32_t width = (r.getRight() - r.getLeft() + 1) / columns;
    for (int32_t i = 0; i < columns; ++i) {
        if (texts[i].length() == 0)
            continue;
        const int32_t left = r.getLeft() + width * i + 20;
        drawTextLine(context, texts[i], left, r.getLeft() + width * (i + 1) - 1, r.getTop(), r.getBottom() - 5, false,
                     false);
    }
    context.popState();
    setDirty(false);
}

VAFolderViewWindow::VAFolderViewWindow() : Window(ScrRect(10, 95, 799, 508), 1005), mPreviewRect(273, 25, 770, 393)
{
    // From here on the commands run by the child controls can find this window.
    gFolderViewWindow = this;
    // Returns an invalid pointer when the allocation failed, so the members filled from it may be
    // empty and are tested wherever they are used.
    auto add = [this](Control* control) {
        CountPtr<Control> held(control);
        if (held.isValid())
            addChild(held);
        return held;
    };
    add(new (std::nothrow) ThreeSidedDeepControl(ScrRect(0, 0, 789, 413)));
    add(new (std::nothrow)
            ButtonIcon(ScrRect(15, 371, kButtonWidth, kButtonHeight, ScrRect::kOriginSize), 0, cmd::kVaCheckItem.text,
                       &gVaCheckAllBitmap, false, kPlainFill, false, nullptr, 0, nullptr, nullptr, false));
    const int32_t x1 = 25 + kButtonWidth;
    add(new (std::nothrow) LineGraphicalItem(ScrRect(x1, 366, x1 + 3, 410), 0, kSeparatorColour, nullptr));
    add(new (std::nothrow)
            DynamicButtonIcon(ScrRect(x1 + 17, 371, kButtonWidth, kButtonHeight, ScrRect::kOriginSize), 0,
                              cmd::kVaHandleFolderPress.text, cmd::kGetVaFolderViewBitmap.text, kPlainFill));
    add(new (std::nothrow) DynamicButtonIcon(
        ScrRect(x1 + 17 + kButtonWidth + 15, 371, kButtonWidth, kButtonHeight, ScrRect::kOriginSize), 1,
        cmd::kVaHandleFolderPress.text, cmd::kGetVaFolderViewBitmap.text, kPlainFill));
    // Column i gets id 2 + i, and vaHandleFolderPressCommand subtracts the 2 again to find the
    // column.
    for (int32_t i = 0; i < 3; ++i)
        mHeaders[i] = add(new (std::nothrow) HeaderBoxControl(
            ScrRect(20 + 265 * i, 10, 200, 30, ScrRect::kOriginSize), static_cast<int16_t>(2 + i), 0,
            cmd::kVaGetColumnName.text, cmd::kVaHandleFolderPress.text));
    // Each row carries both its shapes: one column up to 240 beside the preview, or three columns
    // up to 769 for the full list.
    for (int32_t j = 0; j < kRows; ++j)
        mEntries[j] = add(new (std::nothrow) FileListEntryControl(
            ScrRect(25, 42 + 31 * j, 240, 73 + 31 * j), ScrRect(25, 42 + 31 * j, 769, 73 + 31 * j), 1, 3, true,
            static_cast<int16_t>(kFirstRowId + j), cmd::kVaHandleFolderPress.text, cmd::kVaGetFileName.text));
    mSeparators[0] =
        add(new (std::nothrow) LineGraphicalItem(ScrRect(250, 20, 253, 398), 0, kSeparatorColour, nullptr));
    mSeparators[1] =
        add(new (std::nothrow) LineGraphicalItem(ScrRect(250, 50, 253, 363), 0, kSeparatorColour, nullptr));
    mSeparators[2] =
        add(new (std::nothrow) LineGraphicalItem(ScrRect(520, 50, 523, 363), 0, kSeparatorColour, nullptr));
    mPreviewArea = add(new (std::nothrow) FillControl(mPreviewRect, 0, kPreviewFill, kPreviewBorder));
    // Comes last because it hides and resizes controls that must already have been created.
    setPreviewMode(false);
}

VAFolderViewWindow::~VAFolderViewWindow()
{
    // A newer window may already have registered itself, and its pointer must survive the end of
    // this one.
    if (gFolderViewWindow == this)
        gFolderViewWindow = nullptr;
}

// The preview takes the place of the second and third columns, so their headers and dividing lines
// are hidden and the rows shrink to the file name. Selection, sorting and check marks are not
// touched.
void VAFolderViewWindow::setPreviewMode(bool on)
{
    mPreviewMode = on ? 1 : 0;
    for (int32_t i : {1, 2})
        if (mHeaders[i].isValid())
            mHeaders[i]->setHidden(on);
    for (int32_t i : {1, 2})
        if (mSeparators[i].isValid())
            mSeparators[i]->setHidden(on);
    if (mSeparators[0].isValid())
        mSeparators[0]->setHidden(!on);
    if (mPreviewArea.isValid())
        mPreviewArea->setHidden(!on);
    for (CountPtr<Control>& row : mEntries)
        if (auto* entry = dynamic_cast<FileListEntryControl*>(row.isValid() ? &*row : nullptr))
            entry->setWide(!on);
}

void VAFolderViewWindow::selectPosition(int32_t position)
{
    // Positions on the first page keep the list at its top. A later one is put in the bottom row:
    // position kRows gives top index 1 and row kRows - 1. The focus is left to the caller, who
    // moves it afterwards.
    mTopIndex = position < kRows ? 0 : position - (kRows - 1);
    mSelectedRow = position - mTopIndex;
}

// Freezes the live frame, which FINISH and QUIT release again in keyPress. Check marks from an
// earlier visit are dropped, and the old selection is cleared before a new one is looked for.
void VAFolderViewWindow::load()
{
    gVideoArchive.freezeFrame();
    gVideoArchiveImageStore.rebuildFolder();
    gVideoArchiveImageStore.rebuildList();
    gVideoArchiveImageList.setAllChecked(false);
    clearChildFocus();
    mSelectedRow = -1;
    mTopIndex = 0;
    int32_t position = -1;
    const CountPtr<Feature>& current = gLastFeature;
    // The image of the latest feature is preferred, provided that feature is a video image and its
    // id is in the list.
    if (current.isValid() && current->getType() == kVideoImageFeatureType &&
        gVideoArchiveImageList.indexOfId(static_cast<const VideoImageFeature&>(*current).getImageId(), position)) {
        selectPosition(position);
    } else {
        const int32_t mode = gVideoArchiveImageList.getSortMode();
        // Sort mode 3 is what a first press on the date column sets, 2 * 1 + 1. It is used only
        // for a moment to learn which image comes first in that order. The operator's own mode is
        // then restored and the image is found again by id, since its position differs between the
        // two.
        gVideoArchiveImageList.setSortMode(3);
        const int32_t id = gVideoArchiveImageList.idAt(0);
        gVideoArchiveImageList.setSortMode(mode);
        if (id != 0 && gVideoArchiveImageList.indexOfId(id, position))
            selectPosition(position);
    }
    // With an empty list no row is selected and none gets the focus.
    if (mSelectedRow >= 0) {
        if (Control* row = entry(mSelectedRow))
            row->setFocus(true);
        if (isPreviewMode())
            gVideoArchiveImageList.showEntry(getSelectedIndex());
    }
    repaintView();
}

// Marks the rows one by one in addition to the window, because their texts depend on the top index
// and on the list, neither of which they watch.
void VAFolderViewWindow::repaintView()
{
    setDirty(true);
    for (CountPtr<Control>& row : mEntries)
        if (row.isValid())
            row->setDirty(true);
}

// A wide row fills everything from 25 to 769 and so crosses the lines at 250 and 520. Whenever
// single rows are repainted, the lines have to be drawn again as well.
void VAFolderViewWindow::repaintSeparators()
{
    for (CountPtr<Control>& line : mSeparators)
        if (line.isValid())
            line->setDirty(true);
}

void VAFolderViewWindow::pressHeader(int32_t column)
{
    if (column < 0 || column > 2)
        return;
    if (column == mSortColumn) {
        // Repeated presses on one header go from first order to second order to unsorted and round
        // again. The same number serves as the arrow shown, 0 being none.
        mSortDirection = (mSortDirection + 1) % 3;
    } else {
        if (auto* old = dynamic_cast<HeaderBoxControl*>(header(mSortColumn)))
            old->setIndicator(0);
        mSortColumn = column;
        mSortDirection = 1;
    }
    if (auto* shown = dynamic_cast<HeaderBoxControl*>(header(mSortColumn))) {
        shown->setIndicator(mSortDirection);
        shown->setDirty(true);
    }
    // Unsorted is mode 0 for all columns; otherwise column 0 gives 1 or 2, column 1 gives 3 or 4
    // and column 2 gives 5 or 6. The row and top index stay as they are, so after sorting the
    // selection stands for whichever image now lies at that position.
    const int32_t mode = mSortDirection == 0 ? 0 : 2 * mSortColumn + mSortDirection;
    if (mode != gVideoArchiveImageList.getSortMode())
        gVideoArchiveImageList.setSortMode(mode);
    repaintView();
}

// Moves only the focus and its highlight; the caller updates mSelectedRow. A row outside the
// window, such as -1, means none, so one call can also just set or just remove the focus.
void VAFolderViewWindow::moveFocus(int32_t oldRow, int32_t newRow)
{
    if (oldRow >= 0 && oldRow < kRows && entry(oldRow) != nullptr) {
        entry(oldRow)->setFocus(false);
        entry(oldRow)->setDirty(true);
    }
    if (newRow >= 0 && newRow < kRows && entry(newRow) != nullptr) {
        entry(newRow)->setFocus(true);
        entry(newRow)->setDirty(true);
    }
}

void VAFolderViewWindow::pressRow(int32_t row)
{
    // Rows below the end of the list can be touched but hold no image, so they are ignored.
    if (row < 0 || row >= kRows || row + mTopIndex >= gVideoArchiveImageList.count())
        return;
    const int32_t position = row + mTopIndex;
    if (row == mSelectedRow) {
        // Pressing the row that is already selected toggles its check mark. With top index 4, row
        // 2 stands for position 6.
        gVideoArchiveImageList.setChecked(position, !gVideoArchiveImageList.isChecked(position));
        if (Control* shown = entry(row))
            shown->setDirty(true);
    } else {
        const int32_t old = mSelectedRow;
        mSelectedRow = row;
        moveFocus(old, row);
        // Once an image is checked, the press that selects another row also toggles that row, so a
        // group can be picked with one touch each.
        if (gVideoArchiveImageList.countChecked() > 0)
            gVideoArchiveImageList.setChecked(position, !gVideoArchiveImageList.isChecked(position));
        if (isPreviewMode()) {
            gVideoArchiveImageList.showEntry(position);
            // In preview mode the picture changes along with the row, so the whole window is
            // painted. The list view needs only the two rows that moveFocus marked and the lines
            // across them.
            repaintView();
        } else {
            repaintSeparators();
        }
    }
    repaintPane(kTitlePaneId);
}

void VAFolderViewWindow::scroll(int32_t direction)
{
    // The new row and top index are worked out in copies and stored only after the check at the
    // end. An empty list gives last = -1, which that check rejects for every direction.
    const int32_t last = gVideoArchiveImageList.count() - 1;
    int32_t row = mSelectedRow;
    int32_t top = mTopIndex;
    switch (direction) {
    case 0:
        // One step up: the selection climbs to the first row, and only then does the list itself
        // move.
        if (row > 0)
            --row;
        else if (top > 0)
            --top;
        break;
    case 1:
        if (row + top < last) {
            // One step down is the mirror image: from the bottom row the list moves beneath the
            // selection.
            if (row + 1 > kRows - 1)
                ++top;
            else
                ++row;
        }
        break;
    case 2:
        // A page up first goes to the top row, and the next one moves the list by a whole page,
        // stopping at 0.
        if (row > 0)
            row = 0;
        else
            top = top <= kRows ? 0 : top - kRows;
        break;
    case 3:
        // A page down first goes to the bottom row, or to the last image if the page is not full.
        // From the bottom row the list moves one page, but no further than keeps the last page
        // full. If there were ten rows and last were 24, the top index would go from 0 to 10 and
        // then to 15.
        if (row == kRows - 1) {
            top = kRows - 1 + top + kRows < last ? top + kRows : last - (kRows - 1);
        } else {
            row = top + kRows - 1 < last ? kRows - 1 : last - top;
            if (row < 0)
                row = 0;
        }
        break;
    default:
        return;
    }
    // Stops here when nothing moved or the target lies outside the list, so no repaint is caused.
    // A negative top index can arise when a list shorter than one page is paged.
    if ((row == mSelectedRow && top == mTopIndex) || top < 0 || row < 0 || row >= kRows || row + top > last)
        return;
    // Once the top index moves, each row stands for another image and all of them must be painted.
    // Otherwise the two rows marked by moveFocus are enough.
    const bool newTop = top != mTopIndex;
    const int32_t old = mSelectedRow;
    mSelectedRow = row;
    mTopIndex = top;
    moveFocus(old, row);
    if (isPreviewMode()) {
        gVideoArchiveImageList.showEntry(getSelectedIndex());
        repaintView();
    } else if (newTop) {
        repaintView();
    } else {
        repaintSeparators();
    }
    repaintPane(kTitlePaneId);
    gPaintScheduler.requestPaintIfNecessary();
}

void VAFolderViewWindow::reselect()
{
    // Read before the selected row is reset, because the position is derived from it.
    int32_t position = getSelectedIndex();
    if (mSelectedRow >= 0)
        moveFocus(mSelectedRow, -1);
    mSelectedRow = -1;
    const int32_t count = gVideoArchiveImageList.count();
    if (position >= count)
        position = count - 1;
    // Keeps the selection where it was or, if the list has become shorter, at its new end, then
    // walks towards the start until an image is found that the store still lists. If there is
    // none, no row remains selected.
    for (; position >= 0; --position)
        if (gVideoArchiveImageStore.isListed(gVideoArchiveImageList.idAt(position))) {
            selectPosition(position);
            moveFocus(-1, mSelectedRow);
            return;
        }
}

namespace {

// A deletion of many images keeps the unit serviced between its files, a main-loop step at least
// every kDeleteStepMs, as a long print does; once the unit quits it only finishes.
constexpr int32_t kDeleteStepMs = 25;

// Handed through the deletion's untyped user pointer. It lives on the stack of deleteImages, so it
// is valid only during that call.
struct DeletePace {
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    bool quit = false;
};

void serviceBetweenFiles(void* user)
{
    DeletePace& pace = *static_cast<DeletePace*>(user);
    const auto now = std::chrono::steady_clock::now();
    // Once the main loop has reported the end, no further step is run and the rest of the files
    // are deleted without a pause.
    if (pace.quit || now - pace.last < std::chrono::milliseconds(kDeleteStepMs))
        return;
    pace.quit = !serviceStep();
    // Taken after the step, so the time the step itself needed does not count towards the next
    // interval.
    pace.last = std::chrono::steady_clock::now();
}

// A main-loop step run during the deletion can deliver another CANCEL to this window, and this
// flag keeps it from starting a second deletion.
bool gDeleting = false;

}  // namespace

void VAFolderViewWindow::deleteImages()
{
    // CANCEL again while the files go is taken and does nothing.
    if (gDeleting)
        return;
    // Checked images are deleted as a group. Without any, the selected image alone is meant.
    // Either way the operator must first answer yes.
    const int32_t count = gVideoArchiveImageList.count();
    const bool allChecked = gVideoArchiveImageList.countChecked() == count;
    // By id: a deletion needs no image read, and a checked drive of large images is not held.
    Array<int32_t> checked;
    // The ids are gathered before anything is deleted, because positions shift when entries go.
    for (int32_t i = 0; i < count; ++i)
        if (gVideoArchiveImageList.isChecked(i) && gVideoArchiveImageStore.isListed(gVideoArchiveImageList.idAt(i)))
            checked.append(gVideoArchiveImageList.idAt(i));
    // The drive kind is read once, before the main loop can run, so the whole deletion stays with
    // one drive.
    const bool usb = gVideoArchive.isUsbDrive();
    auto remove = [usb](int32_t id) { gVideoArchiveImageStore.deleteFromDrive(id, usb); };
    bool emptied = count == 0;
    bool yes = false;
    if (checked.count() > 0) {
        yes = showMessageBox(folderText("DeleteImageFileWarning"), MessageBoxWindow::kYesNo,
                             MessageBoxWindow::kKindBlue, 10, nullptr, true, 400, 170) == MessageBoxWindow::kAnswerYes;
        if (yes) {
            DeletePace pace;
            gDeleting = true;
            gVideoArchiveImageStore.deleteFromDrive(checked, usb, serviceBetweenFiles, &pace);
            gDeleting = false;
            // A touch served on the way may have left the archive and closed this window.
            if (gFolderViewWindow != this)
                return;
        }
    } else {
        // The id is fetched before removeAt, after which the same position would name the
        // following image.
        const int32_t id = gVideoArchiveImageList.idAt(getSelectedIndex());
        if (gVideoArchiveImageStore.isListed(id)) {
            yes = showMessageBox(folderText("DeleteImageFileWarning"), MessageBoxWindow::kYesNo,
                                 MessageBoxWindow::kKindBlue, 10, nullptr, true, 400,
                                 170) == MessageBoxWindow::kAnswerYes;
            if (yes) {
                gVideoArchiveImageList.removeAt(getSelectedIndex());
                remove(id);
                emptied = gVideoArchiveImageList.count() == 0;
            }
        }
    }
    // The storage table is reset only when the store itself is known to be empty: under a keyword
    // filter an empty list need not mean that, and a USB drive is left out altogether.
    if (!usb && !gVideoArchive.isKeywordFilterOn() && (emptied || (yes && allChecked)))
        gVideoArchiveImageStore.resetStorageTable();
    // Runs after a refusal as well. The order matters: reselect looks at the rebuilt list, and the
    // repaint then shows the row it chose.
    gVideoArchiveImageStore.rebuildList();
    reselect();
    repaintView();
    gPaintScheduler.requestPaintIfNecessary();
}

bool VAFolderViewWindow::keyPress(int32_t key)
{
    // The base class and its children are offered the key first, and only what they leave is
    // treated here.
    if (Window::keyPress(key))
        return true;
    switch (key) {
    case kKeyPrint:
        printArchiveImages();
        return true;
    case kKeyEnter:
        if (mSelectedRow >= 0) {
            // ENTER sets the mark and does not toggle it, then steps one image up, so repeated
            // presses check a run of images towards the start of the list.
            gVideoArchiveImageList.setChecked(getSelectedIndex(), true);
            if (Control* row = entry(mSelectedRow))
                row->setDirty(true);
            if (mSelectedRow > 0) {
                moveFocus(mSelectedRow, mSelectedRow - 1);
                --mSelectedRow;
            } else if (mTopIndex > 0) {
                // The selection is in the first row already, so the list moves down beneath it and
                // every row shows a different image.
                --mTopIndex;
                repaintView();
            }
        }
        repaintSeparators();
        gPaintScheduler.requestPaintIfNecessary();
        return true;
    case kKeyFinish:
    case kKeyQuit:
        // Ends the freeze begun in load, then leaves by an event instead of closing the window
        // directly.
        gVideoArchive.releaseFrame();
        EVT_SetEventName(evt::kShowDroEvent);
        return true;
    case kKeyCancel:
        deleteImages();
        return true;
    case kKeyPower:
        // The power key is the one key handed back as untaken; unknown keys are swallowed by the
        // default case.
        return false;
    default:
        return true;
    }
}

bool VAFolderViewWindow::touchPress(const ScrPoint& point, int32_t touchFlag)
{
    const bool taken = Window::touchPress(point, touchFlag);
    if (taken) {
        // The touch may have repainted rows, which fill over the dividing lines.
        repaintSeparators();
        gPaintScheduler.requestPaintIfNecessary();
    }
    return taken;
}

void VAFolderViewWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    // The children are painted first, so the notice and the preview drawn below lie on top of
    // them.
    Window::paint(context, x, y, mode);
    String cut;
    listCutText(cut);
    if (cut.length() > 0) {
        const int32_t left = x + mRect.getLeft();
        const int32_t top = y + mRect.getTop();
        context.pushState();
        context.setColor(0);
        context.setFont(0);
        context.setFontSize(16);
        context.setJustification(DeviceContext::kLeft);
        drawText(context, cut, left + kCutLeft, left + kCutRight, top + kCutTop, top + kCutBottom, true, true, 0);
        context.popState();
    }
    if (!isPreviewMode())
        return;
    // The preview rectangle is relative to the window and is moved to where the window is painted.
    // The thumbnail gets 496 x 317 of its 498 x 369 pixels, starting 25 below the top edge.
    ScrRect area(mPreviewRect);
    area.offset(static_cast<int16_t>(x + mRect.getLeft()), static_cast<int16_t>(y + mRect.getTop()));
    CountPtr<VqfImage> image;
    // An image that draws no picture says so as a missing one does, not an empty frame.
    if (mSelectedRow >= 0 && folderImage(getSelectedIndex(), image) &&
        imageRendering::drawThumbnail(image, area.getLeft(), area.getTop() + 25,
                                      area.getRight() - area.getLeft() + 1 - 2,
                                      area.getBottom() - area.getTop() + 1 - 52, false))
        return;
    // Reached when no row is selected, when the image cannot be had, or when its thumbnail fails
    // to draw.
    context.pushState();
    context.setColor(7);
    context.setFontSize(36);
    context.setJustification(DeviceContext::kCentre);
    drawTextLine(context, folderText("ImageNotAvailable"), area.getLeft(), area.getRight(), area.getTop(),
                 area.getBottom(), true, false);
    context.popState();
}

namespace {

bool shortId(ParamList& input, int16_t& id)
{
    uint16_t value = 0;
    if (!input.getShort(0, value))
        return false;
    // Parameters carry shorts as unsigned, so the cast undoes the one made when the control stored
    // its id.
    id = static_cast<int16_t>(value);
    return true;
}

void repaintFolderView()
{
    if (gFolderViewWindow != nullptr)
        gFolderViewWindow->setDirty(true);
    gPaintScheduler.requestPaintIfNecessary();
}

}  // namespace

int32_t vaCheckItemCommand(ParamList&, ParamList&, ParamList&)
{
    if (gFolderViewWindow == nullptr)
        return 1;
    // The first visible row decides for the whole list: if it is checked every mark is removed,
    // otherwise every image is checked, including those scrolled out of sight.
    gVideoArchiveImageList.setAllChecked(!gVideoArchiveImageList.isChecked(gFolderViewWindow->getTopIndex()));
    for (int32_t row = 0; row < VAFolderViewWindow::kRows; ++row)
        if (Control* entry = gFolderViewWindow->entry(row))
            entry->setDirty(true);
    repaintFolderView();
    return 1;
}

int32_t vaHandleFolderPressCommand(ParamList& input, ParamList&, ParamList&)
{
    int16_t id = 0;
    if (gFolderViewWindow == nullptr || !shortId(input, id))
        return 1;
    playSound(kKeyClick);
    // Button 0 turns the preview on and button 1 goes back to the list. The id ranges are those
    // given out in the constructor.
    if (id == 0 || id == 1)
        gFolderViewWindow->setPreviewMode(id == 0);
    else if (id >= 2 && id <= 4)
        gFolderViewWindow->pressHeader(id - 2);
    else if (id >= kFirstRowId)
        gFolderViewWindow->pressRow(id - kFirstRowId);
    repaintFolderView();
    // Paints before returning, so the press is seen at once.
    gPaintScheduler.flush();
    return 1;
}

int32_t getVaFolderViewBitmapCommand(ParamList& input, ParamList& output, ParamList&)
{
    int16_t id = 0;
    ScrBitmap* picture = nullptr;
    if (gFolderViewWindow != nullptr && shortId(input, id) && (id == 0 || id == 1)) {
        const bool preview = gFolderViewWindow->isPreviewMode();
        // The button of the view in use gets its "on" picture and the other one its plain picture.
        // Without a window, or for another id, the picture stays null.
        if (id == 0)
            picture = preview ? &gVaPreviewOnBitmap : &gVaPreviewBitmap;
        else
            picture = preview ? &gVaListBitmap : &gVaListOnBitmap;
    }
    output.setPointer(0, picture);
    output.setPointer(1, "");
    return 1;
}

int32_t vaGetColumnNameCommand(ParamList& input, ParamList&, ParamList&)
{
    int16_t id = 0;
    String* text = nullptr;
    if (!shortId(input, id) || !input.getPointer(1, text) || text == nullptr)
        return 1;
    *text = folderText(id == 3 ? "Date Time" : id == 4 ? "Title" : "File Name");
    return 1;
}

int32_t vaGetFileNameCommand(ParamList& input, ParamList& output, ParamList&)
{
    int16_t id = 0;
    if (!shortId(input, id) || gFolderViewWindow == nullptr)
        return 1;
    // Row id 7 with top index 4 gives position 7 - 5 + 4 = 6.
    const int32_t position = id - kFirstRowId + gFolderViewWindow->getTopIndex();
    const bool listed = position >= 0 && position < gVideoArchiveImageList.count();
    // Fills the strings that FileListEntryControl::paint passed in. Rows past the end of the list
    // get empty ones, so that old text does not remain and the row is not highlighted.
    for (uint32_t column = 0; column < 3; ++column) {
        String* text = nullptr;
        if (input.getPointer(1 + column, text) && text != nullptr) {
            if (listed)
                gVideoArchiveImageList.getColumnText(position, static_cast<int32_t>(column), *text, true);
            else
                *text = String("");
        }
    }
    output.setLong(0, listed && gVideoArchiveImageList.isChecked(position) ? 1 : 0);
    return 1;
}

// Leaves the title as it was when no window is open, the selected image is not listed or no
// feature refers to it, so the caller should pass in the text wanted for that case.
void selectedImageTitle(String& title)
{
    if (gFolderViewWindow == nullptr || !gFeatureList.isValid())
        return;
    // The title is painted often: the id is the list's, no image is read for it.
    const int32_t id = gVideoArchiveImageList.idAt(gFolderViewWindow->getSelectedIndex());
    if (!gVideoArchiveImageStore.isListed(id))
        return;
    // Looks through the features for the first video image with this id and uses its label.
    for (int32_t i = 0; i < gFeatureList->getCount(); ++i) {
        CountPtr<Feature> feature;
        if (gFeatureList->getAt(i, feature) && feature.isValid() && feature->getType() == kVideoImageFeatureType &&
            static_cast<VideoImageFeature&>(*feature).getImageId() == id) {
            title = feature->getLabel();
            return;
        }
    }
}

int32_t vaGetCurrentFileNameCommand(ParamList& input, ParamList&, ParamList&)
{
    String* text = nullptr;
    if (input.getPointer(0, text) && text != nullptr)
        selectedImageTitle(*text);
    return 1;
}
