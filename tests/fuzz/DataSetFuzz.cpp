// ".ds" test data fed into a measurement: whatever the lines are, no more points enter than the
// measurement takes, and the points entered save to a record that reads back to the same bytes.
#include "FeatureModelFuzz.h"
#include "FuzzSupport.h"
#include "RecordFuzz.h"

#include "containers/CountPtr.h"
#include "features/core/CircleFeature.h"
#include "features/core/FeatureList.h"
#include "geometry/core/Datum.h"
#include "geometry/core/ProbedPointList.h"
#include "geometry/core/RefFrame.h"
#include "geometry/core/SettingsSandbox.h"
#include "measure/PointEntry.h"
#include "screens/core/MainState.h"
#include "string/String.h"

#include <string>

namespace {

// The list that readPoints last loaded. It is shared through a global because the round trip's
// read and write callbacks receive nothing but a TokenFile; endMeasurement empties it.
CountPtr<ProbedPointList> gRead;

bool setUp()
{
    fuzz::setUpFeatureModel();
    return true;
}

bool readPoints(TokenFile& file)
{
    // A new list for every read, so points of an earlier read cannot mix into this one. On a
    // failed load the new list stays here, whatever it holds.
    gRead = new ProbedPointList;
    return gRead->load(file);
}

bool writePoints(TokenFile& file) { return gRead.isValid() && gRead->save(file); }
bool writeEntered(TokenFile& file) { return gMeasurement.points().isValid() && gMeasurement.points()->save(file); }

// One process runs many inputs, so the globals a measurement leaves behind are reset here;
// otherwise a result would depend on the inputs before it.
void endMeasurement()
{
    gMeasurement.endForViewChange();
    gMeasuredFeature = nullptr;
    gMeasurement.takePoints(nullptr);
    gPointsEntered = 0;
    gRead = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // The static's initializer runs setUp on the first input and on no later one.
    static bool ready = setUp();
    (void)ready;
    // Inputs above 1 MiB are skipped; one of exactly 1048576 bytes still runs.
    if (size > (1u << 20))
        return 0;
    const std::string path = fuzz::home() + "/fuzz.ds";
    if (!fuzz::writeFile(path, data, size))
        return 0;
    startNewPointList();
    gMeasuredFeature = CountPtr<Feature>(new CircleFeature);
    gMeasurement.begin(true);
    feedNistFile(String(path.c_str()));
    // The smaller of the two limits decides: the circle's own maximum or 99. The feature must
    // still be set here, so endMeasurement comes last.
    if (gPointsEntered > gMeasuredFeature->getMaxPoints() || gPointsEntered > 99)
        fuzz::broken("more points entered than the measurement takes");
    fuzz::RecordBytes entered;
    if (gMeasurement.points().isValid()) {
        if (!fuzz::writeBytes(writeEntered, entered))
            fuzz::broken("the points entered do not save");
        // The saved points, not the fuzz input, start the round trip: readPoints loads them into
        // gRead and writePoints saves that.
        fuzz::checkRoundTrip(entered.data(), entered.size(), readPoints, writePoints);
    }
    endMeasurement();
    return 0;
}

void fuzzSeeds(const char* folder)
{
    const char data[] = "x y z i j k r\n1 2 3\n1 2 3 9 0 0 1 9 0.5\n-4.25 1e3 0\t7 0 1 0 7 2\n";
    // The size leaves out the literal's closing NUL, which would otherwise become part of the
    // file.
    fuzz::writeFile(std::string(folder) + "/points.ds", reinterpret_cast<const uint8_t*>(data), sizeof data - 1);
    // Regression: more lines than the measurement takes points.
    std::string many = "x y z\n";
    // 3000 lines lie far above the 99 points the harness allows.
    for (int i = 0; i < 3000; ++i)
        many += std::to_string(i) + " 0 0\n";
    fuzz::writeFile(std::string(folder) + "/regression_3000_lines.ds", reinterpret_cast<const uint8_t*>(many.data()),
                    many.size());
}
