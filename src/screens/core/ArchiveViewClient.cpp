/*
 * Keeps the pointer to the client in use, which starts at a static instance of the do-nothing base
 * class.
 */
#include "screens/core/ArchiveViewClient.h"

namespace {

ArchiveViewClient gUnattachedArchiveView;
ArchiveViewClient* gArchiveViewClient = &gUnattachedArchiveView;

}  // namespace

ArchiveViewClient& archiveViewClient() { return *gArchiveViewClient; }

void setArchiveViewClient(ArchiveViewClient* client)
{
    gArchiveViewClient = client != nullptr ? client : &gUnattachedArchiveView;
}
