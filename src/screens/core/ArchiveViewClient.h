#pragma once
// What the main screens ask of the image archive's views, in their own words: the viewer's feature
// data built anew once the operator picked a feature in the list, the title of the image the
// folder view has selected (the label of the image feature that holds it), the archive's panes of
// the main view (the data bar, the folder view, the image's metadata window), whether an image
// feature is shown and in which of the archive's modes, the main view changed, and an archived
// picture drawn into a box. The archive answers; the wiring installs it. Until then nothing is
// attached: nothing is rebuilt, made or drawn, the title is left as it was handed in, no image
// feature is shown and the mode is 0.

#include "containers/CountPtr.h"

#include <cstdint>

class Control;
class String;

class ArchiveViewClient {
public:
    virtual ~ArchiveViewClient() = default;

    virtual void rebuildFeatureData() {}
    virtual void selectedImageTitle(String&) {}
    virtual bool makeDataBar(CountPtr<Control>&) { return false; }
    virtual bool makeFolderView(CountPtr<Control>&) { return false; }
    virtual bool makeMetadataWindow(CountPtr<Control>&) { return false; }
    virtual bool isImageFeatureShown() { return false; }
    virtual int32_t archiveMode() { return 0; }
    // The main view switched: the archive leaves its own mode and stores what it still holds.
    virtual void mainViewChanged() {}
    // The archived picture of that image id scaled into the box (on the virtual layer when asked);
    // false when there is none.
    virtual bool drawArchivedImage(int32_t, int32_t, int32_t, int32_t, int32_t, bool) { return false; }
};

// The client in use; never null. The object is not owned; null puts the unattached one back.
ArchiveViewClient& archiveViewClient();
void setArchiveViewClient(ArchiveViewClient* client);
