/*
 * Passes the calls of the AxisBoard interface on to the board in use or to the module's free
 * functions. The object keeps no state of its own: calls read gAxisBd or gCncBd at the moment they
 * are made, so a change of board shows in the next call. Calls that go straight through one of
 * these pointers need that board to exist, while the motion calls, isEmulatedBoard() and the calls
 * that cast to the embedded board also work without one.
 */
#include "axisbd/core/AxisBoardService.h"

#include "axisbd/core/AxisBd.h"
#include "axisbd/core/BoardDetect.h"
#include "axisbd/core/BoardSelection.h"
#include "axisbd/core/CncBd.h"
#include "axisbd/core/EmbeddedManBd.h"
#include "axisbd/core/LatchedPoint.h"
#include "services/AxisBoard.h"

namespace {

class AxisBoardService final : public AxisBoard {
public:
    // The leading :: selects the free function; without it the method would call itself without
    // end.
    void detectAxisBoard() override { ::detectAxisBoard(); }
    bool isBoardPresent() override { return gAxisBd->isBoardPresent(); }
    bool isBoardSelected() override { return isAxisBoardSelected(); }
    bool createEmulatedBoard(int32_t type) override { return gAxisBd->createEmulatedBoard(type); }
    bool useFallbackBoard(bool gauge) override { return ::useFallbackBoard(gauge); }
    bool initializeBoard(bool encoderSetupMode) override { return gAxisBd->initializeBoard(encoderSetupMode); }
    void resetCounters() override { gAxisBd->resetCounters(); }
    void startReferenceMarkSearch(const bool search[4], const bool distanceCoded[4], const bool reverse[4], bool first,
                                  bool second) override
    {
        gAxisBd->startReferenceMarkSearch(search, distanceCoded, reverse, first, second);
    }
    void setProbeSource(int32_t source) override { gAxisBd->setProbeSource(source); }
    void enableProbeInput(bool on) override { gAxisBd->enableProbeInput(on); }
    int32_t getBoardType() override { return gAxisBd->getBoardType(); }
    bool isCncBoard() override { return gAxisBd->isCncBoard(); }
    bool isPciBoard() override { return gAxisBd->isPciBoard(); }
    bool getCounts(int32_t counts[4], int32_t second[4], bool errors[4]) override
    {
        return gAxisBd->getCounts(counts, second, errors);
    }
    // Uses gCncBd without asking, so callers test isCncBoard() first, as serviceBoard() does.
    void serviceCncBoard() override { gCncBd->service(); }
    void pollEmbeddedBoard() override
    {
        // The cast gives null for another kind of board and also when gAxisBd is null; the call
        // then does nothing.
        if (auto* embedded = dynamic_cast<EmbeddedManBd*>(gAxisBd))
            embedded->poll();
    }
    void stopBoardThreads() override { ::stopBoardThreads(); }

    // The flag is turned round here: true selects type 0 and false type 1.
    void setEncoderType(uint16_t axis, bool typeZero) override { gAxisBd->setEncoderType(axis, typeZero ? 0 : 1); }
    void setImpedance(uint16_t axis, uint16_t value) override { gAxisBd->setImpedance(axis, value); }
    void setEncoderGain(uint16_t axis, uint16_t channel, uint16_t value) override
    {
        gAxisBd->setEncoderGain(axis, channel, value);
    }
    void setEncoderOffset(uint16_t axis, uint16_t channel, uint16_t value) override
    {
        gAxisBd->setEncoderOffset(axis, channel, value);
    }
    // Lets a caller ask beforehand, since setSlewLimit() silently ignores a board that is not
    // embedded.
    bool supportsSlewLimit() override { return gAxisBd->isEmbeddedBoard(); }
    void setSlewLimit(int32_t axis, int32_t value) override
    {
        if (auto* embedded = dynamic_cast<EmbeddedManBd*>(gAxisBd))
            embedded->setSlewLimit(axis, value);
    }
    // The distance needs a CNC board, whose edge object takes it; the debounce time below goes to
    // gAxisBd instead.
    void setOpticalEdgeDebounceDistance(int32_t counts) override
    {
        gCncBd->edge().setOpticalEdgeDebounceDistance(counts);
    }
    void setOpticalEdgeDebounceTime(double seconds) override { gAxisBd->setDebounceTime(seconds); }

    bool getOpticalEdgeHold(int32_t counts[4], int32_t status[4]) override
    {
        // Until a point has been latched, the caller's arrays stay untouched. Reading does not
        // clear the flag, so a further call answers true again with the values latched by then.
        if (!gLatchedPointSeen)
            return false;
        for (int32_t axis = 0; axis < 4; ++axis) {
            counts[axis] = gLatchedCounts[axis];
            status[axis] = gLatchedDirection[axis];
        }
        return true;
    }

    // Without a CNC board the motion calls do nothing.
    void stopCnc() override
    {
        if (gCncBd != nullptr)
            gCncBd->motion().stopCnc();
    }
    void setCncVelocity(int32_t axis, float countsPerSecond) override
    {
        if (gCncBd != nullptr)
            gCncBd->motion().setVelocity(axis, countsPerSecond);
    }
    void absoluteGoto(double x, double y, double z, double q) override
    {
        if (gCncBd != nullptr)
            gCncBd->motion().absoluteGoto(x, y, z, q);
    }
    // The null test comes first, so this can be asked before a board exists.
    bool isEmulatedBoard() override { return gAxisBd != nullptr && gAxisBd->isEmulatedBoard(); }
};

}  // namespace

AxisBoard& axisBoardService()
{
    // Built at the first call, once even when two threads arrive together, and the same object
    // from then on.
    static AxisBoardService service;
    return service;
}
