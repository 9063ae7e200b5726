#include "ui/DesktopClient.h"
#include "ui/ListPaneView.h"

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
