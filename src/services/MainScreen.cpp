#include "services/MainScreen.h"

#include "module/NotConnected.h"

namespace {

MainScreen gDefaultMainScreen;
MainScreen* gMainScreen = &gDefaultMainScreen;

}  // namespace

MainScreen& mainScreen() { return *gMainScreen; }

void setMainScreen(MainScreen* mainScreen) { gMainScreen = mainScreen != nullptr ? mainScreen : &gDefaultMainScreen; }
