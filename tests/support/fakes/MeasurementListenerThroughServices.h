#pragma once
// The measurement's listener as the test programs answer it: a finish goes on through the main
// screen's service, so that the shared fakes a test installs see the list shown. The unit's
// wiring answers the same calls straight from the screens (src/tarvo/ScreenWiring.cpp).

#include "measure/MeasurementListener.h"
#include "services/MainScreen.h"

class MeasurementListenerThroughServices final : public MeasurementListener {
public:
    void featureAdded(const FinishResult&) override { mainScreen().showFeatureList(); }
    void constructionFailed(const FinishResult&) override { mainScreen().showFeatureList(); }
};
