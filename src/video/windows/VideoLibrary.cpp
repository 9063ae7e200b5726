/*
 * Ties the video command names to the functions that carry them out. A constant table holds the
 * pairs, and a single pass over it hands them to the command bus, so a new command is one more row
 * here plus its handler.
 */
#include "video/windows/VideoLibrary.h"
#include "video/core/BusNames.h"
#include "video/windows/BusNames.h"

#include "module/CommandBus.h"
#include "video/core/VideoSettings.h"
#include "video/windows/CrosshairCalibration.h"
#include "video/windows/VideoWindows.h"

namespace {

// One row: the bus name and the function behind it. The handlers come from several video headers,
// the table from this file alone.
struct VideoCommand {
    CommandName name;
    CommandHandler handler;
};

// In registration order.
constexpr VideoCommand kCommands[] = {
    {cmd::kVedIsMeasuring, vedIsMeasuringCommand},
    {cmd::kVideoConfigButton, videoConfigButtonCommand},
    {cmd::kVedOptionsButton, vedOptionsButtonCommand},
    {cmd::kVedHalvaneCalButton, vedHalvaneCalButtonCommand},
    {cmd::kVedPixelCal, vedPixelCalCommand},
    {cmd::kHalvaneCal, halvaneCalCommand},
    {cmd::kVedPixelCalX, vedPixelCalXCommand},
    {cmd::kVedPixelCalY, vedPixelCalYCommand},
    {cmd::kVedSetupData, vedSetupDataCommand},
    {cmd::kVedCalibrateCameraSkew, vedCalibrateCameraSkewCommand},
    {cmd::kVedTeachEnable, vedTeachEnableCommand},
    {cmd::kVedSetupNumPoints, vedSetupNumPointsCommand},
    {cmd::kVedCanChangeThreshold, vedCanChangeThresholdCommand},
    {cmd::kVedXhairCal, vedXhairCalCommand},
    {cmd::kVedXhairCalMove, vedXhairCalMove},
};

}  // namespace

void registerVideoLibrary()
{
    // The table's order is the order of registration.
    for (const VideoCommand& command : kCommands)
        CMD_Register(command.name, command.handler);
}
