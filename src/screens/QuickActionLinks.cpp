/*
 * Routes USB drive questions to one replaceable object that starts as the built-in default. Just
 * the address of an installed object is kept, so its owner must reset it before destroying it.
 */
#include "screens/QuickActionLinks.h"

#include "module/NotConnected.h"

namespace {

DriveChangeLinks gDefaultDrive;
DriveChangeLinks* gDrive = &gDefaultDrive;

}  // namespace

bool DriveChangeLinks::isUsbArchiveOpen()
{
    logNotConnected("DriveChangeLinks::isUsbArchiveOpen");
    return false;
}

void DriveChangeLinks::closeUsbArchive() { logNotConnected("DriveChangeLinks::closeUsbArchive"); }

DriveChangeLinks& driveChangeLinks() { return *gDrive; }
void setDriveChangeLinks(DriveChangeLinks* links) { gDrive = links != nullptr ? links : &gDefaultDrive; }
