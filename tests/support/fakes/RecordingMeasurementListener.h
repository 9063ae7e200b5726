#pragma once
// The measurement's listener of a test with what it tells recorded: the measurements begun, the
// create windows quit, the features printed and the test-data files asked for. Every call goes on
// to the listener it found (the screens' own where the test installs them) but a print, which is
// only recorded, and a file question it answers itself when given a file. Installed while it lives.

#include "string/String.h"
#include "support/fakes/MeasurementListenerRelay.h"

#include <string>
#include <vector>

class RecordingMeasurementListener : public MeasurementListenerRelay {
public:
    void measurementBegins() override
    {
        ++measurementsBegun;
        if (beginsOnScreens)
            MeasurementListenerRelay::measurementBegins();
    }
    void createWindowQuit() override
    {
        ++createWindowQuits;
        MeasurementListenerRelay::createWindowQuit();
    }
    void printFeature(const CountPtr<Feature>& feature) override
    {
        printed.push_back(feature.isValid() ? &*feature : nullptr);
    }
    bool chooseTestDataFile(String& path) override
    {
        ++fileQuestions;
        if (chosenFile.empty())
            return MeasurementListenerRelay::chooseTestDataFile(path);
        path = String(chosenFile.c_str());
        return true;
    }

    // The answers.
    std::string chosenFile;       // empty: the question goes on
    bool beginsOnScreens = true;  // false: a measurement begun is only recorded
    // The calls.
    int measurementsBegun = 0;
    int createWindowQuits = 0;
    std::vector<const Feature*> printed;  // not held
    int fileQuestions = 0;
};
