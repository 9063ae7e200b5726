#pragma once
// The measurement of a feature (its point list, creation and output), as the modules below measure use it. The measure module answers; until the program installs it
// the defaults answer as if nothing were attached and log once "Measure::<function> not connected".

class Measure {
public:
    virtual ~Measure() = default;
};

// The measurement in use; never null. The object is not owned; null puts the defaults back.
Measure& measure();
void setMeasure(Measure* measure);
