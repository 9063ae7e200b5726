#include "screens/MainViewLinks.h"

#include "module/NotConnected.h"

namespace {

MainViewLinks gDefaultView;
MainViewLinks* gView = &gDefaultView;

}  // namespace

void MainViewLinks::selectVideoArea(bool) { logNotConnected("MainViewLinks::selectVideoArea"); }

void MainViewLinks::continueVideoTargets() { logNotConnected("MainViewLinks::continueVideoTargets"); }

CountPtr<Control> MainViewLinks::makeVideoPane(bool full) { return reservedVideoPane(full); }

MainViewLinks& mainViewLinks() { return *gView; }

void setMainViewLinks(MainViewLinks* links) { gView = links != nullptr ? links : &gDefaultView; }
