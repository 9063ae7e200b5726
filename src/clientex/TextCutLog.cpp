#include "clientex/TextCutLog.h"

#include "graphicsapi/core/TextPlaces.h"
#include "module/OtLog.h"
#include "string/String.h"

#include <cstdint>
#include <cstdlib>

namespace {

// The texts told already, by a hash of their characters; past the bound nothing more is told, so
// a screen that cuts a changing value cannot fill the log.
constexpr int32_t kMaxTold = 256;
uint64_t gTold[kMaxTold];
int32_t gToldCount = 0;
bool gCutLogOn = false;

uint64_t textHash(const String& text)
{
    uint64_t h = 1469598103934665603ULL;
    for (uint32_t i = 0; i < text.length(); ++i)
        h = (h ^ static_cast<uint64_t>(text[i])) * 1099511628211ULL;
    return h;
}

void logCut(const TextPlace& place)
{
    if (place.text == nullptr || place.kind == TextPlace::kPen)
        return;
    const String& text = *place.text;
    // A value wider than its field, whose left-out zeros hide nothing, is no cut.
    if (place.drawn < 0 || static_cast<uint32_t>(place.drawn) >= text.length() || hidesNothing(text, place.drawn))
        return;
    const uint64_t h = textHash(text);
    for (int32_t i = 0; i < gToldCount; ++i)
        if (gTold[i] == h)
            return;
    if (gToldCount == kMaxTold)
        return;
    gTold[gToldCount++] = h;
    gOtLog << "Text cut: <<" << text << ">> " << static_cast<int>(place.drawn) << " of "
           << static_cast<unsigned>(text.length()) << " characters in "
           << static_cast<int>(place.right - place.left + 1) << " pixels" << '\n';
}

}  // namespace

void startTextCutLog()
{
    const char* value = std::getenv("TARVO_LOG_TEXT_CUTS");
    if (value == nullptr || value[0] == '\0')
        return;
    gToldCount = 0;
    gCutLogOn = true;
    setTextPlaceWatch(logCut);
}

void stopTextCutLog()
{
    if (!gCutLogOn)
        return;
    setTextPlaceWatch(nullptr);
    gCutLogOn = false;
}
