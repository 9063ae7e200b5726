#include "text/LanguageStartup.h"

#include "support/TestSupport.h"
#include "text/TextList.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

CountPtr<TextList>* const kByCode[kLanguageCount] = {
    &gEnglishText,  &gGermanText,   &gFrenchText,   &gItalianText, &gCzechText,  &gSpanishText,
    &gSChineseText, &gTChineseText, &gJapaneseText, &gKoreanText,  &gPolishText, &gRussianText,
};

const char* const kEnglishMessage = "Any language changes will take effect after the next power cycle.";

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
    EXPECT_EQ(&*gCurrentText, &*gEnglishText);
    EXPECT_EQ(gEnglishText.refCount(), 2);
    EXPECT_EQ(builtCodes(), std::vector<int>{0});
    EXPECT_EQ(text("LanguageChangedMessage"), kEnglishMessage);
}

TEST(LanguageStartup, eachOtherCodeBuildsItsOwnListBesideEnglishAndFallsBackToEnglish)
{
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
        EXPECT_EQ(text("NoSuchKey"), "");
    }
}

namespace {

std::u16string startupChars(const String& s)
{
    return std::u16string(reinterpret_cast<const char16_t*>(s.data()), s.length());
}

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
    for (const Lookup& lookup : kLookups) {
        SCOPED_TRACE(std::to_string(lookup.code) + " " + lookup.key);
        initializeLanguages(lookup.code);
        EXPECT_EQ(builtCodes(), (std::vector<int>{0, lookup.code}));
        EXPECT_EQ(startupChars(gCurrentText->getText(lookup.key)), lookup.text);
    }
}

// The Languages page's labels: an operator who reads only his own language finds it by its own
// name, in its own script, whatever language the unit shows.
TEST(LanguageStartup, everyTableNamesEachLanguageInItsOwnScript)
{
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
    ASSERT_GT(keys.size(), 1000u);
    for (int32_t code : {1, 2, 3, 4, 5, 10, 11}) {
        initializeLanguages(code);
        for (const std::string& key : keys) {
            const std::u16string english = startupChars(gEnglishText->getText(key.c_str()));
            const std::u16string own = startupChars(gCurrentText->getText(key.c_str()));
            if (english.find_first_not_of(u' ') == std::u16string::npos || own.empty())
                continue;
            EXPECT_EQ(english.front() == u' ', own.front() == u' ') << "language " << code << ": " << key;
            EXPECT_EQ(english.back() == u' ', own.back() == u' ') << "language " << code << ": " << key;
        }
    }
    initializeLanguages(0);
}

TEST(LanguageStartup, aCodeOutsideTheTableIsLoggedAndGivesEnglish)
{
    for (int32_t code : {-1, 12, 1000, INT32_MIN}) {
        SCOPED_TRACE(code);
        LogCapture log;
        initializeLanguages(code);
        EXPECT_EQ(&*gCurrentText, &*gEnglishText);
        EXPECT_EQ(builtCodes(), std::vector<int>{0});
        EXPECT_EQ(text("Ok"), "Ok");
        EXPECT_EQ(log.lines(),
                  std::vector<std::string>{"Unknown language " + std::to_string(code) + ", using English"});
    }
}

TEST(LanguageStartup, aSecondStartReplacesEveryListAndLeavesNoStaleSharing)
{
    initializeLanguages(6);
    EXPECT_EQ(gSChineseText.refCount(), 2);
    initializeLanguages(0);
    EXPECT_EQ(builtCodes(), std::vector<int>{0});
    EXPECT_EQ(gSChineseText.refCount(), 1);
    EXPECT_EQ(gEnglishText.refCount(), 2);
}
