#pragma once
// What every icon art file of tarvo-icongen shares: the canvas, the palette of text art and the
// icon record. Each art file adds its icons with one add...Icons function.

#include <cstdint>
#include <string>
#include <vector>

namespace icongen {

struct Rgb {
    uint8_t r, g, b;
};

// The stored screen colour of a 24-bit colour.
inline uint16_t stored(Rgb c)
{
    return static_cast<uint16_t>((c.b & 0xF8) << 5 | (c.g & 0xE0) >> 5 | (c.g & 0x18) << 11 | (c.r & 0xF8));
}

using Pixels = std::vector<uint16_t>;

struct Canvas {
    int w, h;
    uint16_t key;
    Pixels px;
    Canvas(int width, int height, uint16_t keyColor) : w(width), h(height), key(keyColor), px(width * height, keyColor)
    {}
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

inline constexpr PaletteEntry kPalette[] = {
    {'#', {40, 40, 48}},    {'o', {120, 124, 132}}, {'w', {250, 250, 250}},
    {'l', {214, 218, 224}}, {'b', {60, 100, 170}},  {'s', {170, 176, 186}},
};

void drawArt(Canvas& canvas, const std::vector<std::string>& rows);

// Strokes the drawn icons share: a one-pixel line and a ring two pixels wide at its radius.
void drawLine(Canvas& canvas, int x0, int y0, int x1, int y1, uint16_t color);
void drawRing(Canvas& canvas, int cx, int cy, int radius, uint16_t color);
// The toolkit's button plate (the message boxes' answers), light blue or, chosen, light yellow.
void drawButtonPlate(Canvas& canvas, bool chosen);
// The video archive's copy from the internal memory to the USB drive (toUsb) or back.
void drawStoreCopy(Canvas& canvas, bool toUsb);

struct Icon {
    const char* name;
    int width;
    int height;
    uint16_t key;
    void (*draw)(Canvas&);
    std::vector<std::string> art;
};

using IconTable = std::vector<Icon>;

// One function per art file; IconGen.cpp calls those of a set in this order.
void addToolkitIcons(IconTable& icons);
void addMessageIcons(IconTable& icons);
void addListIcons(IconTable& icons);
void addScrollIcons(IconTable& icons);
void addKeyboardIcons(IconTable& icons);
void addSelectorIcons(IconTable& icons);
void addDatumStepIcons(IconTable& icons);
void addFeatureIcons(IconTable& icons);
// Called by addFeatureIcons: the planes and solids of the same set.
void addSolidFeatureIcons(IconTable& icons);
void addCreateIcons(IconTable& icons);
// The main screens' tool bar and extra menu.
void addToolBarIcons(IconTable& icons);
// The tolerance windows' limits and radius/diameter buttons.
void addToleranceIcons(IconTable& icons);
// The star holder's tip selector.
void addProbeIcons(IconTable& icons);
// The program steps' row icons and the program view's copy button.
void addProgramIcons(IconTable& icons);
// The video configuration's tool buttons.
void addVideoIcons(IconTable& icons);
// The video archive's folder view, side bar and text entry.
void addArchiveIcons(IconTable& icons);
// The markup properties dialog's faces and overlays.
void addArchiveDialogIcons(IconTable& icons);

}  // namespace icongen
