/*
 * Holds the replaceable desktop client, list pane view and setup frame client. Each pointer starts
 * at a built-in default and returns to it on null, so the getters can hand out references.
 * Installed objects are not owned and must outlive their use.
 */
#include "ui/DesktopClient.h"
#include "ui/ListPaneView.h"
#include "ui/SetupFrameClient.h"

namespace {

DesktopClient gSilentClient;
DesktopClient* gClient = &gSilentClient;
ListPaneView gEmptyView;
ListPaneView* gView = &gEmptyView;

}  // namespace

DesktopClient& desktopClient() { return *gClient; }

void setDesktopClient(DesktopClient* client) { gClient = client != nullptr ? client : &gSilentClient; }

ListPaneView& listPaneView() { return *gView; }

void setListPaneView(ListPaneView* view) { gView = view != nullptr ? view : &gEmptyView; }

namespace {

SetupFrameClient gSilentSetupFrameClient;
SetupFrameClient* gSetupFrameClient = &gSilentSetupFrameClient;

}  // namespace

SetupFrameClient& setupFrameClient() { return *gSetupFrameClient; }

void setSetupFrameClient(SetupFrameClient* client)
{
    gSetupFrameClient = client != nullptr ? client : &gSilentSetupFrameClient;
}
