/*
 * Opens the built-in fonts through romFileNewFace and checks that FreeType can read, scale and
 * render them, that they hold the characters the program draws, and that file slots are taken and
 * given back correctly. Most tests get their faces from openFont, which sets size and character
 * map and leaves the face to the fixture to release. The slot test manages its faces by hand,
 * because it counts how many can be open at once. The last test draws a sample line of each font
 * and writes it as a PNG.
 */
#include "graphicsapi/core/RomFileStream.h"
#include "graphicsapi/core/RomFile.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Takes the number of continuation bytes from the lead byte, keeps the payload bits of the lead
// and appends six bits from each byte that follows. For C3 84, extra is 1, C3 & 1F gives 3, and 3
// << 6 | 04 gives U+00C4. The input is expected to be well-formed; a sequence cut short by the end
// of the text yields the bits read so far.
std::u32string decodeUtf8(const std::string& text)
{
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(code);
        i += size_t(extra) + 1;
    }
    return out;
}

// A variable that is set but empty still wins over the fallback; only an unset one gives way.
std::string environment(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return value ? value : fallback;
}

class RomFileStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Slots are state shared by the whole process, so they are reset on both sides of a test.
        // The slot test ends with files opened by romFileOpen that it does not close itself.
        romFileReset();
        ASSERT_EQ(0, FT_Init_FreeType(&mLibrary));
    }
    void TearDown() override
    {
        // Faces belong to the library, so they are released before it; releasing one after
        // FT_Done_FreeType would touch freed memory.
        for (FT_Face face : mFaces)
            FT_Done_Face(face);
        FT_Done_FreeType(mLibrary);
        romFileReset();
    }

    // The face of a font index at the given point size, as the font stack sets it up.
    FT_Face openFont(int index, int points = 12)
    {
        FT_Face face = nullptr;
        // Returns null after a failed open, so callers assert on the result before using it.
        FT_Error error = romFileNewFace(mLibrary, gFontFileTable[index].fileName, 0, &face);
        EXPECT_EQ(0, error) << gFontFileTable[index].fileName;
        if (error)
            return nullptr;
        // From here the fixture owns the face; a test must not call FT_Done_Face on it as well.
        mFaces.push_back(face);
        // FreeType takes the size in 1/64 point, and a width of 0 means the same as the height. At
        // 96 dpi, 24 points give 24 * 96 / 72 = 32 pixels per em.
        EXPECT_EQ(0, FT_Set_Char_Size(face, 0, points * 64, 96, 96));
        EXPECT_EQ(0, FT_Select_Charmap(face, FT_Encoding(gFontFileTable[index].encoding)));
        return face;
    }

    FT_Library mLibrary = nullptr;
    std::vector<FT_Face> mFaces;
};

TEST_F(RomFileStreamTest, everyFontOpensAndRendersCoverageAt96Dpi)
{
    struct Case {
        int index;
        const char* family;
        const char* style;
        std::u32string characters;
    };
    const Case cases[] = {
        {0, "WenQuanYi Micro Hei", "Regular", U"Ag0\u0142\u0416\u044F\u4E2D\u6587\u3042\u30AB"},
        {1, "DejaVu Sans", "Bold", U"Ag0\u00C4"},
        {2, "Tarvo Tix", "Book", U"ctpSA\u03A9\u0416\u2500\uF001\uF002\uF004\uF005"},
        {3, "Liberation Sans", "Bold", U"Ag0\u00C4"},
        {4, "DejaVu Sans Mono", "Book", U"Ag0\u00C4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(gFontFileTable[c.index].fileName);
        FT_Face face = openFont(c.index);
        ASSERT_NE(nullptr, face);
        EXPECT_STREQ(c.family, face->family_name);
        EXPECT_STREQ(c.style, face->style_name);
        EXPECT_EQ(FT_ENCODING_UNICODE, face->charmap->encoding);
        // 12 points at 96 dpi are 16 pixels per em.
        EXPECT_EQ(16, face->size->metrics.x_ppem);
        EXPECT_EQ(16, face->size->metrics.y_ppem);
        // The metrics are in 1/64 pixel, and the descender is negative because it is measured
        // upwards from the baseline.
        EXPECT_GT(face->size->metrics.ascender >> 6, 0);
        EXPECT_LT(face->size->metrics.descender >> 6, 0);
        for (char32_t ch : c.characters) {
            SCOPED_TRACE(testing::Message() << "U+" << std::hex << uint32_t(ch));
            FT_UInt glyph = FT_Get_Char_Index(face, ch);
            // Index 0 is the glyph for missing characters; it would render without an error, so it
            // has to be ruled out first.
            ASSERT_NE(0u, glyph);
            ASSERT_EQ(0, FT_Load_Glyph(face, glyph, FT_LOAD_RENDER));
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            EXPECT_EQ(FT_PIXEL_MODE_GRAY, bitmap.pixel_mode);
            EXPECT_EQ(256, bitmap.num_grays);
            // The glyph cache copies coverage rows of width bytes each.
            EXPECT_EQ(int(bitmap.width), bitmap.pitch);
            EXPECT_GE(bitmap.rows, 1u);
            EXPECT_LE(bitmap.rows, 24u);
            EXPECT_GT(face->glyph->advance.x >> 6, 0);
            unsigned char ink = 0;
            // Walking the buffer as one run works because the pitch equals the width, leaving no
            // padding between rows. The darkest pixel must come close to full coverage, which an
            // empty or very faint glyph would not reach.
            for (unsigned i = 0; i < bitmap.rows * bitmap.width; ++i)
                ink = std::max(ink, bitmap.buffer[i]);
            EXPECT_GT(ink, 200);
        }
    }
}

TEST_F(RomFileStreamTest, symbolFontShowsTechnicalSignsInPlaceOfLetters)
{
    FT_Face tix = openFont(2);
    ASSERT_NE(nullptr, tix);
    struct Case {
        char32_t character;
        char32_t shows;
    };
    const Case cases[] = {
        {U'c', U'\u2713'},      {U't', U'\u03B8'},      {U'p', U'\u03C6'},      {U'S', U'\u2221'},
        {U'\uF001', U'\u2300'}, {U'\uF002', U'\u22A5'}, {U'\uF004', U'\u2225'}, {U'\uF005', U'\u25CE'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << uint32_t(c.character));
        // Without this check two missing characters would both give index 0 and pass the
        // comparison below.
        EXPECT_NE(0u, FT_Get_Char_Index(tix, c.shows));
        EXPECT_EQ(FT_Get_Char_Index(tix, c.shows), FT_Get_Char_Index(tix, c.character));
    }
    // Letters that are not remapped stay letters: tolerance groups are drawn as 'A', 'B', ...
    EXPECT_NE(FT_Get_Char_Index(tix, U'A'), FT_Get_Char_Index(tix, U'B'));
    // The small c is remapped to a sign while the capital is not, so the two must differ.
    EXPECT_NE(FT_Get_Char_Index(tix, U'c'), FT_Get_Char_Index(tix, U'C'));
    // The licence of the source font asks that a modified font bears none of its names.
    std::string postscript = FT_Get_Postscript_Name(tix);
    for (const char* word : {"DejaVu", "Vera", "Bitstream", "Arev"}) {
        EXPECT_EQ(std::string::npos, std::string(tix->family_name).find(word));
        EXPECT_EQ(std::string::npos, postscript.find(word));
    }
}

TEST_F(RomFileStreamTest, monospaceFontAdvancesEveryCharacterEqually)
{
    FT_Face mono = openFont(4);
    ASSERT_NE(nullptr, mono);
    EXPECT_TRUE(FT_IS_FIXED_WIDTH(mono));
    std::vector<FT_Pos> advances;
    // The set mixes narrow characters, wide ones and the space, whose advances would differ in a
    // proportional font.
    for (char32_t ch : std::u32string(U"iWm .0")) {
        ASSERT_EQ(0, FT_Load_Char(mono, ch, FT_LOAD_RENDER));
        advances.push_back(mono->glyph->advance.x);
    }
    // Every advance must equal the first one for the count to reach the size of the list.
    EXPECT_EQ(advances.size(), size_t(std::count(advances.begin(), advances.end(), advances[0])));
}

TEST_F(RomFileStreamTest, interfaceFontDrawsEveryCharacterOfTheTextTables)
{
    FT_Face face = openFont(0);
    ASSERT_NE(nullptr, face);
    std::u32string fixed;
    for (char32_t ch = 0x20; ch < 0x7F; ++ch)
        fixed += ch;
    for (char32_t ch = 0xA0; ch <= 0x17F; ++ch)
        fixed += ch;
    for (char32_t ch = 0x410; ch <= 0x44F; ++ch)
        fixed += ch;
    fixed += U"\u4E2D\u6587\u65E5\u672C\u8A9E\uD55C\uAD6D\uC5B4";
    for (char32_t ch : fixed)
        EXPECT_NE(0u, FT_Get_Char_Index(face, ch)) << "U+" << std::hex << uint32_t(ch);

    std::filesystem::path tables = environment("TARVO_SOURCE_DIR", FONT_TEST_SOURCE_DIR) + "/assets/text";
    std::error_code error;
    // With the error argument a folder that cannot be read gives no entries instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(tables, error)) {
        if (entry.path().extension() != ".tsv")
            continue;
        // Read as binary, so a carriage return stays at the end of a line; the test below skips it
        // along with tabs and a byte order mark.
        std::ifstream in(entry.path(), std::ios::binary);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            for (char32_t ch : decodeUtf8(line)) {
                if (ch < 0x20 || ch == 0x7F || ch == 0xFEFF)
                    continue;
                EXPECT_NE(0u, FT_Get_Char_Index(face, ch))
                    << entry.path().filename().string() << ":" << number << " U+" << std::hex << uint32_t(ch);
            }
        }
    }
}

TEST_F(RomFileStreamTest, facesHoldOneSlotUntilDoneAndFailuresHoldNone)
{
    FT_Face face = nullptr;
    EXPECT_EQ(FT_Err_Cannot_Open_Resource, romFileNewFace(mLibrary, "missing.ttf", 0, &face));
    EXPECT_EQ(nullptr, face);
    EXPECT_EQ(FT_Err_Cannot_Open_Resource, romFileNewFace(mLibrary, nullptr, 0, &face));
    // A face index the file does not have fails inside FreeType after the file was opened.
    EXPECT_NE(0, romFileNewFace(mLibrary, "monospace.ttf", 5, &face));
    EXPECT_EQ(nullptr, face);

    std::vector<FT_Face> faces;
    // Filling every slot also proves that the three failed opens above kept none: a single one
    // held back would make the last open here fail. The table has its own length, so the index
    // wraps round it.
    for (int i = 0; i < kRomFileSlotCount; ++i) {
        ASSERT_EQ(0, romFileNewFace(mLibrary, gFontFileTable[i % kFontFileCount].fileName, 0, &face)) << i;
        faces.push_back(face);
    }
    EXPECT_EQ(FT_Err_Cannot_Open_Resource, romFileNewFace(mLibrary, "swissbo.ttf", 0, &face));
    EXPECT_EQ(nullptr, romFileOpen("swissbo.ttf"));

    // Releasing one face must free exactly the slot that the next open needs.
    FT_Done_Face(faces.back());
    faces.pop_back();
    ASSERT_EQ(0, romFileNewFace(mLibrary, "swissbo.ttf", 0, &face));
    faces.push_back(face);
    // Faces read glyphs through the stream long after opening, from their own slots.
    for (FT_Face f : faces) {
        ASSERT_EQ(0, FT_Set_Char_Size(f, 0, 20 * 64, 96, 96));
        EXPECT_EQ(0, FT_Load_Char(f, U'W', FT_LOAD_RENDER));
        EXPECT_GT(f->glyph->bitmap.width, 10u);
    }
    for (FT_Face f : faces)
        FT_Done_Face(f);
    // All faces are gone by now, so the full number of slots must be available again.
    for (int i = 0; i < kRomFileSlotCount; ++i)
        EXPECT_NE(nullptr, romFileOpen("monospace.ttf")) << i;
}

// An 8-bit grey picture of one line of text, black on white, for a person to look at.
class TextLine {
public:
    TextLine(int width, int height) : mWidth(width), mHeight(height), mPixels(size_t(width * height), 255) {}

    // Draws the text with its baseline at y; answers the pen position after it.
    int draw(FT_Face face, const std::u32string& text, int x, int y)
    {
        for (char32_t ch : text) {
            // A character that cannot be loaded is left out and does not move the pen.
            if (FT_Load_Char(face, ch, FT_LOAD_RENDER) != 0)
                continue;
            const FT_GlyphSlot slot = face->glyph;
            for (unsigned row = 0; row < slot->bitmap.rows; ++row) {
                for (unsigned col = 0; col < slot->bitmap.width; ++col) {
                    int px = x + slot->bitmap_left + int(col);
                    // bitmap_top counts upwards from the baseline while picture rows count
                    // downwards, hence the subtraction.
                    int py = y - slot->bitmap_top + int(row);
                    if (px < 0 || py < 0 || px >= mWidth || py >= mHeight)
                        continue;
                    unsigned char coverage = slot->bitmap.buffer[row * unsigned(slot->bitmap.pitch) + col];
                    unsigned char& pixel = mPixels[size_t(py * mWidth + px)];
                    // Coverage is turned into darkness, so 200 becomes grey 55. Taking the minimum
                    // keeps the darker value where neighbouring glyphs overlap.
                    pixel = std::min<unsigned char>(pixel, 255 - coverage);
                    if (coverage > 128)
                        mInkRight = std::max(mInkRight, px);
                }
            }
            x += int(slot->advance.x >> 6);
        }
        return x;
    }

    int inkRight() const { return mInkRight; }

    bool writePng(const std::string& path) const
    {
        FILE* out = std::fopen(path.c_str(), "wb");
        if (!out)
            return false;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png ? png_create_info_struct(png) : nullptr;
        // On an error libpng jumps back to this setjmp, which then returns nonzero: ok becomes
        // false, the writing is skipped, and the cleanup below still runs.
        bool ok = png && info && !setjmp(png_jmpbuf(png));
        if (ok) {
            png_init_io(png, out);
            png_set_IHDR(png, info, png_uint_32(mWidth), png_uint_32(mHeight), 8, PNG_COLOR_TYPE_GRAY,
                         PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
            png_write_info(png, info);
            for (int row = 0; row < mHeight; ++row)
                png_write_row(png, mPixels.data() + size_t(row * mWidth));
            png_write_end(png, nullptr);
        }
        png_destroy_write_struct(&png, &info);
        // fclose comes first in the expression so that the file is closed even when ok is false;
        // its result also catches data that could not be flushed.
        return std::fclose(out) == 0 && ok;
    }

private:
    int mWidth;
    int mHeight;
    std::vector<unsigned char> mPixels;
    // Rightmost column with coverage above 128 inside the picture; -1 until such a pixel is drawn.
    int mInkRight = -1;
};

TEST_F(RomFileStreamTest, writesASampleLineOfEachFontForReview)
{
    const std::u32string samples[kFontFileCount] = {
        U"Tarvo 0123 \u00C4\u00D6\u00DC \u0141\u0119 \u0416\u042F\u0448 \u4E2D\u6587 \u65E5\u672C\u8A9E \u3042\u30AB",
        U"X 1234.5678 mm -0.0025",
        U"c t p S : \u03B8\u03C6\u03A9 \uF001 \uF002 \uF004 \uF005 \u2500\u2502\u250C",
        U"Measure Circle 25.400",
        U"  12.345  -6.789",
    };
    std::string folder = environment("TARVO_BUILD_DIR", FONT_TEST_BUILD_DIR) + "/tests/fonts";
    std::filesystem::create_directories(folder);
    for (int index = 0; index < kFontFileCount; ++index) {
        SCOPED_TRACE(gFontFileTable[index].fileName);
        FT_Face face = openFont(index, 24);
        ASSERT_NE(nullptr, face);
        // With the baseline at 36 of 48 rows, 36 rows are left above it and 12 from it downwards
        // for descenders.
        TextLine line(760, 48);
        int end = line.draw(face, samples[index], 8, 36);
        // Ink must reach past the middle of the advanced width: if the pen ends at 400, beyond
        // column 8 + 196 = 204. Advances alone, without visible glyphs, would not pass.
        EXPECT_GT(line.inkRight(), 8 + (end - 8) / 2);
        std::string name = gFontFileTable[index].fileName;
        // The name is cut at its first dot, so monospace.ttf becomes sample-monospace.png.
        std::string path = folder + "/sample-" + name.substr(0, name.find('.')) + ".png";
        EXPECT_TRUE(line.writePng(path)) << path;
        std::error_code error;
        EXPECT_GT(std::filesystem::file_size(path, error), 200u);
    }
}

}  // namespace
