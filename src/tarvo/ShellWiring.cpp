// What the demonstration stage of the host shell asks of the layers above it.
#include "tarvo/Wiring.h"

#include "clientex/DemoStage.h"
#include "misc/SystemConfig.h"
#include "screens/MainState.h"
#include "screens/MainWindow.h"

namespace {

int32_t mainViewMode() { return gViewMode; }

bool machineIs3d() { return gSystemConfig.isFull3D(); }

void videoWindowChanged()
{
    markWindowDirty(WID_CENTRE_AREA);
    repaintPartial();
}

DemoStageLinks stageLinks()
{
    DemoStageLinks links;
    links.viewMode = mainViewMode;
    links.machineIs3d = machineIs3d;
    links.videoWindowChanged = videoWindowChanged;
    return links;
}

}  // namespace

void installShellLinks() { gDemoStage.setLinks(stageLinks()); }

void restoreShellLinks() { gDemoStage.setLinks(DemoStageLinks()); }
