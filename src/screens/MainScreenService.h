#pragma once
// The main screens' answers to the modules below them (services/MainScreen.h), which the program
// installs at start-up.

class MainScreen;

MainScreen& mainScreenService();
