#pragma once
// What the quick-action handlers ask of the modules above the main screens: what reacts to the
// USB drive coming or going (the guide positions, the video archive's drive images). Until their modules install them the defaults do nothing and log once that they are
// not connected.

#include <cstdint>

class DriveChangeLinks {
public:
    virtual ~DriveChangeLinks() = default;

    // The archive shows the drive's images; going back to the internal ones.
    virtual bool isUsbArchiveOpen();
    virtual void closeUsbArchive();
};

DriveChangeLinks& driveChangeLinks();
// Not owned; null puts the defaults back.
void setDriveChangeLinks(DriveChangeLinks* links);
