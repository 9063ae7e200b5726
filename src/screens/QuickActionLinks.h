#pragma once
// What the quick-action handlers ask of the modules above the main screens: the data output
// (send all), and what reacts to the USB drive coming or going (the guide positions, the video archive's drive
// images). Until their modules install them the defaults do nothing and log once that they are
// not connected.

#include <cstdint>

class QuickActionLinks {
public:
    virtual ~QuickActionLinks() = default;

    // Sends the marked features to the data output, else the current one, else the one whose id
    // is the number of features.
    virtual void sendAllFeatures();
};

class DriveChangeLinks {
public:
    virtual ~DriveChangeLinks() = default;

    // The archive shows the drive's images; going back to the internal ones.
    virtual bool isUsbArchiveOpen();
    virtual void closeUsbArchive();
};

QuickActionLinks& quickActionLinks();
DriveChangeLinks& driveChangeLinks();
// Not owned; null puts the defaults back.
void setQuickActionLinks(QuickActionLinks* links);
void setDriveChangeLinks(DriveChangeLinks* links);
