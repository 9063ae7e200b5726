#pragma once
// What the main screens ask of the image archive's views, in their own words: the viewer's feature
// data built anew once the operator picked a feature in the list, and the title of the image the
// folder view has selected (the label of the image feature that holds it). The archive answers;
// the wiring installs it. Until then nothing is attached: nothing is rebuilt and the title is left
// as it was handed in.

class String;

class ArchiveViewClient {
public:
    virtual ~ArchiveViewClient() = default;

    virtual void rebuildFeatureData() {}
    virtual void selectedImageTitle(String&) {}
};

// The client in use; never null. The object is not owned; null puts the unattached one back.
ArchiveViewClient& archiveViewClient();
void setArchiveViewClient(ArchiveViewClient* client);
