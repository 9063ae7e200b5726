#pragma once
// A listener a test puts in front of the one it finds: each call goes on to that one, so that the
// screens still begin, paint and show what the measurement tells them; a test overrides the calls
// it hears. The one it found comes back at its end.

#include "measure/MeasurementListener.h"

class MeasurementListenerRelay : public MeasurementListener {
public:
    MeasurementListenerRelay() : mFound(&measurementListener()) { setMeasurementListener(this); }
    ~MeasurementListenerRelay() override { setMeasurementListener(mFound); }
    MeasurementListenerRelay(const MeasurementListenerRelay&) = delete;
    MeasurementListenerRelay& operator=(const MeasurementListenerRelay&) = delete;

    void featureAdded(const FinishResult& result) override { mFound->featureAdded(result); }
    void constructionFailed(const FinishResult& result) override { mFound->constructionFailed(result); }
    void pointCountChanged() override { mFound->pointCountChanged(); }
    void promptChanged() override { mFound->promptChanged(); }
    void parentMarksChanged() override { mFound->parentMarksChanged(); }
    void paintChangesNow() override { mFound->paintChangesNow(); }
    void measurementBegins() override { mFound->measurementBegins(); }
    void createWindowQuit() override { mFound->createWindowQuit(); }
    void guidanceQuitsMeasurement() override { mFound->guidanceQuitsMeasurement(); }
    void replayFinishesConstruction() override { mFound->replayFinishesConstruction(); }
    void showMeasureTab() override { mFound->showMeasureTab(); }
    void printFeature(const CountPtr<Feature>& feature) override { mFound->printFeature(feature); }
    bool chooseTestDataFile(String& path) override { return mFound->chooseTestDataFile(path); }
    void enterHeightPoint() override { mFound->enterHeightPoint(); }

private:
    MeasurementListener* mFound;
};
