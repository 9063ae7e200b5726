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

// The ids of the checked entries' images in list order, or the selected entry's. Each image is
// read whole only at its turn, so a selection of the whole drive holds one image at a time.
void collectSelection(Array<int32_t>& out)
{
    const int32_t count = gVideoArchiveImageList.count();
    for (int32_t i = 0; i < count; ++i)
        if (gVideoArchiveImageList.isChecked(i) && gVideoArchiveImageStore.isListed(gVideoArchiveImageList.idAt(i)))
            out.append(gVideoArchiveImageList.idAt(i));
    if (gVideoArchiveImageList.countChecked() > 0 || gFolderViewWindow == nullptr)
        return;
    const int32_t selected = gVideoArchiveImageList.idAt(gFolderViewWindow->getSelectedIndex());
    if (gVideoArchiveImageStore.isListed(selected))
        out.append(selected);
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
    Array<int32_t> images;
    bool aborted = false;
    uint32_t written = 0;
    if (gUsbDriveInstalled != 0 && gFolderViewWindow != nullptr) {
        archiveTitleMessage(move ? "MovingImage" : "CopyingImage");
        collectSelection(images);
        if (toUsb)
            gVideoArchiveImageStore.readDirectory(false);
        for (uint32_t i = 0; i < images.count(); ++i) {
            int32_t id = 0;
            if (!images.get(i, id) || !gVideoArchiveImageStore.imageExists(id, toUsb))
                continue;
            aborted = transferBox(move ? "ImageMoveWarning" : "ImageCopyWarning", MessageBoxWindow::kYesNo,
                                  MessageBoxWindow::kKindYellow) != MessageBoxWindow::kAnswerYes;
            break;
        }
        // Rows cut short by QUIT still count and the loop goes on; a QUIT before the rows fails
        // that export and ends it.
        const bool declined = aborted;
        for (uint32_t i = 0; !declined && i < images.count(); ++i) {
            int32_t id = 0;
            CountPtr<VqfImage> image;
            if (!images.get(i, id) || !gVideoArchiveImageStore.findOnDrive(id, !toUsb, image) ||
                !writeOne(image, toUsb, move, aborted))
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
