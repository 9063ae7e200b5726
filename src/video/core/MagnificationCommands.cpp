/*
 * Puts the magnification list behind command-bus handlers that take their arguments from one
 * parameter list and answer through another. The pixel and Halvane setters fetch the current
 * record, check the arguments, alter the record and hand it to saveMag; bad arguments or no
 * current record leave it as it was. Creating and deleting a magnification is enclosed by a store
 * and a reload of the setup page. The step-choice handler writes to a program step instead of the
 * list.
 */
#include "video/core/MagnificationCommands.h"
#include "video/core/BusNames.h"

#include "devices/Sound.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "module/ParamList.h"
#include "programs/core/ProgramCursor.h"
#include "ui/DesktopWindow.h"
#include "video/core/ImageController.h"
#include "video/core/LightController.h"
#include "video/core/Magnification.h"
#include "video/core/ProgramMagnificationControl.h"
#include "video/core/SetupMagValues.h"

#include <cmath>

namespace {

// The open page is stored before the list changes, so that values typed but not yet saved are not
// lost; the reload then shows what applies afterwards.
int32_t newMag(ParamList&, ParamList&, ParamList&)
{
    playSound(1);
    saveSetupPage(false);
    gMagnificationList.addMag();
    loadSetupPage();
    return 1;
}

// The page is stored while the record it shows still exists; stored after the deletion, its values
// could land in another record.
int32_t deleteMag(ParamList&, ParamList&, ParamList&)
{
    playSound(1);
    saveSetupPage(false);
    gMagnificationList.deleteCurrentMag();
    loadSetupPage();
    return 1;
}

// An uncalibrated size reads as 1, so a caller cannot tell that case from a real size of 1.
int32_t getPixelRes(ParamList&, ParamList& output, ParamList&)
{
    double x = 1.0;
    double y = 1.0;
    getCurMagPixelSize(x, y);
    output.setDouble(0, x);
    output.setDouble(1, y);
    return 1;
}

// Input 0 is the axis, 0 for X and 1 for Y, and input 1 the size. One call sets one axis, while
// the magnification counts as calibrated only with both. The return is 1 even when nothing is
// stored.
int32_t setPixelRes(ParamList& input, ParamList&, ParamList&)
{
    int16_t axis = -1;
    double size = 0.0;
    CountPtr<Magnification> mag;
    if (!input.getShort(0, axis) || !input.getDouble(1, size) || axis < 0 || axis > 1 ||
        !gMagnificationList.getCurrentMag(mag))
        return 1;
    if (!std::isfinite(size)) {
        logLine("Set Pixel Res: the size is not a number");
        return 1;
    }
    (axis == 0 ? mag->mPixelSizeX : mag->mPixelSizeY) = size;
    gMagnificationList.saveMag(mag);
    return 1;
}

// Input 0 equal to 1 picks the circle pair; every other number picks the square pair.
int32_t setHalvaneRes(ParamList& input, ParamList&, ParamList&)
{
    int32_t kind = 0;
    double x = 0.0;
    double y = 0.0;
    CountPtr<Magnification> mag;
    if (!input.getLong(0, kind) || !input.getDouble(1, x) || !input.getDouble(2, y) ||
        !gMagnificationList.getCurrentMag(mag))
        return 1;
    if (!std::isfinite(x) || !std::isfinite(y)) {
        logLine("Set Halvane Res: a value is not a number");
        return 1;
    }
    // The magnification setup page's working copy takes the values too, so its save keeps them.
    if (kind == 1) {
        mag->mHalvaneCircleX = gSetupMagHalvaneValues[0] = x;
        mag->mHalvaneCircleY = gSetupMagHalvaneValues[1] = y;
    } else {
        mag->mHalvaneSquareX = gSetupMagHalvaneValues[2] = x;
        mag->mHalvaneSquareY = gSetupMagHalvaneValues[3] = y;
    }
    gMagnificationList.saveMag(mag);
    return 1;
}

int32_t getArtifactDiameter(ParamList&, ParamList& output, ParamList&)
{
    CountPtr<Magnification> mag;
    output.setDouble(0, gMagnificationList.getCurrentMag(mag) ? mag->mArtifactDiameter : 1.0);
    return 1;
}

// The index is set only in a step of the magnification type; that name check is what makes the
// static_cast valid. The top window closes in either case.
int32_t changeMagButton(ParamList& input, ParamList&, ParamList&)
{
    playSound(1);
    int16_t index = 0;
    CountPtr<ProgramStep> step;
    if (input.getShort(0, index) && gProgramCursor.getCurrentStep(step) && step.isValid() &&
        step->getTypeName() == String(ProgramMagnificationControl::kTypeName))
        static_cast<ProgramMagnificationControl&>(*step).setIndex(index);
    if (gDesktop.isValid())
        gDesktop->removeTopChild();
    return 0;
}

int32_t setCurMagOeDataCommand(ParamList& input, ParamList&, ParamList&)
{
    MagOeData* data = nullptr;
    if (input.getPointer(0, data) && data != nullptr)
        setCurMagOeData(*data);
    return 1;
}

// The answer goes into the caller's record that input 0 points to, not into the output list; on
// failure that record is untouched and the return is 0.
int32_t getCurMagOeDataCommand(ParamList& input, ParamList&, ParamList&)
{
    MagOeData* data = nullptr;
    CountPtr<Magnification> mag;
    if (!input.getPointer(0, data) || data == nullptr || !gMagnificationList.getCurrentMag(mag)) {
        logLine("cmdGetCurMagOeData error");
        return 0;
    }
    *data = mag->mOeData;
    return 1;
}

}  // namespace

void registerMagnificationLibrary()
{
    CMD_Register(cmd::kNewMag, newMag);
    CMD_Register(cmd::kDeleteMag, deleteMag);
    CMD_Register(cmd::kGetPixelRes, getPixelRes);
    CMD_Register(cmd::kSetPixelRes, setPixelRes);
    CMD_Register(cmd::kSetHalvaneRes, setHalvaneRes);
    CMD_Register(cmd::kGetArtifactDiameter, getArtifactDiameter);
    CMD_Register(cmd::kChangeMagButton, changeMagButton);
    CMD_Register(cmd::kSetCurMagOeData, setCurMagOeDataCommand);
    CMD_Register(cmd::kGetCurMagOeData, getCurMagOeDataCommand);
    registerMagnificationStep();
    // The image and light steps are the video module's other state steps.
    registerImageControlStep();
    registerLightControlStep();
}
