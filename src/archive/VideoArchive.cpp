/*
 * Keeps the state of the archive viewer in the single object gVideoArchive and brings the screen
 * and the stored settings into line when that state changes. Mode and drive changes mark the
 * affected panes dirty and paint them at once, while data tab and data feature changes rebuild the
 * viewer's feature data. Markup properties and the text box type go either to the current markup
 * or to the defaults, and only the defaults are written through ArchiveKeys. load() reads those
 * settings back and then loads the image store. The message functions look up a text by key and
 * pass it to a replaceable shower or a message box.
 */
#include "archive/VideoArchive.h"
#include "archive/ArchiveKeys.h"
#include "archive/ArchivePrinting.h"
#include "archive/ImageViewer.h"
#include "archive/VideoArchiveImageList.h"
#include "archive/VideoArchiveImageStore.h"
#include "clientex/DemoStage.h"
#include "clientex/UsbDrive.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "screens/core/BusNames.h"
#include "screens/core/MainTopLeftWindow.h"
#include "text/TextList.h"
#include "ui/DesktopWindow.h"
#include "ui/MessageBoxWindow.h"
#include "ui/PaintScheduler.h"

#include <initializer_list>

VideoArchive gVideoArchive;

namespace {

constexpr int16_t kCentrePane = 1005;
constexpr int16_t kBottomPane = 1006;
constexpr int16_t kTitlePane = 1025;
constexpr int32_t kPrintKey = 3;

ArchiveMessageShower gMessageShower = nullptr;

// With no text list loaded the key itself serves as the text, so a message still says something.
String textOf(const char* key) { return gCurrentText.isValid() ? gCurrentText->getText(key) : String(key); }

// Does nothing when there is no desktop or the pane is not on it, so callers need not know which
// screen is open.
void markDirty(int16_t id)
{
    CountPtr<Control> pane;
    if (gDesktop.isValid() && gDesktop->findChildById(id, pane) && pane.isValid())
        pane->setDirty(true);
}

// All panes are marked before the one request and flush, so they are painted together.
void repaint(std::initializer_list<int16_t> panes)
{
    for (int16_t id : panes)
        markDirty(id);
    gPaintScheduler.requestPaintIfNecessary();
    gPaintScheduler.flush();
}

}  // namespace

// The cast cuts toward zero, so the half must carry the sign of x: 2.5 becomes 3.0 and gives 3,
// -2.5 becomes -3.0 and gives -3. The result must fit in 32 bits.
int32_t roundToInt(double x) { return static_cast<int32_t>(x < 0 ? x - 0.5 : x + 0.5); }

void setArchiveMessageShower(ArchiveMessageShower shower) { gMessageShower = shower; }

namespace {

void showArchiveMessage(const char* key, const String& text, int32_t buttons)
{
    if (gMessageShower != nullptr) {
        gMessageShower(key, text, buttons);
        return;
    }
    showMessageBox(text, buttons, 0, 10, nullptr, true, 400, 170);
}

}  // namespace

void archiveMessage(const char* key, int32_t buttons) { showArchiveMessage(key, textOf(key), buttons); }

void archiveCountMessage(const char* key, long count)
{
    const String text = textOf(key);
    String shown;
    // Every '#' is replaced, not just the first: "# of #" with a count of 12 reads "12 of 12".
    for (uint32_t i = 0; i < text.length(); ++i) {
        if (text[i] == '#')
            shown += count;
        else
            shown += text[i];
    }
    showArchiveMessage(key, shown, 0);
}

void archiveTitleMessage(const char* key) { pushTitleMessage(textOf(key)); }

void archiveClearTitleMessages() { clearTitleMessages(); }

void archiveMarkPanes(bool bottom, bool flush)
{
    markDirty(kCentrePane);
    if (bottom)
        markDirty(kBottomPane);
    gPaintScheduler.requestPaintIfNecessary();
    if (flush)
        gPaintScheduler.flush();
}

// Viewing and drawing start without a current markup, so modes 0 and 1 drop it; the other modes
// keep it. The panes are repainted on every call, but the event goes out only when the mode really
// changes.
void VideoArchive::setMode(int32_t mode)
{
    const int32_t old = mMode;
    mMode = mode;
    if (mode == 0 || mode == 1)
        mMarkup = CountPtr<VAMarkupObject>();
    markDirty(kCentrePane);
    markDirty(kBottomPane);
    if (mode != old)
        EVT_SendEventName(evt::kMainActiveTabChangedEvent);
    // Runs only on entering mode 6, so setting the mode again keeps the chosen data feature. mMode
    // is already set here, because beginFeatureData() may put it back to 0 when no feature has a
    // position.
    if (mode == 6 && old != 6)
        beginFeatureData();
    gPaintScheduler.requestPaintIfNecessary();
    gPaintScheduler.flush();
}

void VideoArchive::setDataTab(int32_t tab)
{
    mDataTab = tab;
    rebuildViewerFeatureData();
}

void VideoArchive::setDataFeature(const CountPtr<Feature>& feature)
{
    mDataFeature = feature;
    rebuildViewerFeatureData();
}

void VideoArchive::freezeFrame()
{
    // A second call leaves the frame already cut in place instead of cutting a newer one.
    if (mShowingStoredImage != 0)
        return;
    cutDemoVideoFrame();
    mShowingStoredImage = 1;
}

void VideoArchive::releaseFrame()
{
    mShowingStoredImage = 0;
    // The hold ends with the frame. If it stayed set, the next frame frozen for another purpose
    // would be released by a key press.
    mArchiveHold = 0;
}

bool VideoArchive::isShowingImageFeature() const
{
    return gFeatureList.isValid() && gFeatureList->getDisp() && gLastFeature.isValid() &&
           gLastFeature->getType() == kVideoImageFeatureType;
}

void VideoArchive::selectUsbDrive()
{
    if (mUsbDrive != 0 || gUsbDriveInstalled == 0)
        return;
    mUsbDrive = 1;
    gVideoArchiveImageStore.readDirectory(true);
    repaint({kCentrePane, kTitlePane, kBottomPane});
}

void VideoArchive::selectInternalDrive()
{
    if (mUsbDrive == 0)
        return;
    mUsbDrive = 0;
    gVideoArchiveImageStore.rebuildFolder();
    gVideoArchiveImageStore.rebuildList();
    repaint({kCentrePane, kTitlePane, kBottomPane});
}

void VideoArchive::getProperties(int32_t out[7]) const
{
    // Only edit mode shows the markup's own properties; in other modes, or with no markup, the
    // defaults are given.
    if (mMode == 2 && mMarkup.isValid()) {
        mMarkup->getProperties(out);
        return;
    }
    for (int k = 0; k < 7; ++k)
        out[k] = mProps[k];
}

void VideoArchive::setProperties(const int32_t values[7])
{
    // Values given to a markup stop here, so the defaults and the stored settings keep what they
    // had.
    if (mMode != 0 && mMarkup.isValid()) {
        mMarkup->setProperties(values);
        return;
    }
    for (int k = 0; k < 7; ++k)
        mProps[k] = values[k];
    saveProperties();
}

int32_t VideoArchive::getTextBoxType() const
{
    if (mMode == 2 && mMarkup.isValid() && mMarkup->isTextBox())
        return mMarkup->getType();
    return mTextBoxType;
}

void VideoArchive::setTextBoxType(int32_t type)
{
    // The text box test matters because a drawing inherits a setType() that does nothing: without
    // it the choice would be lost instead of becoming the default.
    if (mMode == 2 && mMarkup.isValid() && mMarkup->isTextBox()) {
        mMarkup->setType(type);
        return;
    }
    mTextBoxType = type;
    saveProperties();
}

void VideoArchive::setTextBoxWidth(uint16_t width)
{
    mTextBoxWidth = width;
    saveProperties();
}

void VideoArchive::setJpegQuality(int32_t quality)
{
    mJpegQuality = quality;
    // A failed write is only logged; the new quality still applies until the settings are loaded
    // again.
    if (!ArchiveKeys::kJpegQuality.write(mJpegQuality))
        gOtLog << "Unable to add Video Archive Jpeg Quality to Sram" << '\n';
}

uint16_t VideoArchive::getColor(int32_t variant, int32_t index)
{
    static const uint16_t kColors[] = {0x0000, 0xFFFF, 0xFFFF, 0x00F8, 0xE007, 0x1F00, 0x1FF8, 0xE0FF, 0xFF07};
    if (index == 1 && variant != 0)
        return 0xD39C;
    // Index 0 and anything outside 1 to 8 give 0x0000, which also keeps the lookup inside the
    // table. Index 1 gives 0xFFFF for variant 0 and 0xD39C for any other.
    return index >= 1 && index <= 8 ? kColors[index] : 0x0000;
}

void VideoArchive::load()
{
    uint8_t bytes[28];
    // Seven values of four bytes, lowest byte first: 2C 01 00 00 is 44 + 256 = 300. The bytes go
    // into a local buffer, so a failed read leaves mProps as it was.
    if (ArchiveKeys::kProperties.read(bytes, sizeof bytes)) {
        for (int k = 0; k < 7; ++k)
            mProps[k] = static_cast<int32_t>(uint32_t(bytes[4 * k]) | uint32_t(bytes[4 * k + 1]) << 8 |
                                             uint32_t(bytes[4 * k + 2]) << 16 | uint32_t(bytes[4 * k + 3]) << 24);
    } else {
        gOtLog << "Unable to load Video Archive Properties from Sram" << '\n';
    }
    mTextBoxType = ArchiveKeys::kTextBoxType.read();
    mTextBoxWidth = ArchiveKeys::kTextBoxWidth.read();
    mJpegQuality = ArchiveKeys::kJpegQuality.read();
    gVideoArchiveImageStore.load();
}

// Writes the byte order that load() reads. Each of the three settings is tried even if an earlier
// one failed. The JPEG quality is not among them; setJpegQuality() writes it.
void VideoArchive::saveProperties()
{
    uint8_t bytes[28];
    for (int k = 0; k < 7; ++k)
        for (int b = 0; b < 4; ++b)
            bytes[4 * k + b] = static_cast<uint8_t>(static_cast<uint32_t>(mProps[k]) >> (8 * b));
    if (!ArchiveKeys::kProperties.write(bytes, sizeof bytes))
        gOtLog << "Unable to add Video Archive Properties to Sram" << '\n';
    if (!ArchiveKeys::kTextBoxType.write(static_cast<int16_t>(mTextBoxType)))
        gOtLog << "Unable to add Video Archive Text Box Type to Sram" << '\n';
    if (!ArchiveKeys::kTextBoxWidth.write(mTextBoxWidth))
        gOtLog << "Unable to add Video Archive Text Box Width to Sram" << '\n';
}

// Printing is tested first, so the print key leaves a held frame frozen. Any other key releases a
// held frame and is used up by that; a frame frozen without the hold is not released here.
bool VideoArchive::handleKey(int32_t key)
{
    if (key == kPrintKey && isShowingImageFeature()) {
        printArchiveImages();
        return true;
    }
    if (mArchiveHold != 0 && mShowingStoredImage != 0) {
        releaseFrame();
        return true;
    }
    return false;
}

// Assigning fresh objects also lets go of the current markup and the data feature. The new
// VideoArchive has its built-in defaults, not the stored settings, until load() runs again.
void resetArchiveToPowerOn()
{
    gVideoArchive = VideoArchive();
    gVideoArchiveImageStore = VideoArchiveImageStore();
    gVideoArchiveImageList = VideoArchiveImageList();
}
