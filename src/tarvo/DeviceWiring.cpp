// What the settings ask of the devices above them: the touch screen's cursor and the sound level;
// what the geometry asks of them: the local time of an image's capture; the clock chip of this
// host; and what the axis-motion check reads and tells: the board's counts, the feature list, the
// scale-error box and the coordinate system.
#include "tarvo/Wiring.h"

#include "axisbd/AxisBoardService.h"
#include "devices/AxisMotion.h"
#include "devices/Clock.h"
#include "devices/DevicesService.h"
#include "devices/HostClockChip.h"
#include "features/PartModelService.h"
#include "geometry/Datum.h"
#include "geometry/MathVideoImage.h"
#include "services/AxisBoard.h"
#include "services/PartModel.h"
#include "services/Toolkit.h"
#include "ui/ToolkitService.h"

namespace {

void pollBoard() { axisBoardService().pollEmbeddedBoard(); }

bool readCounts(int32_t counts[4], int32_t status[4], bool errors[4])
{
    return axisBoardService().getCounts(counts, status, errors);
}

bool readOpticalEdgeHold(int32_t counts[4], int32_t status[4])
{
    return axisBoardService().getOpticalEdgeHold(counts, status);
}

bool featureListShown() { return partModelService().isFeatureListShown(); }

void countsRead(const int32_t counts[4], const int32_t status[4], bool withCounts)
{
    if (!gDatum.isValid())
        return;
    gDatum->setStatusValues(status);
    if (withCounts) {
        for (int32_t axis = 0; axis < 4; ++axis)
            gDatum->setAxisCount(axis, double(counts[axis]));
    }
}

int32_t showScaleError(const String& text) { return toolkitService().showMessageBox(text, 400, 170, 2); }

}  // namespace

// The clock chip of this host is the model over its local time.
void installDeviceLinks()
{
    setDevices(&devicesService());
    setLocalTimeReader(getLocalDateTime);
    installHostClockChip();
    AxisMotionLinks motion;
    motion.pollBoard = pollBoard;
    motion.readCounts = readCounts;
    motion.readOpticalEdgeHold = readOpticalEdgeHold;
    motion.featureListShown = featureListShown;
    motion.countsRead = countsRead;
    motion.showScaleError = showScaleError;
    setAxisMotionLinks(motion);
}
void restoreDeviceLinks()
{
    setAxisMotionLinks(AxisMotionLinks());
    removeHostClockChip();
    setLocalTimeReader(nullptr);
    setDevices(nullptr);
}
