/*
 * Records the texts the font layer draws, then lays each one out again in its place with every
 * given language and reports those that do not fit or newly cover a neighbour. The font layer
 * hands each drawn text to a watch callback, which appends it to a file-wide list under the
 * current scene number, so one recording runs at a time. The check finds the keys behind each
 * recorded text, takes the translations from the language tables and measures them with the same
 * font manager that drew them. English has to come first among the languages, since its layouts
 * are the measure for shifted neighbours and for covers that were there already.
 */
#include "TextFit.h"

#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/FontManager.h"
#include "graphicsapi/core/FrameBuffer.h"
#include "graphicsapi/core/ScrContext.h"
#include "graphicsapi/core/TextLayout.h"
#include "string/String.h"
#include "text/EnglishText.h"
#include "text/LanguageTables.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <tuple>

namespace textFit {
namespace {

// Kept in drawing order, so scene numbers never fall along the list; the loops that stop at the
// first place of another scene rely on this.
std::vector<Place> gPlaces;
int32_t gScene = 0;

std::u16string wide(const String& text) { return std::u16string(text.data(), text.data() + text.length()); }

String toString(const std::u16string& text)
{
    String out;
    for (char16_t c : text)
        out += static_cast<String::Char>(c);
    return out;
}

// Codes 10 and 11 come out as a bar, which keeps a failure's message on one line.
std::string narrow(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text) {
        if (c < 0x80) {
            out += c == 10 || c == 11 ? '|' : static_cast<char>(c);
        } else if (c < 0x800) {
            // Shifts bind tighter than the bitwise or: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 |
            // 0x29 = 0xA9.
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

void keep(const TextPlace& p)
{
    if (p.text == nullptr || p.text->length() == 0)
        return;
    Place place;
    // The characters are copied, so the place does not depend on the drawer's string after the
    // call.
    place.text = wide(*p.text);
    place.kind = p.kind;
    place.centreVertically = p.centreVertically;
    place.font = p.font;
    place.size = p.size;
    place.margin = p.margin;
    place.justification = p.justification;
    place.left = p.left;
    place.right = p.right;
    place.top = p.top;
    place.bottom = p.bottom;
    place.baseline = p.baseline;
    place.smallest = p.smallest;
    place.scene = gScene;
    if (p.key != nullptr)
        place.key = p.key;
    // A place drawn again in its scene (a repaint) is kept once.
    for (auto it = gPlaces.rbegin(); it != gPlaces.rend() && it->scene == gScene; ++it)
        if (it->slot() == place.slot() && it->text == place.text)
            return;
    // The slot leaves out the text, so two different texts drawn in the same box both stay; of a
    // repaint the first entry stays, with the key it was given.
    gPlaces.push_back(place);
}

bool isBreak(char16_t c) { return c == 10 || c == 11; }

// The reason counts only while fits is false: a one-line text that loses nothing but blanks or
// zeros fits and still has it filled in.
struct Layout {
    bool fits = true;
    std::string why;
    int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;  // the ink, exclusive ends
};

// Rounds towards minus infinity where plain division rounds towards zero: -3 by 2 gives -2, not
// -1. Centred texts that start left of zero thus round the same way as the others.
int32_t floorDiv(int32_t a, int32_t b)
{
    int32_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

ScrContext contextOf(const Place& p)
{
    ScrContext context;
    context.setFont(p.font);
    context.setFontSize(p.size);
    context.setMargin(p.margin);
    context.setJustification(p.justification);
    return context;
}

std::string px(int32_t need, int32_t have) { return std::to_string(need) + " px in " + std::to_string(have) + " px"; }

Layout layOutAtSize(const Place& p, const std::u16string& text);

// Lays the text out as the font layer would in the place: a line that shrinks to fit at the
// largest size down to its smallest where it fits.
Layout layOut(const Place& p, const std::u16string& text)
{
    Layout out = layOutAtSize(p, text);
    // Only a place with a smallest size gets further tries: size 12 with smallest 10 is tried at
    // 12, 11 and 10. A failed try never replaces the first layout, so when no size fits the reason
    // tells the width at the size drawn.
    for (Place smaller = p; !out.fits && smaller.smallest > 0 && smaller.size > smaller.smallest;) {
        --smaller.size;
        Layout at = layOutAtSize(smaller, text);
        if (at.fits || smaller.size == smaller.smallest)
            out = at.fits ? at : out;
        if (at.fits)
            break;
    }
    return out;
}

// Handles three kinds of place: lines wrapped in a box, a text at a pen with no box, and otherwise
// one line in a box. The ink box is filled in whether or not the text fits, as the cover test
// needs it in both cases.
Layout layOutAtSize(const Place& p, const std::u16string& text)
{
    ScrContext context = contextOf(p);
    Layout out;
    const String s = toString(text);
    const TextExtent extent = gFontManager->measureText(context, s);
    if (p.kind == TextPlace::kLines) {
        // At least 1, as the room is divided by it.
        const int32_t spacing = std::max(1, gFontManager->getFontMetrics(context).lineSpacing);
        const int32_t margin = p.margin;
        const int32_t room = (p.bottom - p.top) - 2 * margin;
        // A box of 60 px with margin 5 leaves 50 px, which at a spacing of 16 is 3 lines. A box
        // lower than its margins sets in effect no limit on the lines.
        const int32_t maxLines = room < 0 ? 1 << 20 : room / spacing;
        // Each line as drawMultilineText lays it: its box is the place less the margins, and the
        // line's own drawing takes the margin off again. The last character may reach into the
        // margins, so a line fits when its ink stays inside the place.
        const int32_t lineLeft = p.left + margin, lineRight = p.right - margin;
        const int32_t available = p.right - p.left + 1;
        String rest(s);
        int32_t lines = 0;
        // Each pass takes one line off the front of the rest, with k as its count of characters; a
        // count of zero or less ends the loop, which would otherwise never finish.
        while (rest.length() > 0) {
            const int32_t k = gFontManager->drawBoundedText(context, rest, p.left + margin, p.right - margin, p.top,
                                                            p.bottom, true, false, true, false, 0);
            if (k <= 0)
                break;
            ++lines;
            std::u16string line(rest.data(), rest.data() + k);
            // Past the end of the text a blank stands in, so the last line never counts as a
            // broken word. Next to a CJK character a line may break without one.
            const char16_t next = static_cast<uint32_t>(k) < rest.length() ? rest[static_cast<uint32_t>(k)] : u' ';
            const bool brokeWord =
                line.back() != u' ' && !isBreak(line.back()) && next != u' ' && !(isCjk(line.back()) || isCjk(next));
            // The line's width as drawn: with its trailing space, which the justification counts.
            std::u16string ink = line;
            // The bare line, without trailing blanks, decides whether the text fits, so a blank
            // that hangs over the edge is no failure.
            while (!line.empty() && (line.back() == u' ' || isBreak(line.back())))
                line.pop_back();
            while (!ink.empty() && isBreak(ink.back()))
                ink.pop_back();
            const int32_t drawnWidth = gFontManager->measureText(context, toString(ink)).width;
            const int32_t width = gFontManager->measureText(context, toString(line)).width;
            // With left 10 and margin 4 the line's box starts at 14 and its text at 18. When
            // centred, the two margins cancel out.
            int32_t x = lineLeft + margin;
            if (p.justification == DeviceContext::kRight)
                x = lineRight - drawnWidth - margin;
            else if (p.justification == DeviceContext::kCentre)
                x = floorDiv(lineLeft + lineRight - drawnWidth, 2);
            // The right edge belongs to the place while x + width is an exclusive end, hence the 1
            // added here and in the available width.
            const bool inside = x >= p.left && x + width <= p.right + 1;
            // The first bad line gives the reason; the loop goes on so that the count of lines is
            // complete.
            if (out.fits && (brokeWord || !inside)) {
                out.fits = false;
                out.why = "line \"" + narrow(line) + "\" " + px(width, available);
            }
            rest.strDelete(0, static_cast<uint32_t>(k));
        }
        if (out.fits && lines > maxLines) {
            out.fits = false;
            out.why = std::to_string(lines) + " lines in room for " + std::to_string(maxLines);
        }
        // The ink is taken as the full width between the margins, whatever the lines measure. Its
        // height stops at the lines there is room for, so a text with too many lines is not also
        // told as covering what lies below its box.
        out.x0 = p.left + margin;
        out.x1 = p.right - margin;
        out.y0 = p.top + margin;
        out.y1 = p.top + margin + std::min(lines, maxLines) * spacing;
        return out;
    }
    const int32_t ascent = extent.ascent;
    const int32_t descent = extent.descent;
    out.y0 = p.baseline - ascent;
    out.y1 = p.baseline + descent;
    // A pen has no right edge of its own, so only the screen limits it; an end equal to the screen
    // width still fits, being exclusive.
    if (p.kind == TextPlace::kPen) {
        out.x0 = p.left;
        out.x1 = p.left + extent.width;
        if (out.x1 > kScreenWidth) {
            out.fits = false;
            out.why = "runs off the screen: " + px(extent.width, kScreenWidth - p.left);
        }
        return out;
    }
    const int32_t available = p.right - p.left - 2 * p.margin;
    int32_t width = extent.width;
    // A break fails a one-line place even when the width would do.
    if (std::any_of(text.begin(), text.end(), isBreak)) {
        out.fits = false;
        out.why = "a line break in a one-line place";
    } else if (width >= available) {
        // Left-out blanks or zeros behind a value's separator hide nothing.
        const int32_t shown =
            gFontManager->drawBoundedText(context, s, p.left, p.right, p.top, p.bottom, p.centreVertically, true);
        out.fits = hidesNothing(s, shown);
        out.why = px(width, available);
        // An overfull text counts as filling its box and no more, so the cover test does not see
        // it reach beyond.
        width = available;
    }
    // With left 10, right 110, margin 4 and width 41, the text starts at 65 when right-justified,
    // at 39 when centred and at 14 otherwise.
    switch (p.justification) {
    case DeviceContext::kRight:
        out.x0 = p.right - width - p.margin;
        break;
    case DeviceContext::kCentre:
        out.x0 = floorDiv(p.left + p.right - width, 2);
        break;
    default:
        out.x0 = p.left + p.margin;
        break;
    }
    out.x1 = out.x0 + width;
    return out;
}

// Ends are exclusive, so boxes that only touch, such as 0 to 10 and 10 to 20, do not cover each
// other. The last two tests rule out empty ink, which would otherwise count when it lies inside
// another box.
bool covers(const Layout& a, const Layout& b)
{
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1 && a.x0 < a.x1 && b.x0 < b.x1;
}

// English stays first, because the check compares the later languages with its layouts.
const char* const kOffered[] = {"en", "de", "fr", "it", "cs", "es", "zh-hans", "zh-hant", "ja", "ru"};

// The load function takes no argument and fills the table its holder points to at that moment, so
// a caller chooses the target by changing the holder first.
struct Loader {
    CountPtr<TextList>* holder;
    void (*load)();
};

Loader loaderOf(const std::string& code)
{
    if (code == "de")
        return {&gGermanText, loadGermanText};
    if (code == "fr")
        return {&gFrenchText, loadFrenchText};
    if (code == "it")
        return {&gItalianText, loadItalianText};
    if (code == "cs")
        return {&gCzechText, loadCzechText};
    if (code == "es")
        return {&gSpanishText, loadSpanishText};
    if (code == "zh-hans")
        return {&gSChineseText, loadSChineseText};
    if (code == "zh-hant")
        return {&gTChineseText, loadTChineseText};
    if (code == "ja")
        return {&gJapaneseText, loadJapaneseText};
    if (code == "ru")
        return {&gRussianText, loadRussianText};
    return {&gEnglishText, loadEnglishText};
}

// The text a place's text follows on its line: drawn before it in its scene at a pen on the same
// baseline, its English ink ending at most a blank's width before the place begins; -1 for none.
int32_t rowPredecessor(const std::vector<Place>& places, const std::vector<std::pair<const Place*, Layout>>& english,
                       size_t i)
{
    // During the English pass the list is still empty, so nothing is shifted there.
    if (english.size() != places.size())
        return -1;
    const Place& p = places[i];
    int32_t best = -1;
    for (size_t j = i; j-- > 0 && places[j].scene == p.scene;) {
        const Place& q = places[j];
        const int32_t end = english[j].second.x1;
        // With a text ending at 80, one that begins at 84 follows it, while one at 95 is 15 px
        // away and stands alone.
        if (q.kind != TextPlace::kPen || q.baseline != p.baseline || end > p.left || p.left - end > 12)
            continue;
        // Of several candidates the one that ends nearest to the place wins.
        if (best < 0 || end > english[static_cast<size_t>(best)].second.x1)
            best = static_cast<int32_t>(j);
    }
    return best;
}

}  // namespace

void startRecording()
{
    gPlaces.clear();
    gScene = 0;
    setTextPlaceWatch(keep);
}

void nextScene() { ++gScene; }

void stopRecording() { setTextPlaceWatch(nullptr); }

// This is the live list, not a copy: the next startRecording empties it, so a caller that needs
// the places longer must copy them.
const std::vector<Place>& recordedPlaces() { return gPlaces; }

std::vector<Language> offeredLanguages()
{
    std::vector<Language> languages;
    for (const char* code : kOffered) {
        Loader loader = loaderOf(code);
        // The English table is used as it stands, so it must be loaded before this call.
        if (std::string(code) == "en") {
            languages.push_back({code, gEnglishText});
            continue;
        }
        // The program's own table is held here while the loader fills a new one through the same
        // global, and goes back afterwards, so the program's texts stay as they were.
        CountPtr<TextList> kept = *loader.holder;
        *loader.holder = new TextList;
        loader.load();
        languages.push_back({code, *loader.holder});
        *loader.holder = kept;
    }
    return languages;
}

std::vector<Failure> check(const std::vector<Place>& places, const std::vector<Language>& languages,
                           std::set<std::string>* keys)
{
    // The keys of each English text.
    std::map<std::u16string, std::vector<std::string>> keysOf;
    std::ifstream keyList(TARVO_TEST_SOURCE_DIR "/assets/text/keys.txt");
    for (std::string line; std::getline(keyList, line);) {
        // The key is what stands before the first tab; a line without one is taken whole.
        const std::string key = line.substr(0, line.find('\t'));
        if (!key.empty())
            keysOf[wide(gEnglishText->getText(key.c_str()))].push_back(key);
    }

    std::vector<Failure> failures;
    // The message carries the font and position but not the scene, so the same fault met in
    // several scenes is told once.
    std::set<std::pair<std::string, std::string>> seen;
    auto fail = [&](const std::string& language, const std::string& what) {
        if (seen.insert({language, what}).second)
            failures.push_back({language, what});
    };
    // The keys of a place: the one its drawer told, else every key whose English text it shows.
    std::map<std::string, std::vector<std::string>> told;
    auto keysFor = [&](const Place& p) -> const std::vector<std::string>* {
        // The returned pointer stays valid while further keys are added, since a std::map does not
        // move its entries.
        if (!p.key.empty())
            return &told.try_emplace(p.key, std::vector<std::string>{p.key}).first->second;
        auto it = keysOf.find(p.text);
        return it == keysOf.end() ? nullptr : &it->second;
    };
    auto name = [&](const Place& p, const std::u16string& text) {
        const std::vector<std::string>* of = keysFor(p);
        std::string keys;
        if (of == nullptr) {
            keys = "(no key)";
        } else {
            for (const std::string& key : *of)
                keys += (keys.empty() ? "" : "/") + key;
        }
        return keys + " \"" + narrow(text) + "\" (font " + std::to_string(p.font) + ", " + std::to_string(p.size) +
               " pt, at " + std::to_string(p.left) + "," + std::to_string(p.top) + ")";
    };
    if (keys != nullptr)
        for (const Place& p : places)
            if (const std::vector<std::string>* of = keysFor(p))
                keys->insert(of->begin(), of->end());
    std::vector<std::pair<const Place*, Layout>> englishLaid;
    for (const Language& language : languages) {
        // Each place's text in this language: that of the first key whose English text it is,
        // each of its keys checked alone.
        std::vector<std::pair<const Place*, Layout>> laid;
        // Both lists gain exactly one entry per place, in the same order, so an index into places
        // also serves for them and for the English layouts.
        std::vector<std::u16string> texts;
        for (size_t i = 0; i < places.size(); ++i) {
            // A text drawn where the one before it on its line ended (a label, then its value)
            // follows that text's end in this language too.
            Place p = places[i];
            if (const int32_t j = rowPredecessor(places, englishLaid, i); j >= 0) {
                // If the label ends at 80 in English and at 95 here, the value moves from 84 to
                // 99. The label's own layout already holds its shift, so shifts add up along a
                // row.
                const int32_t shift =
                    laid[static_cast<size_t>(j)].second.x1 - englishLaid[static_cast<size_t>(j)].second.x1;
                // A boxed text keeps its right edge, so the shift takes away from its room.
                p.left += shift;
                if (p.kind == TextPlace::kPen)
                    p.right = -1;
            }
            const std::vector<std::string>* of = keysFor(p);
            std::vector<std::u16string> own;
            if (of == nullptr || language.code == "en") {
                own.push_back(p.text);
            } else {
                for (const std::string& key : *of)
                    own.push_back(wide(language.texts->getText(key.c_str())));
            }
            // A text that is no key's (a value, a name) is the same in every language: it must fit
            // as drawn, and is a neighbour of the others.
            const bool isKeys = of != nullptr;
            for (size_t k = 0; k < own.size(); ++k) {
                Layout layout = layOut(p, own[k]);
                // A text without a key is told in the English pass alone, not again for each
                // language.
                if (!layout.fits && (isKeys || language.code == "en"))
                    fail(language.code, name(p, own[k]) + ": " + layout.why);
                // Where several keys share the English text, each is tested for fit, but the first
                // one's layout stands for the place among its neighbours.
                if (k == 0) {
                    laid.emplace_back(&places[i], layout);
                    texts.push_back(own[k]);
                }
            }
        }
        // Texts that cover each other in English too are a window over the screen it was opened
        // on (the walk does not see what a window's panel erases): only a cover that the
        // language's longer text makes is told.
        if (language.code == "en") {
            englishLaid = laid;
            continue;
        }
        // Each pair within a scene is compared once. Two texts in the same slot are passed over,
        // as one drawn in the other's place is no cover.
        for (size_t a = 0; a < laid.size(); ++a)
            for (size_t b = a + 1; b < laid.size() && laid[b].first->scene == laid[a].first->scene; ++b)
                if (laid[a].first->slot() != laid[b].first->slot() && covers(laid[a].second, laid[b].second) &&
                    !(englishLaid.size() == laid.size() && covers(englishLaid[a].second, englishLaid[b].second)))
                    fail(language.code, name(*laid[a].first, texts[a]) + " covers " + name(*laid[b].first, texts[b]));
    }
    return failures;
}

std::string narrowed(const std::u16string& text) { return narrow(text); }

std::vector<std::string> sentenceKeys()
{
    std::vector<std::string> keys;
    std::ifstream keyList(TARVO_TEST_SOURCE_DIR "/assets/text/keys.txt");
    for (std::string line; std::getline(keyList, line);) {
        const std::string key = line.substr(0, line.find('\t'));
        if (key.empty())
            continue;
        const String text = gEnglishText->getText(key.c_str());
        const uint32_t n = text.length();
        // The length is tested first: it is unsigned, so for an empty text n - 1 would wrap round.
        if (n > 0 && (text[n - 1] == '.' || text[n - 1] == '?' || text[n - 1] == '!'))
            keys.push_back(key);
    }
    return keys;
}

std::vector<Place> placesInBox(const Place& box, const std::vector<std::string>& keys)
{
    std::vector<Place> places;
    for (const std::string& key : keys) {
        Place place = box;
        // With its key set, the place is checked for this key alone, even if others share the
        // English text.
        place.key = key;
        place.text = wide(gEnglishText->getText(key.c_str()));
        // A box of scene 3 gives 300001, 300002 and so on, counting only the places kept. Separate
        // scenes keep these texts, which share one box, out of each other's cover test.
        place.scene = box.scene * 100000 + static_cast<int32_t>(places.size()) + 1;
        if (layOut(place, place.text).fits)
            places.push_back(place);
    }
    return places;
}

}  // namespace textFit
