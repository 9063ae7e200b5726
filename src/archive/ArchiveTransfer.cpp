#include "archive/ArchiveTransfer.h"

#include "archive/VAFolderViewWindow.h"
#include "archive/VideoArchive.h"
#include "archive/VideoArchiveImageList.h"
#include "archive/VideoArchiveImageStore.h"
#include "clientex/UsbDrive.h"
#include "containers/Array.h"
#include "text/TextList.h"
#include "ui/MessageBoxWindow.h"

namespace {

TransferBox gTransferBox = nullptr;

int32_t transferBox(const char* key, int32_t buttonSet, int32_t kind)
{
    if (gTransferBox != nullptr)
        return gTransferBox(key, buttonSet, kind);
    return showMessageBox(currentText(key), buttonSet, kind, 10, nullptr, true, 400, 170);
}

// The checked entries' images in list order, or the selected entry's.
void collectSelection(Array<CountPtr<VqfImage>>& out)
{
    const int32_t count = gVideoArchiveImageList.count();
    for (int32_t i = 0; i < count; ++i) {
        CountPtr<VqfImage> image;
        if (gVideoArchiveImageList.isChecked(i) && gVideoArchiveImageList.getImageAt(i, image) && image.isValid())
            out.append(image);
    }
    if (gVideoArchiveImageList.countChecked() > 0 || gFolderViewWindow == nullptr)
        return;
    CountPtr<VqfImage> image;
    if (gVideoArchiveImageList.getImageAt(gFolderViewWindow->getSelectedIndex(), image) && image.isValid())
        out.append(image);
}

// One image to the other drive; false stops the loop. A QUIT seen by the export aborts.
bool writeOne(const CountPtr<VqfImage>& image, bool toUsb, bool move, bool& aborted)
{
    if (toUsb) {
        bool cancelled = false;
        const bool written = gVideoArchive.exportJpeg(image, cancelled, true);
        aborted = aborted || cancelled;
        if (written && move)
            gVideoArchiveImageStore.deleteInternalImage(image);
        return written;
    }
    const bool stored = gVideoArchiveImageStore.storeImage(image, true);
    if (stored && move)
        gVideoArchiveImageStore.deleteImage(image);
    return stored;
}

void transfer(bool move)
{
    const bool toUsb = !gVideoArchive.isUsbDrive();
    Array<CountPtr<VqfImage>> images;
    bool aborted = false;
    uint32_t written = 0;
    if (gUsbDriveInstalled != 0 && gFolderViewWindow != nullptr) {
        archiveTitleMessage(move ? "MovingImage" : "CopyingImage");
        collectSelection(images);
        if (toUsb)
            gVideoArchiveImageStore.readDirectory(false);
        for (uint32_t i = 0; i < images.count(); ++i) {
            CountPtr<VqfImage> image;
            if (!images.get(i, image) ||
                !gVideoArchiveImageStore.imageExists(VideoArchiveImageStore::getImageId(image), toUsb))
                continue;
            aborted = transferBox(move ? "ImageMoveWarning" : "ImageCopyWarning", MessageBoxWindow::kYesNo,
                                  MessageBoxWindow::kKindYellow) != MessageBoxWindow::kAnswerYes;
            break;
        }
        // Rows cut short by QUIT still count and the loop goes on; a QUIT before the rows fails
        // that export and ends it.
        const bool declined = aborted;
        for (uint32_t i = 0; !declined && i < images.count(); ++i) {
            CountPtr<VqfImage> image;
            if (!images.get(i, image) || !writeOne(image, toUsb, move, aborted))
                break;
            ++written;
        }
        archiveClearTitleMessages();
    }
    const char* report = nullptr;
    if (!aborted)
        report = images.count() > 0 && written == images.count() ? "VideoArchiveSuccess" : "VideoArchiveFailure";
    else if (images.count() > 0)
        report = "VideoArchiveAbort";
    if (report != nullptr)
        transferBox(report, MessageBoxWindow::kOk, MessageBoxWindow::kKindBlue);
}

}  // namespace

void copyArchiveImages() { transfer(false); }

void moveArchiveImages() { transfer(true); }

void setTransferBox(TransferBox box) { gTransferBox = box; }
