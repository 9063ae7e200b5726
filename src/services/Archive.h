#pragma once
// The image archive, as the modules below it use it. The archive module answers; until the program installs it
// the defaults answer as if nothing were attached and log once "Archive::<function> not connected".

class Archive {
public:
    virtual ~Archive() = default;
};

// The archive in use; never null. The object is not owned; null puts the defaults back.
Archive& archive();
void setArchive(Archive* archive);
