// Makes the toolkit's compiled-in icons: each is drawn by code or from text art, turned into
// the stored screen colour (RGB565 with its two bytes swapped) and written out as ScrBitmap
// records, with a header that declares them. Only the sizes and key colours are fixed by the
// screens that show them; the artwork is ours. To add an icon, add a row to kIcons.
//
//   tarvo-icongen <output.h> <output.cpp>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Rgb {
    uint8_t r, g, b;
};

// The stored screen colour of a 24-bit colour.
uint16_t stored(Rgb c)
{
    return static_cast<uint16_t>((c.b & 0xF8) << 5 | (c.g & 0xE0) >> 5 | (c.g & 0x18) << 11 | (c.r & 0xF8));
}

using Pixels = std::vector<uint16_t>;

struct Canvas {
    int w, h;
    uint16_t key;
    Pixels px;
    Canvas(int width, int height, uint16_t keyColor) : w(width), h(height), key(keyColor), px(width * height, keyColor) {}
    void set(int x, int y, uint16_t c)
    {
        if (x >= 0 && x < w && y >= 0 && y < h)
            px[y * w + x] = c;
    }
};

// Text art: one string per row; '.' is the key colour, other characters name palette entries.
struct PaletteEntry {
    char c;
    Rgb rgb;
};

constexpr PaletteEntry kPalette[] = {
    {'#', {40, 40, 48}},    {'o', {120, 124, 132}}, {'w', {250, 250, 250}},
    {'l', {214, 218, 224}}, {'b', {60, 100, 170}},  {'s', {170, 176, 186}},
};

void drawArt(Canvas& canvas, const std::vector<std::string>& rows)
{
    for (int y = 0; y < canvas.h && y < static_cast<int>(rows.size()); ++y) {
        for (int x = 0; x < canvas.w && x < static_cast<int>(rows[y].size()); ++x) {
            char c = rows[y][x];
            for (const PaletteEntry& e : kPalette) {
                if (e.c == c)
                    canvas.set(x, y, stored(e.rgb));
            }
        }
    }
}

// The message-box answer button: a rounded, softly shaded plate with a dark rim. The label is
// drawn on it by the button.
void drawAnswerButton(Canvas& canvas)
{
    const int r = 9;
    for (int y = 0; y < canvas.h; ++y) {
        for (int x = 0; x < canvas.w; ++x) {
            int cx = x < r ? r : (x >= canvas.w - r ? canvas.w - r - 1 : x);
            int cy = y < r ? r : (y >= canvas.h - r ? canvas.h - r - 1 : y);
            int dx = x - cx, dy = y - cy;
            int d2 = dx * dx + dy * dy;
            if (d2 > r * r)
                continue;
            bool rim = d2 > (r - 2) * (r - 2) || x < 2 || y < 2 || x >= canvas.w - 2 || y >= canvas.h - 2;
            // From light at the top to a little darker at the bottom.
            int shade = 236 - 40 * y / canvas.h;
            Rgb c = rim ? Rgb{52, 64, 86} : Rgb{static_cast<uint8_t>(shade), static_cast<uint8_t>(shade + 6 > 255 ? 255 : shade + 6), 250};
            canvas.set(x, y, stored(c));
        }
    }
}

// The scroll bar's thumb: a light block with a dark outline and three grip lines.
void drawScrollThumb(Canvas& canvas)
{
    uint16_t face = stored({214, 218, 224});
    uint16_t edge = stored({40, 40, 48});
    for (int y = 0; y < canvas.h; ++y) {
        for (int x = 0; x < canvas.w; ++x)
            canvas.set(x, y, x == 0 || y == 0 || x == canvas.w - 1 || y == canvas.h - 1 ? edge : face);
    }
    for (int i = -1; i <= 1; ++i) {
        for (int x = 3; x < canvas.w - 3; ++x)
            canvas.set(x, canvas.h / 2 + 3 * i, edge);
    }
}

struct Icon {
    const char* name;
    int width;
    int height;
    uint16_t key;
    void (*draw)(Canvas&);
    std::vector<std::string> art;
};

const std::vector<Icon> kIcons = {
    {"gMessageBoxButtonBitmap", 90, 49, 0xFFFF, drawAnswerButton, {}},
    {"gScrollThumbIcon", 13, 45, 0x7FE7, drawScrollThumb, {}},
    {"gScrollUpIcon", 13, 14, 0x7FE7, nullptr,
     {"#############", "#lllllllllll#", "#lllllllllll#", "#lllll#lllll#", "#llll###llll#", "#lll##l##lll#",
      "#ll##lll##ll#", "#l##lllll##l#", "#l#lllllll#l#", "#lllllllllll#", "#lllllllllll#", "#lllllllllll#",
      "#lllllllllll#", "#############"}},
    {"gScrollDownIcon", 13, 14, 0x7FE7, nullptr,
     {"#############", "#lllllllllll#", "#lllllllllll#", "#lllllllllll#", "#lllllllllll#", "#l#lllllll#l#",
      "#l##lllll##l#", "#ll##lll##ll#", "#lll##l##lll#", "#llll###llll#", "#lllll#lllll#", "#lllllllllll#",
      "#lllllllllll#", "#############"}},
    {"gParentMarkIcon", 8, 16, 0xFFFF, nullptr,
     {"........", ".......o", "......ol", ".....oll", "....olll", "...ollll", "..olllll", ".ollllll",
      ".ollllll", "..olllll", "...ollll", "....olll", ".....oll", "......ol", ".......o", "........"}},
};

bool writeFile(const char* path, const std::string& text)
{
    FILE* f = std::fopen(path, "wb");
    if (f == nullptr) {
        std::fprintf(stderr, "tarvo-icongen: cannot write %s\n", path);
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: tarvo-icongen <output.h> <output.cpp>\n");
        return 2;
    }
    std::string header = "#pragma once\n// Generated by tarvo-icongen: the toolkit's compiled-in icons.\n\n"
                         "#include \"graphicsapi/ScrBitmap.h\"\n\n";
    std::string source = "// Generated by tarvo-icongen.\n#include \"ui/ToolkitIcons.h\"\n\nnamespace {\n\n";
    std::string records;
    char line[160];
    for (const Icon& icon : kIcons) {
        Canvas canvas(icon.width, icon.height, icon.key);
        if (icon.draw != nullptr)
            icon.draw(canvas);
        else
            drawArt(canvas, icon.art);
        std::snprintf(line, sizeof line, "// %d x %d, key colour 0x%04X\nextern ScrBitmap %s;\n", icon.width, icon.height,
                      icon.key, icon.name);
        header += line;
        std::snprintf(line, sizeof line, "const uint16_t %sPixels[%d] = {", icon.name, icon.width * icon.height);
        source += line;
        for (size_t i = 0; i < canvas.px.size(); ++i) {
            std::snprintf(line, sizeof line, "%s0x%04X,", i % 12 == 0 ? "\n    " : " ", canvas.px[i]);
            source += line;
        }
        source += "\n};\n\n";
        std::snprintf(line, sizeof line, "ScrBitmap %s = {%d, %d, 0x%04X, %sPixels};\n", icon.name, icon.width, icon.height,
                      icon.key, icon.name);
        records += line;
    }
    source += "} // namespace\n\n" + records;
    return writeFile(argv[1], header) && writeFile(argv[2], source) ? 0 : 1;
}
