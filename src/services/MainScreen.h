#pragma once
// The main screens, as the modules below them use them. The screens module answers; until the program installs it
// the defaults answer as if nothing were attached and log once "MainScreen::<function> not connected".

class MainScreen {
public:
    virtual ~MainScreen() = default;
};

// The main screens in use; never null. The object is not owned; null puts the defaults back.
MainScreen& mainScreen();
void setMainScreen(MainScreen* mainScreen);
