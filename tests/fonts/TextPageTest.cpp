// Writes test pages of every font, size and colour scheme, with Latin, Cyrillic and Japanese
// text, as PNG files under <build>/tests/fonts for review, and checks that every line left ink.

#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/FontManager.h"
#include "graphicsapi/core/RomFile.h"
#include "graphicsapi/core/ScreenFixture.h"
#include "string/String.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Decodes sequences of one to three bytes. The mask keeps the lead byte's payload, 0x1F for two
// bytes and 0x0F for three, and each following byte adds six bits. For example, C3 98 gives 3,
// then (3 << 6) | 0x18 = 0xD8, which is Ø.
String fromUtf8(const std::string& utf8)
{
    String out;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char lead = static_cast<unsigned char>(utf8[i]);
        int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : 2;
        uint32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        // The second condition keeps a sequence cut off at the end of the string from reading past
        // it.
        for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out += static_cast<String::Char>(code);
        i += size_t(extra) + 1;
    }
    return out;
}

bool writeLcdPng(const std::string& path)
{
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info && !setjmp(png_jmpbuf(png));
    if (ok) {
        png_init_io(png, out);
        png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::vector<png_byte> row(size_t(kScreenWidth) * 3);
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                uint32_t p = screentest::lcd(x, y);
                // The screen pixel holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to
                // 7. The casts drop the higher bits, and the bytes land in the order an RGB row
                // expects.
                row[size_t(x) * 3] = png_byte(p >> 16);
                row[size_t(x) * 3 + 1] = png_byte(p >> 8);
                row[size_t(x) * 3 + 2] = png_byte(p);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(out);
    return ok;
}

// Creates the folder on each call, since opening a file for writing does not create missing
// directories. An existing folder is left as it is.
std::string outputFolder()
{
    const char* build = std::getenv("TARVO_BUILD_DIR");
    std::string folder = std::string(build ? build : FONT_TEST_BUILD_DIR) + "/tests/fonts";
    std::filesystem::create_directories(folder);
    return folder;
}

std::string sourceFolder()
{
    const char* source = std::getenv("TARVO_SOURCE_DIR");
    return source ? source : FONT_TEST_SOURCE_DIR;
}

// The texts of a UTF-8 table, escapes undone ("\\n" breaks the line).
std::vector<std::string> tableTexts(const std::string& name)
{
    std::vector<std::string> texts;
    std::ifstream in(sourceFolder() + "/assets/text/" + name);
    std::string line;
    while (std::getline(in, line)) {
        // The text is everything after the first tab, so later tabs belong to it. Lines without a
        // tab are skipped, and a file that cannot be opened gives an empty list.
        size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        std::string text;
        for (size_t i = tab + 1; i < line.size(); ++i) {
            // A backslash before any character but n yields that character, so a doubled one
            // becomes a single backslash. One at the very end of the line has nothing to escape
            // and is kept.
            if (line[i] == '\\' && i + 1 < line.size()) {
                ++i;
                text += line[i] == 'n' ? '\n' : line[i];
            } else {
                text += line[i];
            }
        }
        texts.push_back(text);
    }
    return texts;
}

// Pixels in the band that differ from its background.
int inkIn(int top, int bottom, int left, int right, uint32_t background)
{
    // Both ends of the band are inclusive. Rows are clamped to the screen but columns are not, so
    // callers must pass left and right within its width.
    int ink = 0;
    for (int y = std::max(top, 0); y <= std::min(bottom, kScreenHeight - 1); ++y)
        for (int x = left; x <= right; ++x)
            ink += screentest::lcd(x, y) != background;
    return ink;
}

// Gives each test a started screen, a new font manager and a white page. The clear colour 0xFFFF
// reads back from the screen as 0xFFFFFF, which is the background the ink counts use. A failed
// assertion in SetUp keeps the test body from running without a font manager.
class TextPageTest : public testing::Test {
protected:
    void SetUp() override
    {
        screentest::startScreen(false);
        ASSERT_TRUE(createFontManager());
        ScrContext dc;
        dc.clearScreen(0xFFFF);
    }
    void TearDown() override { deleteFontManager(); }
};

TEST_F(TextPageTest, everyFontAndSizeWithLatinCyrillicAndJapanese)
{
    struct Line {
        int font;
        const char* sample;
    };
    const Line lines[] = {
        {0, "Tarvo 0: Measure circle Ø 12.500 mm ± 0.005"},
        {0, "Измерение окружности, допуск"},
        {0, "はかる テキスト ＡＢＣ ０１２"},
        {1, "Tarvo 1: Bold Latin 0123456789"},
        {2, "Tarvo 2: c t p S \xEF\x80\x81 \xEF\x80\x82 \xEF\x80\x84 \xEF\x80\x85"},
        {3, "Tarvo 3: Swiss bold text"},
        {4, "Tarvo 4: mono 0123456789 iiiWWW"},
    };
    const int sizes[] = {8, 10, 12, 16, 20};
    ScrContext dc;
    dc.setJustification(DeviceContext::kLeft);
    dc.setMargin(0);
    int y = 4;
    int page = 1;
    // Saves the page, then clears it and returns to the top, so the next line starts on an empty
    // screen. The page number advances with each file, starting from 1.
    auto writePage = [&] {
        EXPECT_TRUE(writeLcdPng(outputFolder() + "/text-page-fonts-" + std::to_string(page++) + ".png"));
        dc.clearScreen(0xFFFF);
        y = 4;
    };
    for (const Line& line : lines)
        for (int size : sizes) {
            dc.setFont(line.font);
            dc.setFontSize(size);
            FontMetrics m = gFontManager->getFontMetrics(dc);
            // The page is turned before the pen position is computed, because turning it changes
            // y. A line that would cross the bottom edge thus moves whole to the next page.
            if (y + m.lineSpacing > kScreenHeight)
                writePage();
            int32_t penX = 4;
            // y is the top of the line, while the pen sits on the baseline, so the largest ascent
            // is added.
            int32_t penY = y + m.maxAscent;
            gFontManager->drawString(dc, fromUtf8(line.sample), penX, penY, 0);
            // The band covers just this line's rows, and the next line begins right below it. Each
            // font and size therefore has to leave more than 20 pixels of its own.
            EXPECT_GT(inkIn(y, y + m.lineSpacing - 1, 0, kScreenWidth - 1, 0xFFFFFF), 20)
                << "font " << line.font << " size " << size;
            y += m.lineSpacing;
        }
    // The loop writes a page only when the next line does not fit, so the last one is still on the
    // screen here.
    writePage();
}

TEST_F(TextPageTest, everyColourScheme)
{
    ScrContext dc;
    dc.setJustification(DeviceContext::kLeft);
    const int rowHeight = kScreenHeight / 14;
    for (int scheme = 0; scheme < kColorSchemeCount; ++scheme) {
        // The cells form two columns of 14 rows. Scheme 17, for example, goes to the right half in
        // row 17 % 14 = 3.
        int left = scheme < 14 ? 0 : kScreenWidth / 2;
        int top = (scheme % 14) * rowHeight;
        int right = left + kScreenWidth / 2 - 1;
        int bottom = top + rowHeight - 1;
        const ColorScheme& colours = kColorSchemes[scheme];
        dc.fillRect(left, right, top, bottom, colours.background);
        dc.setColor(scheme);
        dc.setDrawColor(colours.foreground);
        std::string sample = "Scheme " + std::to_string(scheme) + " Круг まる";
        EXPECT_GT(drawText(dc, fromUtf8(sample), left, right, top, bottom, true, false, 0), 0) << scheme;
        // The background is read back from inside the cell's corner, because the screen returns a
        // wider colour value than the one given to fillRect.
        uint32_t background = screentest::lcd(left + 1, top + 1);
        // A scheme with equal colours cannot show ink, so for it only the result of drawText
        // counts.
        if (colours.foreground != colours.background) {
            EXPECT_GT(inkIn(top, bottom, left, right, background), 20) << "scheme " << scheme;
        }
    }
    EXPECT_TRUE(writeLcdPng(outputFolder() + "/text-page-schemes.png"));
}

// Every character of the pair-array tables has a glyph in the embedded interface font, and the two
// longest texts of each are drawn.
TEST_F(TextPageTest, eachLanguagesTextsAreInTheInterfaceFontAndItsLongestDrawn)
{
    const RomFile* font = romFileList();
    while (font->name != nullptr && std::strcmp(font->name, "kvlEmbedded.ttf") != 0)
        ++font;
    ASSERT_NE(font->name, nullptr);
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    // FreeType reads the font from this memory without copying it, so the data must outlive the
    // face. Asking the face directly tests the interface font's own coverage, with no other font
    // involved.
    ASSERT_EQ(FT_New_Memory_Face(library, font->data, font->size, 0, &face), 0);

    ScrContext dc;
    dc.setJustification(DeviceContext::kLeft);
    dc.setFont(0);
    dc.setFontSize(12);
    dc.setMargin(0);
    const int boxHeight = 70;  // Three lines: the longest texts wrap.
    // Two texts from each of four tables stack up in boxes of 70 rows, so the eight boxes span
    // rows 2 to 561.
    int top = 2;
    for (const char* table : {"zh-hans.tsv", "zh-hant.tsv", "ja.tsv", "ru.tsv"}) {
        SCOPED_TRACE(table);
        std::vector<std::string> texts = tableTexts(table);
        // Keeps an unreadable table from passing with nothing checked, and guarantees that the two
        // texts drawn below exist.
        ASSERT_GT(texts.size(), 1000u);
        for (const std::string& text : texts) {
            String s = fromUtf8(text);
            for (uint32_t i = 0; i < s.length(); ++i) {
                // Control characters such as the line break from an undone escape need no glyph.
                // For the others, index 0 means the font has none.
                if (s[i] >= 0x20) {
                    EXPECT_NE(FT_Get_Char_Index(face, s[i]), 0u) << "U+" << std::hex << s[i] << " in " << text;
                }
            }
        }
        // The longest first, ties by text: a total order, so no stable sort (whose buffer clang 19
        // reports as deprecated in this standard library) is needed.
        std::sort(texts.begin(), texts.end(), [](const std::string& a, const std::string& b) {
            // Length is counted in UTF-8 bytes, so a Cyrillic letter weighs two and a kana three.
            return a.size() != b.size() ? a.size() > b.size() : a < b;
        });
        for (size_t k = 0; k < 2; ++k) {
            int bottom = top + boxHeight - 1;
            EXPECT_GT(drawMultilineText(dc, fromUtf8(texts[k]), 4, kScreenWidth - 5, top, bottom, false, 0), 0);
            EXPECT_GT(inkIn(top, bottom, 0, kScreenWidth - 1, 0xFFFFFF), 200) << texts[k];
            top += boxHeight;
        }
    }
    EXPECT_TRUE(writeLcdPng(outputFolder() + "/text-page-languages.png"));
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

// Every character of every text table, in every font: a face without it (the Latin faces have no
// Chinese or Japanese) takes it from the interface font, so no text shows a missing-glyph box.
TEST_F(TextPageTest, everyFontDrawsEveryCharacterOfTheTextTables)
{
    std::vector<std::string> tables;
    for (const auto& entry : std::filesystem::directory_iterator(sourceFolder() + "/assets/text")) {
        const std::string name = entry.path().filename().string();
        // Takes the .tsv files whose names do not begin with "glossary-"; rfind with position 0
        // looks for the prefix only at the start.
        if (entry.path().extension() == ".tsv" && name.rfind("glossary-", 0) != 0)
            tables.push_back(name);
    }
    // Directory order is unspecified, so sorting keeps the order of reported failures the same
    // between runs.
    std::sort(tables.begin(), tables.end());
    ASSERT_GE(tables.size(), 10u);
    for (int32_t font = 0; font < kFontFileCount; ++font) {
        for (int32_t points : {24}) {
            ScrContext dc;
            dc.setFont(font);
            dc.setFontSize(points);
            // The size object is looked up from the font and point size set in the context, so
            // both must be set before this call.
            FontSize* size = gFontManager->getSize(dc);
            ASSERT_NE(size, nullptr);
            for (const std::string& table : tables) {
                int missing = 0;
                std::string first;
                for (const std::string& utf8 : tableTexts(table)) {
                    const String text = fromUtf8(utf8);
                    for (uint32_t i = 0; i < text.length(); ++i) {
                        const uint32_t c = text[i];
                        // Skips control characters, delete and the byte order mark, which are not
                        // meant to be drawn.
                        if (c < 0x20 || c == 0x7F || c == 0xFEFF)
                            continue;
                        FontGlyph* glyph = size->getGlyph(dc, c);
                        // A glyph also counts as missing when it does not advance the pen. The
                        // space and the no-break space are exempt from the advance check, but they
                        // must still exist.
                        if (glyph->missing() || (c != ' ' && c != 0xA0 && glyph->getMetrics().advance <= 0)) {
                            // Only the first affected text is kept, so each font and table gives
                            // one message with a total and an example instead of one per
                            // character.
                            if (missing++ == 0)
                                first = utf8;
                        }
                    }
                }
                EXPECT_EQ(missing, 0) << "font " << font << " at " << points << " points, " << table
                                      << ", first in: " << first;
            }
        }
    }
}

}  // namespace
