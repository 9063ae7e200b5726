#pragma once
// The archived images in memory and their ids. Two drives: the USB drive, where each image is
// the file "%ld.vqf" in the drive's "images" folder, and the internal image memory, whose 48
// places are booked in pairs of a 96-entry storage table kept in the settings image. The store
// shows the images of the controller's current drive as its folder, gives out running ids, saves,
// reads and deletes images, and keeps the image last changed until the main view mode changes.
// How an image is drawn is imageRendering's (ImageRendering.h).

#include <cstdint>

#include "archive/VqfImage.h"
#include "containers/Array.h"
#include "containers/CountPtr.h"
#include "string/String.h"

class Feature;
class VAMarkupObject;
struct CaptureTime;

// Images archived while the internal memory is full stay in memory only, unbooked, as do those
// archived to a USB drive that takes no file of them: of each, the latest kTemporaryImagesHeld are
// kept and the oldest goes when another comes, so that archiving on and on (a picture is 522,240
// bytes) never exhausts the heap.
constexpr uint32_t kTemporaryImagesHeld = 16;

class VideoArchiveImageStore {
public:
    static constexpr uint16_t kSection = 14;
    static constexpr uint32_t kEntries = 96;
    static constexpr uint32_t kTableBytes = kEntries * 12;  // 1,152
    // A listing of the drive holds every image as a summary (VqfImage::mSummary), the first
    // kMaxListed by name; how many more there are (notListed) the folder view shows and the log
    // names. A damaged file (VqfImage::fault, or a name that is not its id's) is left out, named
    // in the log and told in a box with the files that cannot be read. An image is read whole
    // when it is handed out, and at most kWholeHeld of the drive's images stay whole besides the
    // current one, so the memory follows what is shown.
    static constexpr uint32_t kMaxListed = 5000;
    static constexpr uint32_t kWholeHeld = 4;

    struct Entry {
        uint32_t used = 0;
        uint32_t kind = 0;
        uint32_t imageId = 0;
    };

    // Start-up and reset.
    void load();
    void resetStorageTable();

    // Drives and folder.
    void rebuildFolder();
    void readDirectory(bool showMessage);
    // The image files of the drive past the listing's kMaxListed, as the last listing found them.
    uint32_t notListed() const { return mNotListed; }
    // The first image of that id in the shown folder, read whole.
    bool findImageById(int32_t id, CountPtr<VqfImage>& out);
    // Whether the shown folder lists an image of that id (nothing is read).
    bool isListed(int32_t id) const;
    // Whether the drive holds an image of that id: listed, or on the USB drive its item file.
    bool imageExists(int32_t id, bool usb) const;
    // The first image of that id on the named drive, read whole.
    bool findOnDrive(int32_t id, bool usb, CountPtr<VqfImage>& out);
    void deleteFromDrive(int32_t id, bool usb);
    // The images of the ids, as deleteFromDrive deletes each in turn, the lists rebuilt once at the
    // end: many images take as long as their files do. between (null: nothing) runs after each
    // file removed from the USB drive.
    void deleteFromDrive(const Array<int32_t>& ids, bool usb, void (*between)(void* user), void* user);

    // Ids.
    uint32_t getNextId() const { return mNextId; }
    void setNextId(uint32_t id);
    int32_t findFreeId(int32_t startId, bool usb) const;

    // Saving and deleting.
    bool archiveImage(CountPtr<VqfImage>& out, int32_t& id, const CaptureTime& time);
    bool saveImage(const CountPtr<VqfImage>& image, bool& cancelled, bool addToList);
    bool storeImage(const CountPtr<VqfImage>& image, bool addToList);
    void deleteInternalImage(const CountPtr<VqfImage>& image);
    void deleteImage(const CountPtr<VqfImage>& image);
    void saveCurrentImage();
    void clearInternalImages();

    // The item file of the image in the drive's image folder, written whole or not at all.
    // False (logged "Unable to write " and the name) when it cannot be written.
    bool writeVqfFile(const CountPtr<VqfImage>& image, bool replace);
    // The item file together with the image's JPEG at jpegPath (of the image folder), both renamed
    // into place only once both are written. False when either cannot be written, the files there
    // left as they were; jpegFailed says whether it was the JPEG (the item file's is logged).
    bool writeVqfFileWithJpeg(const CountPtr<VqfImage>& image, const char* jpegPath, const void* jpeg,
                              std::size_t jpegSize, bool& jpegFailed);
    // One file of the image folder; false (nothing made) when it is missing, empty, larger than
    // the bounds, unreadable or damaged (VqfImage::fault, logged with the check).
    bool readVqfFile(const char* name, CountPtr<VqfImage>& out) const;
    // The summary of one file of the image folder (its list items, VqfImage::mSummary); false,
    // as for readVqfFile, when it is missing, empty, larger than the bounds, unreadable or
    // damaged, and when it holds no whole picture or no archive time (VqfImage::kNoPicture,
    // kNoTime); fault (when given) names the check a damaged one failed, else null.
    static bool readVqfSummary(const char* name, CountPtr<VqfImage>& out, const char** fault = nullptr);
    // The size of a file of the image folder; -1 when it is not a regular file there.
    static long vqfFileSize(const char* name);
    // "<folder of the drive>/images"; made (owner only) when missing. False when it cannot be had.
    static bool imageFolder(char* out, uint32_t size);
    // Removes the temporaries that saves cut short left in the image folder (none a live save
    // holds); the start-up, each scan and each save call it. Answers how many went.
    static int removeStaleSaves();

    // Lookups on an image.
    static int32_t getImageId(const CountPtr<VqfImage>& image);
    static bool getArchiveTime(const CountPtr<VqfImage>& image, uint8_t out[36]);
    static bool getText(const CountPtr<VqfImage>& image, int32_t type, CountPtr<String>& out);
    static bool nextText(const CountPtr<VqfImage>& image, uint32_t& position, int32_t& type, CountPtr<String>& out);
    static void countItems(const CountPtr<VqfImage>& image, int32_t& texts, int32_t& markups);
    static uint32_t getMarkupCounter(const CountPtr<VqfImage>& image);
    static bool getFeatureData(const CountPtr<VqfImage>& image, const CountPtr<Feature>& feature);
    static CountPtr<VqfData> getPicture(const CountPtr<VqfImage>& image);
    static void getDisplayName(const CountPtr<VqfImage>& image, String& out);
    static bool getDateText(const CountPtr<VqfImage>& image, String& out);

    // Changes to an image; a change that succeeds makes it the current image.
    bool setText(const CountPtr<VqfImage>& image, int32_t type, const String& text);
    bool addFeatureData(const CountPtr<VqfImage>& image, const CountPtr<Feature>& feature);
    bool duplicateImage(const CountPtr<VqfImage>& source, CountPtr<VqfImage>& out);
    bool copyProgramItems(const CountPtr<VqfImage>& destination, const CountPtr<VqfImage>& source);

    // Markup objects: added under the image's markup counter, replaced and removed by number,
    // and rebuilt from their items in item order (position starts at 0).
    bool addMarkup(const CountPtr<VqfImage>& image, VAMarkupObject& object);
    bool replaceMarkup(const CountPtr<VqfImage>& image, VAMarkupObject& object);
    bool removeMarkup(const CountPtr<VqfImage>& image, const VAMarkupObject& object);
    static bool nextMarkup(const CountPtr<VqfImage>& image, uint32_t& position, CountPtr<VAMarkupObject>& out);

    // The image list of the shown folder, in folder order and sorted (the keyword filter off);
    // the keyword search fills it with the images whose keywords hold one of the words.
    void rebuildList();
    void searchKeywords(const Array<String>& words);

    // The feature list's first video image feature that shows the image.
    static bool findFeatureOfImage(const CountPtr<VqfImage>& image, CountPtr<Feature>& out);

    bool getArchiveCrosshair() const { return mArchiveCrosshair; }
    void setArchiveCrosshair(bool on);

    // The image folder after a search: the list shows these.
    const Array<CountPtr<VqfImage>>& folder() const { return mFolder; }
    const Array<CountPtr<VqfImage>>& internalImages() const { return mInternal; }
    const Array<CountPtr<VqfImage>>& usbImages() const { return mUsb; }
    const CountPtr<VqfImage>& currentImage() const { return mCurrent; }
    const Entry& entry(uint32_t index) const { return mTable[index < kEntries ? index : 0]; }

private:
    bool writeTable();
    // The image of an item change becomes the current one; one changed before it is saved first,
    // so that a change to several images (a rename of the checked ones) keeps every one.
    void makeCurrent(const CountPtr<VqfImage>& image);
    bool takeId(uint32_t& id);
    void rebuildAll();
    // The lists rebuilt after images left the drive; a cut listing of the USB drive is read again.
    void relist(bool usb);
    // A summary read whole in its place in the drive's list and the folder; false when its file
    // can no longer be read.
    bool makeWhole(CountPtr<VqfImage>& image);
    // The image is the latest made whole; those beyond kWholeHeld go back to summaries.
    void keepWhole(const CountPtr<VqfImage>& image);

    Entry mTable[kEntries];
    Array<CountPtr<VqfImage>> mFolder;
    Array<CountPtr<VqfImage>> mInternal;
    Array<CountPtr<VqfImage>> mUsb;
    Array<CountPtr<VqfImage>> mWhole;  // the drive's images held whole, the latest last
    uint32_t mEntryCount = kEntries;
    uint32_t mNextId = 1;
    uint32_t mNotListed = 0;
    CountPtr<VqfImage> mCurrent;
    bool mArchiveCrosshair = false;
};

extern VideoArchiveImageStore gVideoArchiveImageStore;
