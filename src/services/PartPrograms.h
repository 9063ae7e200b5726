#pragma once
// The part programs' manager (record, edit, clear, run), as the modules below it use it. The partprograms module answers; until the program installs it
// the defaults answer as if nothing were attached and log once "PartPrograms::<function> not connected".

class PartPrograms {
public:
    virtual ~PartPrograms() = default;
};

// The part programs in use; never null. The object is not owned; null puts the defaults back.
PartPrograms& partPrograms();
void setPartPrograms(PartPrograms* partPrograms);
