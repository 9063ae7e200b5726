#pragma once
// The machine error corrections' tables, as the host shell's start-up loads them. The error
// compensation answers; the position conversion applies the tables through the geometry's
// StageCorrection. Until the program installs it the default loads nothing and logs once
// "ErrorCorrection::loadCorrectionTables not connected".

class ErrorCorrection {
public:
    virtual ~ErrorCorrection() = default;

    // The shell's post-initialisation: the tables loaded from the settings image.
    virtual void loadCorrectionTables();
};

// The corrections in use; never null. The object is not owned; null puts the defaults back.
ErrorCorrection& errorCorrection();
void setErrorCorrection(ErrorCorrection* corrections);
