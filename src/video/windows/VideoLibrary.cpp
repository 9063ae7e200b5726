#include "video/windows/VideoLibrary.h"
#include "module/BusNames.h"
#include "video/core/BusNames.h"
#include "video/windows/BusNames.h"

#include "module/CommandBus.h"
#include "module/OtLog.h"
#include "module/ParamList.h"
#include "video/core/VideoSettings.h"
#include "video/windows/CrosshairCalibration.h"
#include "video/windows/VideoWindows.h"

#include <array>
#include <cstddef>
#include <utility>

namespace {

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
    {cmd::kVaDrawAttribute, nullptr},
    {cmd::kVaDrawTabButton, nullptr},
    {cmd::kVaCheckItem, nullptr},
    {cmd::kVaHandleFolderPress, nullptr},
    {cmd::kGetVaFolderViewBitmap, nullptr},
    {cmd::kVaGetColumnName, nullptr},
    {cmd::kVaGetFileName, nullptr},
    {cmd::kVaGetCurrentFileName, nullptr},
    {cmd::kVaHandleTextEditPress, nullptr},
    {cmd::kGetVaTextEditBitmap, nullptr},
    {cmd::kVaMetadataChange, nullptr},
    {cmd::kVaSetImageNumber, nullptr},
};
constexpr std::size_t kCommandCount = sizeof kCommands / sizeof kCommands[0];

template <std::size_t I>
int32_t commandNotBuilt(ParamList&, ParamList&, ParamList&)
{
    gOtLog << "Not built yet: " << kCommands[I].name.text << '\n';
    return 0;
}

template <std::size_t... I>
constexpr auto commandPlaceholders(std::index_sequence<I...>)
{
    return std::array<CommandHandler, sizeof...(I)>{commandNotBuilt<I>...};
}

constexpr auto kPlaceholders = commandPlaceholders(std::make_index_sequence<kCommandCount>());

}  // namespace

void registerVideoLibrary()
{
    for (std::size_t i = 0; i < kCommandCount; ++i)
        CMD_Register(kCommands[i].name, kCommands[i].handler != nullptr ? kCommands[i].handler : kPlaceholders[i]);
}
