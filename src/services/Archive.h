#pragma once
// The image archive, as the modules below it use it: the archive's mode and views that the main
// screens drive, and the live video window's viewer and stored frame. The tool bar's
// archive tab is the archive's own (screens/ArchiveTabButtons.h).
// The archive module answers; until the program installs it the defaults answer as if nothing
// were attached (no picture, mode 0, nothing made) and log once "Archive::<function> not
// connected".

#include <cstdint>

#include "containers/CountPtr.h"

class Control;
class Feature;
class ScrRect;

class Archive {
public:
    virtual ~Archive() = default;

    // The archive's image mode 0-7; a change lets the tabs follow.
    virtual int32_t getMode();
    virtual void setMode(int32_t mode);
    // The archive view shows an image feature.
    virtual bool isImageFeatureShown();
    // The archived picture of that image id scaled into the box (on the virtual layer when asked);
    // false when the archive has no such picture.
    virtual bool drawArchivedImage(int32_t imageId, int32_t left, int32_t top, int32_t width, int32_t height,
                                   bool virtualLayer);
    // Stores and releases an image the store still holds in memory.
    virtual void flushPendingImage();

    // The archive's windows: the archive view's bottom pane, the folder view of the archive
    // screen's centre pane, the image metadata view (0,0)-(663,413) within the centre pane, and the
    // viewer over the live video window's area (its own coordinates). False leaves out unchanged:
    // the caller keeps the window's place.
    virtual bool makeDataBar(CountPtr<Control>& out);
    virtual bool makeFolderView(CountPtr<Control>& out);
    virtual bool makeMetadataWindow(CountPtr<Control>& out);
    virtual bool makeViewer(const ScrRect& area, CountPtr<Control>& out);

    // The live video window: the viewer's stroke time-out on each periodic update, the stored frame
    // that a shown image feature keeps frozen, and every key of the window first (true when used).
    virtual void checkStrokeTimeout();
    virtual void freezeFrame();
    virtual void releaseFrame();
    virtual bool handleKey(int32_t key);
};

// The archive in use; never null. The object is not owned; null puts the defaults back.
Archive& archive();
void setArchive(Archive* archive);
