#pragma once
// The one controller of the video archive: the archive viewer's image-view mode, whether the
// video window shows the stored frame instead of the live picture, the drive shown (internal
// memory or USB drive), the data-bar tab, the default markup properties, the text-box type and
// width, the JPEG quality and the keyword filter. Its settings live in section 14 of the
// settings image, loaded once in the start-up's post-initialisation and written through.

#include <cstdint>

#include "archive/VAMarkupObject.h"
#include "containers/CountPtr.h"
#include "string/String.h"

class Feature;
class String;
class VqfImage;

class VideoArchive {
public:
    static constexpr uint16_t kSection = 14;

    // 0 view, 1 draw, 2 edit, 3 move, 4 resize, 5 text entry, 6 feature data.
    int32_t getMode() const { return mMode; }
    void setMode(int32_t mode);
    int32_t getDataTab() const { return mDataTab; }
    void setDataTab(int32_t tab);

    bool isShowingStoredImage() const { return mShowingStoredImage != 0; }
    void freezeFrame();
    void releaseFrame();
    // Archiving holds the frozen frame until the next key.
    void holdArchivedFrame() { mArchiveHold = 1; }
    bool isShowingImageFeature() const;

    bool isUsbDrive() const { return mUsbDrive != 0; }
    void selectUsbDrive();
    void selectInternalDrive();

    const CountPtr<VAMarkupObject>& getCurrentMarkup() const { return mMarkup; }
    void setCurrentMarkup(const CountPtr<VAMarkupObject>& markup) { mMarkup = markup; }
    const CountPtr<Feature>& getDataFeature() const { return mDataFeature; }
    void setDataFeature(const CountPtr<Feature>& feature);
    bool isKeywordFilterOn() const { return mKeywordFilter != 0; }
    void setKeywordFilter(bool on) { mKeywordFilter = on ? 1 : 0; }

    void getProperties(int32_t out[7]) const;
    void setProperties(const int32_t values[7]);
    int32_t getTextBoxType() const;
    void setTextBoxType(int32_t type);
    uint16_t getTextBoxWidth() const { return mTextBoxWidth; }
    void setTextBoxWidth(uint16_t width);
    int32_t getJpegQuality() const { return mJpegQuality; }
    void setJpegQuality(int32_t quality);
    // The screen colour of a markup colour index; variant non-zero draws "none" grey.
    static uint16_t getColor(int32_t variant, int32_t index);

    void load();
    void saveProperties();

    // Feature-data mode: the feature of the list whose position lies in the shown image (else
    // the last with a position) becomes the data feature; none: "VADataNoFeatures", mode 0.
    void beginFeatureData();
    bool isFeatureInImage(int32_t index) const;
    bool hasFeaturePosition(int32_t index) const;

    // The markup properties dialog over a copy of the properties in force, run modally.
    void showProperties();
    // The open properties dialog's custom paint of button id in rect; nothing while none is open.
    void drawAttribute(int32_t id, const ScrRect& rect);

    // Side-bar button 0 of the live video screen: a new video image feature measured at once.
    void captureImageFeature();
    // The finish of a video image feature: the frozen picture archived as a new image that the
    // feature shows; during a program run the program image's annotations come with it.
    void archiveFeatureImage(const CountPtr<Feature>& feature);
    // The USB save of an image: the JPEG file with its Exif block, then the item file. True only
    // when the picture rows and the item file were written; cancelled when QUIT stopped it.
    bool exportJpeg(const CountPtr<VqfImage>& image, bool& cancelled, bool replace);
    // Every key press of the live video window; true when the key was used.
    bool handleKey(int32_t key);

private:
    uint8_t mArchiveHold = 0;
    uint8_t mShowingStoredImage = 0;
    uint8_t mUsbDrive = 0;
    int32_t mMode = 0;
    int32_t mDataTab = 0;
    int32_t mTextBoxType = 0;
    int32_t mProps[7] = {0, 0, 1, 1, 2, 0, 0};
    CountPtr<VAMarkupObject> mMarkup;
    CountPtr<Feature> mDataFeature;
    uint16_t mTextBoxWidth = 166;
    int32_t mJpegQuality = 75;
    uint8_t mKeywordFilter = 0;
};

extern VideoArchive gVideoArchive;

// The archive, its image store and its image list as a unit switched on has them: the run's end
// puts them back (tarvo/ProgramEntry.cpp), so that a later start in the same process begins afresh.
void resetArchiveToPowerOn();

// Halves away from zero.
int32_t roundToInt(double x);

// The archive's messages: a 400 x 170 box with the text of the key and the button set (none by
// default), and the title messages of its long operations. Tests put their own in and the
// defaults back (null); a shower gets the key and the text the box would show.
using ArchiveMessageShower = void (*)(const char* key, const String& text, int32_t buttons);
void setArchiveMessageShower(ArchiveMessageShower shower);
void archiveMessage(const char* key, int32_t buttons = 0);
// The box of the key's text with each '#' the count, no buttons.
void archiveCountMessage(const char* key, long count);
void archiveTitleMessage(const char* key);
void archiveClearTitleMessages();
// Marks the centre pane (and the bottom pane) dirty and asks for a partial repaint; flush paints now.
void archiveMarkPanes(bool bottom, bool flush);
