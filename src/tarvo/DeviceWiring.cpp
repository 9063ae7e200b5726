// What the settings ask of the devices above them: the touch screen's cursor and the sound level;
// what the geometry asks of them: the local time of an image's capture; the clock chip of this
// host; what the axis-motion check reads and tells: the board's counts, the feature list, the
// scale-error box and the coordinate system; and the settings' hand-overs of what they tell, to the
// devices and the axis board.
#include "tarvo/Wiring.h"

#include "axisbd/core/AxisBoardService.h"
#include "devices/AxisMotion.h"
#include "devices/Clock.h"
#include "devices/DevicesService.h"
#include "devices/HostClockChip.h"
#include "features/core/PartModelService.h"
#include "geometry/core/Datum.h"
#include "geometry/core/MathVideoImage.h"
#include "misc/SetupSettingsListener.h"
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

// The encoder set-up goes to a chosen board only: a settings image written from the terminal loads
// with none chosen, and a run loads its settings after choosing its board, handing them over then.
class SettingsHandOver final : public SetupSettingsListener {
public:
    void touchCursorChanged(bool shown) override { devicesService().showTouchCursor(shown); }
    void soundVolumeChanged(int32_t volume) override { devicesService().setSoundVolume(volume); }
    void encoderTypeChanged(int32_t axis, uint16_t type) override
    {
        if (AxisBoard& board = axisBoardService(); board.isBoardSelected())
            board.setEncoderType(uint16_t(axis), type == 0);
    }
    void slewLimitChanged(int32_t axis, int32_t limit) override
    {
        if (AxisBoard& board = axisBoardService(); board.isBoardSelected() && board.supportsSlewLimit())
            board.setSlewLimit(axis, limit);
    }
    void impedanceChanged(int32_t axis, uint16_t value) override
    {
        if (AxisBoard& board = axisBoardService(); board.isBoardSelected())
            board.setImpedance(uint16_t(axis), value);
    }
    void encoderGainChanged(int32_t axis, uint16_t channel, uint16_t value) override
    {
        if (AxisBoard& board = axisBoardService(); board.isBoardSelected())
            board.setEncoderGain(uint16_t(axis), channel, value);
    }
    void encoderOffsetChanged(int32_t axis, uint16_t channel, uint16_t value) override
    {
        if (AxisBoard& board = axisBoardService(); board.isBoardSelected())
            board.setEncoderOffset(uint16_t(axis), channel, value);
    }
};

SettingsHandOver gSettingsHandOver;

}  // namespace

// The clock chip of this host is the model over its local time.
void installDeviceLinks()
{
    setDevices(&devicesService());
    setSetupSettingsListener(&gSettingsHandOver);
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
    setSetupSettingsListener(nullptr);
    setDevices(nullptr);
}
