/*
 * Shows and edits the texts stored with one archived image. Painting calls load(), which follows
 * gLastFeature and refills the rows only when a different video image feature has become current.
 * In the other direction, a row's text box is given the row's id and the metadata change command,
 * and vaMetadataChangeCommand passes that id to saveItem(), which writes the row's text to the
 * image store. Both directions find their image through mShown and their text through the table of
 * rows, which is indexed by the Row enum and must keep its order.
 */
#include "archive/VAMetadataWindow.h"

#include "archive/BusNames.h"
#include "archive/VideoArchive.h"
#include "archive/VideoArchiveImageStore.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "features/core/VideoImageFeature.h"
#include "graphicsapi/core/DeviceContext.h"
#include "graphicsapi/core/ScrContext.h"
#include "module/ParamList.h"
#include "screens/core/MainTabsWindow.h"
#include "text/TextList.h"
#include "ui/DeepControl.h"
#include "ui/TextEditBox.h"
#include "ui/TextField.h"

#include <new>

VAMetadataWindow* gVAMetadataWindow = nullptr;

namespace {

constexpr int32_t kMetadataRowHeight = 30;
constexpr int32_t kMetadataMaxText = 256;

// The id names a row in the change command, while textType names the text in the image store. They
// are separate numbers: the author row has id 3 and text type 13.
struct MetadataRow {
    int16_t id;
    const char* label;  // null: the file name's, by drive
    int32_t top;
    int32_t lines;
    int32_t textType;  // 0: the archive time, not stored
};

// In row order. The title is one line, so the keywords below it cover nothing.
constexpr MetadataRow kMetadataRows[VAMetadataWindow::kRowCount] = {
    {1, "Title", 10, 1, 10}, {2, "Keywords", 50, 5, 12},  {3, "Author", 210, 1, 13},
    {4, nullptr, 250, 1, 9}, {5, "Date Time", 290, 1, 0}, {6, "CopyrightField", 330, 1, 14},
};

ScrContext metadataContext(int32_t fontSize, int32_t justification)
{
    ScrContext context;
    context.setColor(0);
    context.setFontSize(fontSize);
    context.setJustification(justification);
    return context;
}

// The cast is unchecked, so the feature must be a video image feature. Callers pass mShown, which
// load() sets only after testing the type. An empty feature or an unknown image id gives false.
bool shownImage(const CountPtr<Feature>& feature, CountPtr<VqfImage>& out)
{
    return feature.isValid() &&
           gVideoArchiveImageStore.findImageById(static_cast<const VideoImageFeature&>(*feature).getImageId(), out);
}

}  // namespace

// The label takes the left quarter of the row and the box the rest, with a gap of 20 pixels
// between them: for maxX = 400 the label spans 0 to 90 and the box 110 to 390. A line count below
// 1 becomes 1, because the label's height is the row's height divided by it.
VAMetadataItem::VAMetadataItem(const ScrRect& rect, int16_t id, int32_t lines, const String& label, bool readOnly)
    : Window(rect, id), mLines(lines < 1 ? 1 : lines), mLabel(label)
{
    const int32_t maxX = rect.getRight() - rect.getLeft();
    const int32_t maxY = rect.getBottom() - rect.getTop();
    mLabelField = new (std::nothrow)
        TextField(ScrRect(0, 0, maxX / 4 - 10, maxY / mLines), mLabel, metadataContext(16, DeviceContext::kRight),
                  false, false, false, 0, nullptr, false, false);
    if (mLabelField.isValid())
        addChild(mLabelField);
    mEdit = new (std::nothrow) TextEditBox(
        ScrRect(maxX / 4 + 10, 0, maxX - 10, maxY), metadataContext(13, DeviceContext::kLeft), id, kMetadataMaxText,
        false, mLines, 0, true, &mLabel, false, false, false, cmd::kVaMetadataChange.text, readOnly);
    if (mEdit.isValid()) {
        addChild(mEdit);
        mEdit->setFocus(true);
    }
}

VAMetadataItem::~VAMetadataItem()
{
    mEdit = CountPtr<Control>();
    mLabelField = CountPtr<Control>();
}

// Returns a reference to mValue, which the next call may overwrite. Without a text box the last
// value read is returned.
const String& VAMetadataItem::getText()
{
    if (auto* edit = dynamic_cast<TextEditBox*>(editBox()))
        mValue = edit->getText();
    return mValue;
}

void VAMetadataItem::setText(const String& text)
{
    if (mEdit.isValid())
        mEdit->setText(text);
}

void VAMetadataItem::setFocus(bool focused)
{
    if (mEdit.isValid())
        mEdit->setFocus(focused);
}

VAMetadataWindow::VAMetadataWindow(const ScrRect& rect) : Window(rect, 0)
{
    gVAMetadataWindow = this;
    const int32_t width = rect.getRight() - rect.getLeft() + 1;
    const int32_t height = rect.getBottom() - rect.getTop() + 1;
    CountPtr<Control> panel(new (std::nothrow) ThreeSidedDeepControl(ScrRect(0, 0, width - 1, height - 1)));
    if (panel.isValid())
        addChild(panel);
    // An allocation that fails leaves its slot empty, and item() then returns null. That is why
    // the users of item() test its result.
    for (int32_t row = 0; row < kRowCount; ++row) {
        const MetadataRow& r = kMetadataRows[row];
        const char* label = r.label != nullptr ? r.label : gVideoArchive.isUsbDrive() ? "ImageFileA" : "ImageFileC";
        mItems[row] = new (std::nothrow)
            VAMetadataItem(ScrRect(10, r.top, width - 21, kMetadataRowHeight * r.lines, ScrRect::kOriginSize), r.id,
                           r.lines, currentText(label), r.textType == 0);
        if (mItems[row].isValid())
            addChild(mItems[row]);
    }
}

VAMetadataWindow::~VAMetadataWindow()
{
    // Clears the global only while it still names this window, so destroying an older window does
    // not unhook a newer one.
    if (gVAMetadataWindow == this)
        gVAMetadataWindow = nullptr;
    for (CountPtr<Control>& item : mItems)
        item = CountPtr<Control>();
    mShown = CountPtr<Feature>();
}

void VAMetadataWindow::paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode)
{
    // Safe to run on every paint: load() returns early for the same feature, so a repaint does not
    // replace what is being typed.
    load();
    Window::paint(context, x, y, mode);
    if (gMainTabs != nullptr)
        gMainTabs->paint(context, 0, 0, mode);
}

void VAMetadataWindow::load()
{
    const CountPtr<Feature>& current = gLastFeature;
    if (!current.isValid() || current->getType() != kVideoImageFeatureType ||
        (mShown.isValid() && &*mShown == &*current))
        return;
    mShown = current;
    acceptInput();
    clearChildFocus();
    if (VAMetadataItem* title = item(kTitle))
        title->setFocus(true);
    // All rows are emptied first, since an image need not hold every text and a row without one
    // would go on showing the previous image's.
    for (Row row : {kFileName, kTitle, kKeywords, kAuthor, kDateTime, kCopyright})
        if (VAMetadataItem* shown = item(row))
            shown->setText(String(""));
    CountPtr<VqfImage> image;
    if (!shownImage(mShown, image))
        return;
    String date;
    if (VideoArchiveImageStore::getDateText(image, date) && item(kDateTime) != nullptr)
        item(kDateTime)->setText(date);
    uint32_t position = 0;
    int32_t type = 0;
    CountPtr<String> text;
    // nextText() advances position and hands out one text per call until it returns false. Type 0
    // is skipped because it marks the date row, which was filled above; types that no row has are
    // passed over.
    while (VideoArchiveImageStore::nextText(image, position, type, text)) {
        for (int32_t row = 0; row < kRowCount; ++row)
            if (kMetadataRows[row].textType == type && type != 0 && item(static_cast<Row>(row)) != nullptr &&
                text.isValid())
                item(static_cast<Row>(row))->setText(*text);
    }
}

// Writes to the image of mShown, not to that of gLastFeature. Id 5 matches the date row, but its
// text type 0 keeps it from being stored.
void VAMetadataWindow::saveItem(int32_t id)
{
    CountPtr<VqfImage> image;
    if (!shownImage(mShown, image))
        return;
    for (int32_t row = 0; row < kRowCount; ++row) {
        const MetadataRow& r = kMetadataRows[row];
        if (r.id == id && r.textType != 0 && item(static_cast<Row>(row)) != nullptr)
            gVideoArchiveImageStore.setText(image, r.textType, item(static_cast<Row>(row))->getText());
    }
}

int32_t vaMetadataChangeCommand(ParamList& input, ParamList&, ParamList&)
{
    uint16_t id = 0;
    if (gVAMetadataWindow != nullptr && input.getShort(0, id))
        gVAMetadataWindow->saveItem(static_cast<int16_t>(id));
    return 1;
}
