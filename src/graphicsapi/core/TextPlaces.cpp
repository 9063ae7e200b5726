/*
 * Passes drawn texts to a registered callback, together with state that scoped objects leave in
 * the file-level variables. Key and shrink scopes save the outer value and restore it on
 * destruction, so they nest and must end in reverse order. Holds are counted instead, and a single
 * one silences reporting.
 */
#include "graphicsapi/core/TextPlaces.h"

#include "graphicsapi/core/DeviceContext.h"
#include "string/String.h"

namespace {

TextPlaceWatch gWatch = nullptr;
int32_t gHolds = 0;
const char* gKey = nullptr;
int32_t gAskedSize = 0;
int32_t gSmallest = 0;

}  // namespace

void setTextPlaceWatch(TextPlaceWatch watch) { gWatch = watch; }

bool textPlacesWatched() { return gWatch != nullptr && gHolds == 0; }

void reportTextPlace(DeviceContext& context, const String& text, TextPlace::Kind kind, int32_t left, int32_t right,
                     int32_t top, int32_t bottom, int32_t baseline, bool centreVertically, int32_t drawn,
                     const char* key)
{
    if (!textPlacesWatched())
        return;
    TextPlace place;
    place.text = &text;
    place.kind = kind;
    place.centreVertically = centreVertically;
    place.font = context.getFont();
    // A smallest size above 0 marks a shrink scope: the asked size is then reported in place of
    // the context's current one.
    place.size = gSmallest > 0 ? gAskedSize : context.getFontSize();
    place.smallest = gSmallest;
    place.margin = context.getMargin();
    place.justification = context.getJustification();
    place.left = left;
    place.right = right;
    place.top = top;
    place.bottom = bottom;
    place.baseline = baseline;
    place.drawn = drawn;
    place.key = key != nullptr ? key : gKey;
    gWatch(place);
}

TextPlaceHold::TextPlaceHold() { ++gHolds; }

TextPlaceHold::~TextPlaceHold() { release(); }

void TextPlaceHold::release()
{
    // The destructor calls this again after an explicit release; without the flag the count would
    // drop twice and fall below 0.
    if (mHeld)
        --gHolds;
    mHeld = false;
}

TextPlaceKey::TextPlaceKey(const char* key) : mOuter(gKey) { gKey = key; }

TextPlaceKey::~TextPlaceKey() { gKey = mOuter; }

TextPlaceShrink::TextPlaceShrink(int32_t askedSize, int32_t smallest)
    : mOuterSize(gAskedSize), mOuterSmallest(gSmallest)
{
    gAskedSize = askedSize;
    gSmallest = smallest;
}

TextPlaceShrink::~TextPlaceShrink()
{
    gAskedSize = mOuterSize;
    gSmallest = mOuterSmallest;
}

bool hidesNothing(const String& text, int32_t drawn)
{
    if (drawn < 0)
        return false;
    const uint32_t from = static_cast<uint32_t>(drawn);
    bool separator = false;
    for (uint32_t i = 0; i < from && i < text.length(); ++i)
        separator = separator || text[i] == '.' || text[i] == ',';
    // "0.50" with 3 drawn leaves a "0" behind a separator and passes; "100" with 1 drawn leaves
    // "00" without one and fails.
    for (uint32_t i = from; i < text.length(); ++i)
        if (text[i] != ' ' && !(separator && text[i] == '0'))
            return false;
    return true;
}
