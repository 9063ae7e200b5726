#pragma once
// Where texts are drawn, for the check that every language's text fits the place its English
// text takes: while a watch is set, each text the font layer draws is reported with the font,
// size, margin and justification it was drawn in, its box and where its ink began. A text laid
// over several lines is reported once, as a whole; a text shrunk to fit its box is not reported.
// Without a watch nothing is done.

#include <cstdint>

class DeviceContext;
class String;

struct TextPlace {
    enum Kind : uint8_t { kLine, kLines, kPen };

    const String* text = nullptr;
    Kind kind = kLine;
    bool centreVertically = false;
    int32_t font = 0;
    int32_t size = 0;
    int32_t margin = 0;
    int32_t justification = 0;
    // The box (inclusive); a text drawn at a pen has none: left is its pen, right -1.
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
    int32_t baseline = 0;  // of the first line
    int32_t drawn = 0;     // characters placed
    // A line that shrinks to fit (drawShrinkingText): the smallest size it may take, else 0.
    int32_t smallest = 0;
    // The text key, where the drawer knows it: a text whose English several keys share is then
    // checked as that key's alone.
    const char* key = nullptr;
};

using TextPlaceWatch = void (*)(const TextPlace& place);

void setTextPlaceWatch(TextPlaceWatch watch);

// Reports to the watch, if any, unless a caller that reports the text as a whole is drawing:
// the text drawn in the context's font, size, margin and justification.
void reportTextPlace(DeviceContext& context, const String& text, TextPlace::Kind kind, int32_t left, int32_t right,
                     int32_t top, int32_t bottom, int32_t baseline, bool centreVertically, int32_t drawn,
                     const char* key = nullptr);

// While one lives, the texts drawn are not reported one by one (its owner reports the whole).
class TextPlaceHold {
public:
    TextPlaceHold();
    ~TextPlaceHold();
    TextPlaceHold(const TextPlaceHold&) = delete;
    TextPlaceHold& operator=(const TextPlaceHold&) = delete;

    // Ends the hold before the owner goes, so that the owner's own report is made.
    void release();

private:
    bool mHeld = true;
};

// While one lives, the texts drawn are reported as the text of its key (a control that looks its
// label up by key says so around its drawing).
class TextPlaceKey {
public:
    explicit TextPlaceKey(const char* key);
    ~TextPlaceKey();
    TextPlaceKey(const TextPlaceKey&) = delete;
    TextPlaceKey& operator=(const TextPlaceKey&) = delete;

private:
    const char* mOuter;
};

// While one lives, the line drawn is reported at the size asked for, with the smallest it may
// shrink to (a shrunk text drawn whole fits its place).
class TextPlaceShrink {
public:
    TextPlaceShrink(int32_t askedSize, int32_t smallest);
    ~TextPlaceShrink();
    TextPlaceShrink(const TextPlaceShrink&) = delete;
    TextPlaceShrink& operator=(const TextPlaceShrink&) = delete;

private:
    int32_t mOuterSize;
    int32_t mOuterSmallest;
};

// True when what a line leaves out from `drawn` on hides nothing: blanks, and zeros behind a
// decimal separator among the characters drawn (a value printed wider than its field shows).
bool hidesNothing(const String& text, int32_t drawn);

// True while a watch is set and no hold is on: what a caller checks before filling a place.
bool textPlacesWatched();
