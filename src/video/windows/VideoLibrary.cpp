#include "video/windows/VideoLibrary.h"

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
    const char* name;
    CommandHandler handler;
};

// In registration order.
constexpr VideoCommand kCommands[] = {
    {"VedIsMeasuring", vedIsMeasuringCommand},
    {"Video Config Button", videoConfigButtonCommand},
    {"VedOptionsButton", vedOptionsButtonCommand},
    {"VedHalvaneCalButton", vedHalvaneCalButtonCommand},
    {"Ved Pixel Cal", vedPixelCalCommand},
    {"HalvaneCal", halvaneCalCommand},
    {"Ved Pixel Cal X", vedPixelCalXCommand},
    {"Ved Pixel Cal Y", vedPixelCalYCommand},
    {"VedSetupData", vedSetupDataCommand},
    {"VedCalibrateCameraSkew", vedCalibrateCameraSkewCommand},
    {"VedTeachEnable", vedTeachEnableCommand},
    {"VedSetupNumPoints", vedSetupNumPointsCommand},
    {"VedCanChangeThreshold", vedCanChangeThresholdCommand},
    {"VedXhairCal", vedXhairCalCommand},
    {"VedXhairCalMove", vedXhairCalMove},
    {"VA Draw Attribute", nullptr},
    {"VA Draw Tab Button", nullptr},
    {"VA Check Item", nullptr},
    {"VA Handle Folder Press", nullptr},
    {"Get VA Folder View Bitmap", nullptr},
    {"VA Get Column Name", nullptr},
    {"VA Get File Name", nullptr},
    {"VA Get Current File Name", nullptr},
    {"VA Handle Text Edit Press", nullptr},
    {"Get VA Text Edit Bitmap", nullptr},
    {"VA Metadata Change", nullptr},
    {"VA Set Image Number", nullptr},
};
constexpr std::size_t kCommandCount = sizeof kCommands / sizeof kCommands[0];

template <std::size_t I>
int32_t commandNotBuilt(ParamList&, ParamList&, ParamList&)
{
    gOtLog << "Not built yet: " << kCommands[I].name << '\n';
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
