#pragma once
// Comparison of fits with the reference results of a test data set. While a data set "NAME.DS"
// is loaded, each successful fit reads "NAME.FIT" and logs how far it is from the reference.

#include <cstdint>

#include "string/String.h"

class MathFeat;

extern bool nistTestActive;
extern String nistDataSetName;

// The reference file of a data set: ".DS" (as written, capitals) and what follows replaced by
// ".FIT". False, nothing logged, when the name holds no ".DS"; else logs "***** file=".
bool referenceFileName(const String& dataSetName, char (&out)[512]);

// Lines of a reference file, each split at tabs into at most three numbers.
class ReferenceFile {
public:
    // False when the data set has no reference file or it cannot be opened.
    bool open(const String& dataSetName);
    ~ReferenceFile();
    // Reads the next line into v; v keeps 0 unless the line has three fields. False at the end.
    bool readTriple(double (&v)[3], bool* hadFields = nullptr);
    // The number at the start of the next line; false at the end.
    bool readNumber(double& value);
    void close();
    const char* fileName() const { return mName; }
    // Opens the reference of a shape about an axis and reads its first two lines, a point of
    // the axis and its direction; hadFields tells whether the direction's line held three
    // fields (the sizes follow it then). The file's name goes to fileName.
    bool openAxis(const String& dataSetName, double (&point)[3], double (&direction)[3], bool& hadFields,
                  char (&fileName)[512]);

private:
    bool readLine(char (&line)[512]);
    void* mFile = nullptr;
    char mName[512] = {};
};

// The "FiltrationOff" section of a reference file read as a profile file.
struct ReferenceFiltration {
    int32_t inner = -1;
    int32_t outer = -1;
    double plusT = -1.0;
    double minusT = -1.0;
};
void readReferenceFiltration(const char* fileName, ReferenceFiltration& out);
// Logs "*****  dw=" and "df=": how far the result's extreme points and form are from those of
// the reference filtration.
void logFiltrationDifference(const MathFeat& result, const ReferenceFiltration& filtration);
