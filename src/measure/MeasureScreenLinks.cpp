#include "measure/MeasureScreenLinks.h"

#include "measure/Measurement.h"
#include "screens/MainMeasureLinks.h"

namespace {

class ScreenMeasure : public MainMeasureLinks {
public:
    void beginMeasurement(int32_t type, bool heightPoint) override { ::beginMeasurement(type, heightPoint); }
    void beginSkewOrLevelMeasurement(int32_t code) override { ::beginSkewOrLevelMeasurement(code); }
    void getNeededPointCount(int32_t type) override { ::getNeededPointCount(type); }
};

}  // namespace

MainMeasureLinks& measureScreenLinks()
{
    static ScreenMeasure links;
    return links;
}
