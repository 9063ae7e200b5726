/*
 * Passes the AxisBoard calls on to the boards in use, looking up the global board pointers anew at
 * each call, so a board may be set or change after the service is handed out.
 */
#include "axisbd/AxisBoardService.h"

#include "axisbd/AxisBd.h"
#include "axisbd/CncBd.h"

namespace {

// Without a CNC board the motion calls do nothing.
class AxisBoardService final : public AxisBoard {
public:
    void stopCnc() override
    {
        if (gCncBd != nullptr)
            gCncBd->stopCnc();
    }
    void setCncVelocity(int32_t axis, float countsPerSecond) override
    {
        if (gCncBd != nullptr)
            gCncBd->setVelocity(axis, countsPerSecond);
    }
    void absoluteGoto(double x, double y, double z, double q) override
    {
        if (gCncBd != nullptr)
            gCncBd->absoluteGoto(x, y, z, q);
    }
    // Without an axis board the answer is false.
    bool isEmulatedBoard() override { return gAxisBd != nullptr && gAxisBd->isEmulatedBoard(); }
};

AxisBoardService gAxisBoardService;

}  // namespace

AxisBoard& axisBoardService() { return gAxisBoardService; }
