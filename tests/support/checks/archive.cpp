// The video archive's controller, image store and image list.
#include "archive/VideoArchive.h"
#include "archive/VideoArchiveImageList.h"
#include "archive/VideoArchiveImageStore.h"
#include "support/GlobalCheck.h"

#include <string>

// Mode 0 on the internal drive with no stored image shown reads "mode 0 internal live".
TARVO_GLOBAL_CHECK(gVideoArchive, [] {
    return "mode " + std::to_string(gVideoArchive.getMode()) + (gVideoArchive.isUsbDrive() ? " usb" : " internal") +
           (gVideoArchive.isShowingStoredImage() ? " stored" : " live");
});
// Three internal images and none on USB read "3 internal, 0 usb", followed by the next id and the
// unlisted count.
TARVO_GLOBAL_CHECK(gVideoArchiveImageStore, [] {
    return std::to_string(gVideoArchiveImageStore.internalImages().count()) + " internal, " +
           std::to_string(gVideoArchiveImageStore.usbImages().count()) + " usb, next id " +
           std::to_string(gVideoArchiveImageStore.getNextId()) + ", " +
           std::to_string(gVideoArchiveImageStore.notListed()) + " not listed";
});
// Only the number counts: one entry exchanged for another gives the same text.
TARVO_GLOBAL_CHECK(gVideoArchiveImageList, [] { return std::to_string(gVideoArchiveImageList.count()) + " entries"; });
