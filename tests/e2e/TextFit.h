#pragma once
// The check that every text of every language the unit offers fits where its English text is
// drawn. While recording, every text the font layer draws is kept with its place (font, size,
// box, baseline) and the scene it belongs to (one step of a road). The check then looks up, for
// each place whose text is the English text of a key, that key's text in each language and lays
// it out in the same place with the same font: a one-line text must be narrower than its box
// and whole, a text laid over lines must keep its words whole within the box's lines, a text
// drawn at a pen must end on the screen, and no two texts of one scene may cover each other.
// A place whose drawer told its key (TextPlaceKey) is that key's alone; another stands for
// every key whose English text it shows. A place whose text is no key's (a value, a name, a text
// with a number put in) must fit as it was drawn, and is a neighbour of the others. Texts that cover each other in English as well are not told: the walk cannot see
// what a window's panel erases of the screen beneath it.

#include "containers/CountPtr.h"
#include "graphicsapi/core/TextPlaces.h"
#include "text/TextList.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace textFit {

struct Place {
    std::u16string text;
    TextPlace::Kind kind = TextPlace::kLine;
    bool centreVertically = false;
    int32_t font = 0, size = 0, margin = 0, justification = 0;
    int32_t left = 0, right = 0, top = 0, bottom = 0, baseline = 0;
    int32_t smallest = 0;  // a line that shrinks to fit: its smallest size
    int32_t scene = 0;
    std::string key;  // where the drawer told it: the place's only key

    auto slot() const { return std::tuple(kind, font, size, left, right, top, bottom, baseline); }
};

// Starts keeping the places drawn (forgetting earlier ones); the next scene starts with each
// call of nextScene.
void startRecording();
void nextScene();
void stopRecording();
const std::vector<Place>& recordedPlaces();

struct Language {
    std::string code;  // "en", "de", ...
    CountPtr<TextList> texts;
};

// The languages the Languages page offers, each table built as the start-up builds it.
std::vector<Language> offeredLanguages();

struct Failure {
    std::string language;
    std::string what;  // the key or keys and the reason
};

// Needs the font manager. Every failure once, with its language; the keys whose places were
// checked go to keys when given.
std::vector<Failure> check(const std::vector<Place>& places, const std::vector<Language>& languages,
                           std::set<std::string>* keys = nullptr);

// The text as UTF-8, as a failure names it.
std::string narrowed(const std::u16string& text);

// The keys whose English text is a sentence (ends in ".", "?" or "!"): the messages of boxes.
std::vector<std::string> sentenceKeys();

// The places of the keys' English texts laid in the place of a box's text, each a scene of its
// own; only those where the English text fits, as a translation must fit where its English does.
std::vector<Place> placesInBox(const Place& box, const std::vector<std::string>& keys);

}  // namespace textFit
