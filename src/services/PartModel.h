#pragma once
// The part model (the feature list, the features' datums, creation, views and tolerances), as the modules below the features use it. The features module answers; until the program installs it
// the defaults answer as if nothing were attached and log once "PartModel::<function> not connected".

class PartModel {
public:
    virtual ~PartModel() = default;
};

// The part model in use; never null. The object is not owned; null puts the defaults back.
PartModel& partModel();
void setPartModel(PartModel* partModel);
