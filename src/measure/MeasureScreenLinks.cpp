/*
 * Adapts the MainMeasureLinks interface to the measurement's free functions; the overrides pass
 * arguments and results through unchanged, and the object holds no state.
 */
#include "measure/MeasureScreenLinks.h"

#include "measure/Finish.h"
#include "measure/MainKeys.h"
#include "measure/Measurement.h"
#include "measure/PointEntry.h"
#include "measure/ProgramStepMeasure.h"
#include "screens/MainMeasureLinks.h"

namespace {

class ScreenMeasure : public MainMeasureLinks {
public:
    // The leading :: selects the free function; without it the name would find this method and
    // call itself endlessly.
    void beginMeasurement(int32_t type, bool heightPoint) override { ::beginMeasurement(type, heightPoint); }
    void beginSkewOrLevelMeasurement(int32_t code) override { ::beginSkewOrLevelMeasurement(code); }
    void getNeededPointCount(int32_t type) override { ::getNeededPointCount(type); }
    int32_t finishMeasurement(bool fromKey) override { return ::finishMeasurement(fromKey); }
    bool hasEnoughPoints(int32_t& missing) override { return ::hasEnoughPoints(missing); }
    bool keyPress(int32_t key) override { return measureKeyPress(key); }
    bool runNistTest() override { return ::runNistTest(); }
    bool changeMagicType(int32_t type) override { return ::changeMagicType(type); }
};

}  // namespace

MainMeasureLinks& measureScreenLinks()
{
    // Created on the first call and kept until the program exits, so callers may store the
    // reference.
    static ScreenMeasure links;
    return links;
}
