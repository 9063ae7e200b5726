#include "screens/QuickActionLinks.h"

#include "module/NotConnected.h"

namespace {

QuickActionLinks gDefaultQuick;
DriveChangeLinks gDefaultDrive;
QuickActionLinks* gQuick = &gDefaultQuick;
DriveChangeLinks* gDrive = &gDefaultDrive;

}  // namespace

void QuickActionLinks::sendAllFeatures() { logNotConnected("QuickActionLinks::sendAllFeatures"); }

bool DriveChangeLinks::isUsbArchiveOpen()
{
    logNotConnected("DriveChangeLinks::isUsbArchiveOpen");
    return false;
}

void DriveChangeLinks::closeUsbArchive() { logNotConnected("DriveChangeLinks::closeUsbArchive"); }

QuickActionLinks& quickActionLinks() { return *gQuick; }
DriveChangeLinks& driveChangeLinks() { return *gDrive; }
void setQuickActionLinks(QuickActionLinks* links) { gQuick = links != nullptr ? links : &gDefaultQuick; }
void setDriveChangeLinks(DriveChangeLinks* links) { gDrive = links != nullptr ? links : &gDefaultDrive; }
