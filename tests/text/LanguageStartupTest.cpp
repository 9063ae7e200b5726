/*
 * Starts the unit in one language after another and checks which text lists get built, which one
 * becomes current and what texts it then gives. The tests work on global holders that
 * initializeLanguages refills, so a check sees the state left by the latest start. Expected texts
 * come from the tables in between, or from the key list named by TARVO_TEXT_KEYS where a rule must
 * hold across the program's keys. Plain English texts are compared as narrow strings, the others
 * as UTF-16.
 */
#include "text/LanguageStartup.h"

#include "support/TestSupport.h"
#include "text/TextList.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// The position is the code given to initializeLanguages: 0 English, 1 German, up to 11 Russian, so
// the order must follow those codes. The entries are addresses of the global holders, not copies:
// a read after a new start sees the list held then, and the reference counts checked below are not
// raised.
CountPtr<TextList>* const kByCode[kLanguageCount] = {
    &gEnglishText,  &gGermanText,   &gFrenchText,   &gItalianText, &gCzechText,  &gSpanishText,
    &gSChineseText, &gTChineseText, &gJapaneseText, &gKoreanText,  &gPolishText, &gRussianText,
};

const char* const kEnglishMessage = "Any language changes will take effect after the next power cycle.";

// Cuts each 16-bit character down to one byte, so it suits only texts whose characters fit in a
// byte: "Send 3+" comes through whole, but U+2026 would turn into 0x26, an ampersand. Other texts
// go through startupChars.
std::string text(const char* key)
{
    String s = gCurrentText->getText(key);
    std::string out;
    for (uint32_t i = 0; i < s.length(); ++i)
        out += static_cast<char>(s[i]);
    return out;
}

// Lists that received a bucket table, by code.
std::vector<int> builtCodes()
{
    std::vector<int> built;
    // Codes are visited in rising order, so the result can be compared directly with a list such
    // as {0, code}. The holder is tested for validity before it is followed, and a list that
    // exists without a bucket table is not counted.
    for (int code = 0; code < kLanguageCount; ++code)
        if (kByCode[code]->isValid() && (*kByCode[code])->isInitialised())
            built.push_back(code);
    return built;
}

}  // namespace

TEST(LanguageStartup, englishSettingMakesCurrentAndEnglishOneDictionary)
{
    EXPECT_EQ(initializeLanguages(0), 0);
    ASSERT_TRUE(gCurrentText.isValid());
    // Compares the addresses of the two lists, so a second list with the same texts would fail
    // here.
    EXPECT_EQ(&*gCurrentText, &*gEnglishText);
    // One reference is held by gEnglishText and one by gCurrentText.
    EXPECT_EQ(gEnglishText.refCount(), 2);
    EXPECT_EQ(builtCodes(), std::vector<int>{0});
    EXPECT_EQ(text("LanguageChangedMessage"), kEnglishMessage);
}

TEST(LanguageStartup, eachOtherCodeBuildsItsOwnListBesideEnglishAndFallsBackToEnglish)
{
    // Starts at 1 because code 0 shares one list between both holders, which the test above
    // covers.
    for (int code = 1; code < kLanguageCount; ++code) {
        SCOPED_TRACE(code);
        initializeLanguages(code);
        EXPECT_EQ(&*gCurrentText, &**kByCode[code]);
        EXPECT_NE(&*gCurrentText, &*gEnglishText);
        EXPECT_EQ(builtCodes(), (std::vector<int>{0, code}));
        // Every table but the Korean one has a text of its own for each key not kept in English.
        if (code == 9)
            EXPECT_EQ(text("SendThreePlus"), "Send 3+");
        else
            EXPECT_NE(text("SendThreePlus"), "Send 3+");
        // A key in neither the language's list nor the English one gives an empty text, not the
        // key itself.
        EXPECT_EQ(text("NoSuchKey"), "");
    }
}

namespace {

// Copies the full 16-bit characters by their stored length, so letters outside Latin-1 stay
// comparable.
std::u16string startupChars(const String& s)
{
    return std::u16string(reinterpret_cast<const char16_t*>(s.data()), s.length());
}

// One expectation: after a start with code, looking up key must give exactly text. The expected
// text ends at its first zero character, so it cannot contain one.
struct Lookup {
    int32_t code;
    const char* key;
    const char16_t* text;
};

// What a unit started in each language shows: its own texts, the English text of the keys it
// leaves in English on purpose, and the code-page conversion of the bytes beyond ASCII.
const Lookup kLookups[] = {
    {1, "SendThreePlus", u"3+ senden"},
    {1, "Progress", u" # von $"},
    {1, "Cancel", u"Abbruch"},
    {1, "<Back", u"< Zur\u00FCck"},
    {1, "LanguageChangedMessage", u"Sprache wird nach Neustart ge\u00E4ndert."},
    {1, "BothValuesFailed", u"Wert von # zu "},
    {1, "NewPartMsg2", u" Sekunden. Taste ENTER zum L\u00F6schen der Elemente."},
    {1, "LoadingProgram", u"Programm wird geladen - Bitte warten\u2026"},
    {1, "TargetFail2",
     u"# zus. Messpunkte programmiert...\x0b"
     u"nehmen sie min. $ Messpunkte mehr auf gefolgt von Finish."},
    {1, "Left1", u"Links 1"},
    {2, "Ok", u"OK"},
    {2, "Cancel", u"Annuler"},
    {2, "BothValuesFailed", u"La valeur doit \u00EAtre de # \u00E0  "},
    {2, "SavingNlec", u"Enregistrement des donn\u00E9es NLEC - Patienter\u2026"},
    {2, "TargetWarn2",
     u"# points suppl\u00E9mentaires sont programm\u00E9s\u2026\x0b"
     u"Palper d'autres points ou appuyer sur Terminer pour continuer."},
    {2, "Left1", u"Gauche1"},
    {2, "Progress", u" # sur $"},
    {2, "FreeNodes", u"N\u0153uds libres:"},
    {2, "NewPartMsg1", u"Arr\u00EAt de l'affichage dans "},
    {2, "NewPartMsg2", u" secondes. Appuyer sur ENTER pour supprimer tous les \u00E9l\u00E9ments et reprendre."},
    {3, "Finish", u"Finish"},
    {3, "Cancel", u"Cancella"},
    {3, "Left1", u"Sinistra 1"},
    {3, "NewPartMsg2", u" Secondi. Premere ENTER per cancellare l'elenco delle Figure."},
    {3, "ZoomMoving", u"Zoom in movimento - Attendere\u2026"},
    {3, "TargetFail2",
     u"# altri punti sono programmati\u2026\x0b"
     u"Tastare almeno altri $ punti e premere Finish per continuare."},
    {3, "Friday", u"Venerd\u00EC"},
    {4, "3DErrorComp", u"3D korekce"},
    {4, "ListProbeMH8", u"MH8"},
    {4, "TabProbe2", u"Vlastnosti"},
    {4, "Cancel", u"Zru\u0161it"},
    {4, "TargetWarn2",
     u"# dal\u0161\u00EDch bod\u016F je naprogramov\u00E1no...\x0b"
     u"Sejm\u011Bte dal\u0161\u00ED body nebo pokra\u010Dujte stiskem Dokon\u010Dit."},
    {4, "About", u"O syst\u00E9mu KT #"},
    {5, "0DegreeSignal", u"Se\u00F1al de 0 grados"},
    {5, "Cancel", u"Cancelar"},
    {5, "BothValuesFailed", u"EL valor debe ser de # a "},
    {5, "TargetWarn2",
     u"# m\u00E1s puntos est\u00E1n programados\u2026Sondee m\u00E1s puntos u oprima Terminar para continuar."},
    {5, "RunProgram", u"\u00BFDesea correr el programa #?"},
    {5, "Progress", u" # de $"},
    {5, "ListTolvar", u"TOLVAR"},
    {10, "0DegreeSignal", u"Sygna\u0142 0 stopni"},
    {10, "ZXSquareness", u"Prostopad\u0142o\u015B\u0107 ZX"},
    {10, "ConGageLine", u"Prosta pomiarowa"},
    {10, "ConLSBFCircle", u"Okr\u0105g dopasowany"},
    {10, "TargetWarn2",
     u"Zaprogramowano jeszcze # punkt\u00F3w\u2026Pr\u00F3bkuj wi\u0119cej punkt\u00F3w lub naci\u015Bnij "
     u"Zako\u0144cz, "
     u"aby kontynuowa\u0107."},
    {10, "LanguageFrench", u"Fran\u00E7ais"},
};

}  // namespace

TEST(LanguageStartup, eachLanguageShowsItsOwnTextsAndEnglishWhereItsTableHasNone)
{
    // Each row starts its language anew, even when the row before had the same code, so rows can
    // be added or moved without depending on their neighbours.
    for (const Lookup& lookup : kLookups) {
        SCOPED_TRACE(std::to_string(lookup.code) + " " + lookup.key);
        initializeLanguages(lookup.code);
        // Holds because no row has code 0; for English the built codes would be {0} alone, and
        // this comparison would fail.
        EXPECT_EQ(builtCodes(), (std::vector<int>{0, lookup.code}));
        EXPECT_EQ(startupChars(gCurrentText->getText(lookup.key)), lookup.text);
    }
}

namespace {

// Words a native reader found wrong, as each table now holds them: the angle tool's title a verb
// as every other measuring title, "None" agreeing with the feminine "Tolerance" beside it on the
// TOL tab (and with the fixturing method, the other noun it follows), one name for setup, one
// spelling of "threshold", whole words on the Calibrate and Set buttons, the probe being taught.
// The Italian Cancel stays "Cancella": the given Italian table holds it.
const Lookup kMended[] = {
    {1, "ProbeAngle1", u"Winkel antasten (1. Schenkel)"},
    {1, "ProbeAngles2", u"Winkel antasten (2. Schenkel)"},
    {2, "ProbeAngle1", u"Palper angle (1re branche)"},
    {2, "ProbeAngles1", u"Palper angles (1re branche)"},
    {3, "ProbeAngle2", u"Tasta angolo (2\u00B0 lato)"},
    {3, "ProbeAngles1", u"Tasta angoli (1\u00B0 lato)"},
    {4, "ProbeAngle1", u"Sn\u00EDmat \u00FAhel (1. rameno)"},
    {4, "ProbeAngles2", u"Sn\u00EDmat \u00FAhly (2. rameno)"},
    {5, "ProbeAngle1", u"Sondear \u00E1ngulo (1.er lado)"},
    {5, "ProbeAngles2", u"Sondear \u00E1ngulos (2.\u00BA lado)"},
    {2, "Tolerance", u"Tol\u00E9rance"},
    {2, "None", u"Aucune"},
    {2, "FixturingMode", u"M\u00E9thode de bridage:"},
    {2, "Permanent", u"Permanente"},
    {3, "None", u"Nessuna"},
    {3, "FixturingMode", u"Modalit\u00E0 staffaggio:"},
    {3, "Temporary", u"Temporanea"},
    {3, "Cancel", u"Cancella"},
    {5, "None", u"Ninguna"},
    {5, "FixturingMode", u"Modalidad de sujeci\u00F3n:"},
    {4, "None", u"\u017D\u00E1dn\u00E1"},
    {4, "FixturingMode", u"Metoda upnut\u00ED:"},
    {4, "Temporary", u"Do\u010Dasn\u00E1"},
    {4, "Permanent", u"Trval\u00E1"},
    {4, "TeachingProbe", u"U\u010Den\u00ED sondy:"},
    {4, "TeachingPosition", u"U\u010Den\u00ED polohy:"},
    {11, "Setup", u"\u041D\u0430\u043B\u0430\u0434\u043A\u0430"},
    {11, "SetupColon", u"\u041D\u0430\u043B\u0430\u0434\u043A\u0430: "},
    {8, "LockContrastThreshold", u"\u30B3\u30F3\u30C8\u30E9\u30B9\u30C8\u95BE\u5024\u30ED\u30C3\u30AF"},
    {8, "VedContrastThreshold", u"\u30B3\u30F3\u30C8\u30E9\u30B9\u30C8\u95BE\u5024"},
    {8, "TeachingProbe", u"\u30C6\u30A3\u30FC\u30C1\u30D7\u30ED\u30FC\u30D6:"},
    {8, "Calibrate", u"\u6821\u6B63"},
    {8, "Set", u"\u8A2D\u5B9A"},
    {6, "Calibrate", u"\u6821\u51C6"},
    {6, "Set", u"\u8BBE\u5B9A"},
    {7, "Calibrate", u"\u6821\u6E96"},
    {7, "Set", u"\u8A2D\u5B9A"},
};

}  // namespace

// Runs the mended words through the same start and lookup as the table above, so a table that
// falls back to an earlier wording fails with its code and key in the trace.
TEST(LanguageStartup, theWordsANativeReaderFoundWrongReadRight)
{
    for (const Lookup& lookup : kMended) {
        SCOPED_TRACE(std::to_string(lookup.code) + " " + lookup.key);
        initializeLanguages(lookup.code);
        EXPECT_EQ(startupChars(gCurrentText->getText(lookup.key)), lookup.text);
    }
    // The holders are global and would keep the last row's language, code 7, for whatever runs
    // next in this process. Starting English again ends that.
    initializeLanguages(0);
}

// One spelling of "threshold" in Japanese: no text writes it in kana where another has the kanji.
TEST(LanguageStartup, japaneseSpellsThresholdOneWay)
{
    // Each line of this file begins with a key, which ends at the first tab. A line without a tab
    // is taken whole, since find gives npos and substr then runs to the end.
    std::ifstream list(TARVO_TEXT_KEYS);
    initializeLanguages(8);
    int32_t kanji = 0;
    for (std::string line; std::getline(list, line);) {
        const std::string key = line.substr(0, line.find('\t'));
        // Blank lines and lines that begin with a tab carry no key.
        if (key.empty())
            continue;
        const std::u16string own = startupChars(gCurrentText->getText(key.c_str()));
        EXPECT_EQ(own.find(u"\u3057\u304D\u3044\u5024"), std::u16string::npos) << key;
        // Counts texts, not occurrences: a text that has the kanji twice still adds 1.
        kanji += own.find(u"\u95BE\u5024") != std::u16string::npos ? 1 : 0;
    }
    // Without this the test would pass on a key file that could not be opened, as the loop would
    // then check nothing.
    EXPECT_GE(kanji, 5);
    initializeLanguages(0);
}

// The Languages page's labels: an operator who reads only his own language finds it by its own
// name, in its own script, whatever language the unit shows.
TEST(LanguageStartup, everyTableNamesEachLanguageInItsOwnScript)
{
    // The expected name depends on the key alone, not on the language shown. Korean's list is
    // built empty, so under code 9 these lookups give the English list's texts, which means the
    // English table too must hold the native names.
    const std::pair<const char*, std::u16string> names[] = {
        {"LanguageEnglish", u"English"},
        {"LanguageGerman", u"Deutsch"},
        {"LanguageFrench", u"Fran\u00E7ais"},
        {"LanguageItalian", u"Italiano"},
        {"LanguageCzech", u"\u010Ce\u0161tina"},
        {"LanguageSpanish", u"Espa\u00F1ol"},
        {"LangSimpChinese", u"\u7B80\u4F53\u4E2D\u6587"},
        {"LangTradChinese", u"\u7E41\u9AD4\u4E2D\u6587"},
        {"LanguageJapanese", u"\u65E5\u672C\u8A9E"},
        {"LanguageKorean", u"\uD55C\uAD6D\uC5B4"},
        {"LanguagePolish", u"Polski"},
        {"LanguageRussian", u"\u0420\u0443\u0441\u0441\u043A\u0438\u0439"},
    };
    // Checks each of the 12 names under each of the 12 languages, 144 lookups in total.
    for (int32_t code = 0; code < kLanguageCount; ++code) {
        initializeLanguages(code);
        for (const auto& [key, name] : names)
            EXPECT_EQ(startupChars(gCurrentText->getText(key)), name) << "language " << code << ": " << key;
    }
    initializeLanguages(0);
}

// A text the program puts a value or a second text beside keeps the blank its English text has
// there, so that no word runs into the number ("Arr\u00EAt de l'affichage9Appuyer..."). Chinese and
// Japanese write no blanks between words.
TEST(LanguageStartup, aTextThatEndsOrStartsWithABlankInEnglishDoesSoInEveryAlphabet)
{
    std::vector<std::string> keys;
    std::ifstream list(TARVO_TEXT_KEYS);
    for (std::string line; std::getline(list, line);)
        if (!line.empty())
            keys.push_back(line.substr(0, line.find('\t')));
    // Stops here if the key file is missing or cut short; the loops below would otherwise pass
    // with little or nothing to check.
    ASSERT_GT(keys.size(), 1000u);
    // Codes 0 and 9 are left out as well as the Chinese and Japanese ones: both show English, so
    // they would only compare the English texts with themselves.
    for (int32_t code : {1, 2, 3, 4, 5, 10, 11}) {
        initializeLanguages(code);
        for (const std::string& key : keys) {
            const std::u16string english = startupChars(gEnglishText->getText(key.c_str()));
            const std::u16string own = startupChars(gCurrentText->getText(key.c_str()));
            // Skips English texts that are empty or only blanks, and empty own texts. This also
            // keeps front() and back() below from being called on an empty string, which is
            // undefined.
            if (english.find_first_not_of(u' ') == std::u16string::npos || own.empty())
                continue;
            // Works in both directions: a blank the English text does not have is a failure too.
            // Only its presence counts, not the number, so the two blanks that end the French
            // BothValuesFailed pass as one would.
            EXPECT_EQ(english.front() == u' ', own.front() == u' ') << "language " << code << ": " << key;
            EXPECT_EQ(english.back() == u' ', own.back() == u' ') << "language " << code << ": " << key;
        }
    }
    initializeLanguages(0);
}

TEST(LanguageStartup, aCodeOutsideTheTableIsLoggedAndGivesEnglish)
{
    // Valid codes run from 0 to 11, so -1 and 12 are the nearest values outside on each side, and
    // INT32_MIN is the far end of the range.
    for (int32_t code : {-1, 12, 1000, INT32_MIN}) {
        SCOPED_TRACE(code);
        // Made anew for each code and before the start, so it holds only the lines of this one
        // call.
        LogCapture log;
        initializeLanguages(code);
        EXPECT_EQ(&*gCurrentText, &*gEnglishText);
        EXPECT_EQ(builtCodes(), std::vector<int>{0});
        EXPECT_EQ(text("Ok"), "Ok");
        // The whole list of lines is compared, so a second message would fail as well as a missing
        // one.
        EXPECT_EQ(log.lines(),
                  std::vector<std::string>{"Unknown language " + std::to_string(code) + ", using English"});
    }
}

TEST(LanguageStartup, aSecondStartReplacesEveryListAndLeavesNoStaleSharing)
{
    initializeLanguages(6);
    // Held by its own holder and by gCurrentText, as the current language.
    EXPECT_EQ(gSChineseText.refCount(), 2);
    initializeLanguages(0);
    EXPECT_EQ(builtCodes(), std::vector<int>{0});
    // gCurrentText has moved to English, which leaves the list's own holder as the one reference.
    // The holder still has a list, but builtCodes shows that it has no bucket table.
    EXPECT_EQ(gSChineseText.refCount(), 1);
    EXPECT_EQ(gEnglishText.refCount(), 2);
}
