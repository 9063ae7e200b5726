#pragma once
// The measurement's listener as the test programs answer it: each call goes on through the main
// screen's service, so that the shared fakes a test installs see the list shown and the panes
// marked and painted. A QUIT or FINISH the measurement does itself reaches no pane here (the
// service offers none): a test of the panes' share wires the unit's own listener. The unit's
// wiring answers the same calls straight from the screens (src/tarvo/ScreenWiring.cpp).

#include "measure/MeasurementListener.h"
#include "module/ParamList.h"
#include "services/MainScreen.h"

class MeasurementListenerThroughServices final : public MeasurementListener {
public:
    void featureAdded(const FinishResult&) override { mainScreen().showFeatureList(); }
    void constructionFailed(const FinishResult&) override { mainScreen().showFeatureList(); }

    void pointCountChanged() override { mainScreen().repaintPointCount(); }
    void promptChanged() override { mainScreen().markWindowDirty(WID_MAIN_TITLE); }
    void parentMarksChanged() override { mainScreen().markWindowDirty(WID_MAIN_CENTER); }
    void paintChangesNow() override { mainScreen().repaintPartial(); }

    void measurementBegins() override
    {
        ParamList arguments;
        arguments.setLong(0, 0);
        mainScreen().beginMeasurementEvent(arguments);
    }
    void createWindowQuit() override { mainScreen().showMainScreen(); }
    void showMeasureTab() override { mainScreen().selectMeasureTab(); }
    void printFeature(const CountPtr<Feature>& feature) override { mainScreen().printFeatureView(feature); }
    bool chooseTestDataFile(String& path) override { return mainScreen().askOpenFileName(path); }
    void enterHeightPoint() override { mainScreen().enterVideoHeightPoint(); }
};
