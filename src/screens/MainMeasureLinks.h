#pragma once
// What the main screens ask of the measurement above them: beginning a measurement of a feature
// type, the needed point count, finishing, the measurement's share of the main window's keys, the
// test-data input of the help command and the change of a magic feature's type. The measurement
// installs the links at start-up; until then the defaults answer as if there were no measurement
// (nothing begins, no key is taken, nothing finishes) and log once that they are not connected.

#include <cstdint>

class MainMeasureLinks {
public:
    virtual ~MainMeasureLinks() = default;

    // Begins the measurement (or in create mode the creation) of a new feature of the type code.
    virtual void beginMeasurement(int32_t type, bool heightPoint);
    // 5 a skew line, 6 a level plane.
    virtual void beginSkewOrLevelMeasurement(int32_t code);
    // Stores the needed point count of the type code in gPointsNeeded.
    virtual void getNeededPointCount(int32_t type);
    // FINISH: 1 when nothing was measured, the finish waits for more points or succeeded.
    virtual int32_t finishMeasurement(bool fromKey);
    // The finish's own rule: the points entered are enough; missing takes those still missing.
    // Unconnected: the measured feature's minimum count.
    virtual bool hasEnoughPoints(int32_t& missing);
    // The keys that no child of the main window took (PRINT, ENTER, FINISH, CANCEL, QUIT); true
    // when the key was used.
    virtual bool keyPress(int32_t key);
    // Feeds a chosen test-data file to the measurement; true when a file was chosen.
    virtual bool runNistTest();
    // The last feature, measured as magic, fitted again as the chosen type; false when refused.
    virtual bool changeMagicType(int32_t type);
};

// The links in use; never null. The object is not owned; null puts the defaults back.
MainMeasureLinks& mainMeasureLinks();
void setMainMeasureLinks(MainMeasureLinks* links);
