#pragma once
// The main screens' answers to the modules below them (services/MainScreen.h), which the program
// installs at start-up.

class MainScreen;
class MeasurementListener;

MainScreen& mainScreenService();
// The screens hear a finish: the feature list is shown.
MeasurementListener& featureListShowing();
