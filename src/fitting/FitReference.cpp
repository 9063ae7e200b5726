/*
 * Finds the reference file that belongs to a data set name, reads numbers from it and logs how far
 * a fit's result lies from it. ReferenceFile holds one open stdio handle and hands out the lines
 * in order, so the caller's sequence of reads must match the file's layout. The filtration section
 * is read separately by file name, through a handle of its own that starts at the top of the file.
 */
#include "fitting/FitReference.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "geometry/core/MathFeat.h"
#include "module/OtLog.h"

bool nistTestActive = false;
String nistDataSetName;

bool referenceFileName(const String& dataSetName, char (&out)[512])
{
    // Five bytes shorter than out, so the stem, ".FIT" and the terminator fit without being cut.
    char name[507];
    dataSetName.getChars(name, sizeof name);
    char* at = std::strstr(name, ".DS");
    if (at == nullptr)
        return false;
    *at = '\0';
    std::snprintf(out, sizeof out, "%s.FIT", name);
    gOtLog << "***** file=" << out << '\n';
    return true;
}

bool ReferenceFile::open(const String& dataSetName)
{
    close();
    if (!referenceFileName(dataSetName, mName))
        return false;
    mFile = std::fopen(mName, "r");
    return mFile != nullptr;
}

bool ReferenceFile::openAxis(const String& dataSetName, double (&point)[3], double (&direction)[3], bool& hadFields,
                             char (&fileName)[512])
{
    if (!open(dataSetName))
        return false;
    hadFields = false;
    // The results are not checked: a missing line leaves its triple at 0 and, for the direction,
    // hadFields at false.
    readTriple(point);
    readTriple(direction, &hadFields);
    for (int i = 0; i < 512; ++i)
        fileName[i] = mName[i];
    return true;
}

ReferenceFile::~ReferenceFile() { close(); }

void ReferenceFile::close()
{
    if (mFile != nullptr)
        std::fclose(static_cast<std::FILE*>(mFile));
    // Clearing the handle lets close run again, as the destructor does after an explicit close.
    mFile = nullptr;
}

bool ReferenceFile::readLine(char (&line)[512])
{
    if (mFile == nullptr || std::fgets(line, sizeof line, static_cast<std::FILE*>(mFile)) == nullptr)
        return false;
    // Cuts at the first CR or LF, so files with either line ending read alike, as does a last line
    // without one.
    line[std::strcspn(line, "\r\n")] = '\0';
    return true;
}

bool ReferenceFile::readTriple(double (&v)[3], bool* hadFields)
{
    v[0] = v[1] = v[2] = 0.0;
    if (hadFields != nullptr)
        *hadFields = false;
    char line[512];
    if (!readLine(line))
        return false;
    const char* fields[3];
    int n = 0;
    char* rest = line;
    // Splits in place: "1\t2\t3\t4" gives the fields 1, 2 and 3 and drops the rest, while "1\t2"
    // stops at n = 2 and leaves v at 0.
    while (n < 3) {
        fields[n++] = rest;
        char* tab = std::strchr(rest, '\t');
        if (tab == nullptr)
            break;
        *tab = '\0';
        rest = tab + 1;
    }
    if (n == 3) {
        for (int i = 0; i < 3; ++i)
            v[i] = std::atof(fields[i]);
        if (hadFields != nullptr)
            *hadFields = true;
    }
    return true;
}

bool ReferenceFile::readNumber(double& value)
{
    char line[512];
    if (!readLine(line))
        return false;
    value = std::atof(line);
    return true;
}

static void trim(char*& s)
{
    while (*s == ' ' || *s == '\t')
        ++s;
    char* e = s + std::strlen(s);
    while (e > s && (e[-1] == ' ' || e[-1] == '\t' || e[-1] == '\r' || e[-1] == '\n'))
        *--e = '\0';
}

void readReferenceFiltration(const char* fileName, ReferenceFiltration& out)
{
    // A file that cannot be opened, or a key that is absent, leaves the -1 defaults.
    out = ReferenceFiltration();
    std::FILE* file = std::fopen(fileName, "r");
    if (file == nullptr)
        return;
    char line[512];
    bool inSection = false;
    while (std::fgets(line, sizeof line, file) != nullptr) {
        char* s = line;
        trim(s);
        if (*s == '[') {
            // Another section header switches this off again.
            inSection = std::strncmp(s, "[FiltrationOff]", 15) == 0;
            continue;
        }
        // The first '=' divides the line: " inner = 12 " becomes the key "inner" and the value
        // "12".
        char* eq = std::strchr(s, '=');
        if (!inSection || eq == nullptr)
            continue;
        *eq = '\0';
        char* key = s;
        char* value = eq + 1;
        trim(key);
        trim(value);
        if (std::strcmp(key, "inner") == 0)
            out.inner = static_cast<int32_t>(std::atol(value));
        else if (std::strcmp(key, "outer") == 0)
            out.outer = static_cast<int32_t>(std::atol(value));
        else if (std::strcmp(key, "plust") == 0)
            out.plusT = std::atof(value);
        else if (std::strcmp(key, "minust") == 0)
            out.minusT = std::atof(value);
    }
    std::fclose(file);
}

void logFiltrationDifference(const MathFeat& result, const ReferenceFiltration& filtration)
{
    int32_t e1, e2;
    result.traits().getExtremePoints(e1, e2);
    // dw is the signed sum of both index shifts: 5 and 9 against 4 and 7 give 3.
    long dw = static_cast<long>(e1 - filtration.inner) + (e2 - filtration.outer);
    double df = std::fabs(result.getForm() - (filtration.plusT - filtration.minusT));
    gOtLog << "***** "
           << " dw=" << dw << " df=" << df << '\n';
}
