// Draws the front bezel of the unit as the panel window shows it: a dark housing with the
// screen opening and the hard keys, each labelled, at the places of the key table. The
// artwork is plain shapes and a 5 x 7 pixel font, so the picture is the same on every build.
//
//   tarvo-bezelgen <output.bmp>

#include "platform/host/BmpFile.h"
#include "platform/host/PanelLayout.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Paints a panel picture in memory from back to front and writes it out as a bitmap. Picture holds
// the pixels; every shape, down to the single dots of the lettering, goes through its fill, so
// clipping happens in one place. Later fills cover earlier ones, which makes the drawing order
// part of the design: housing, edges, screen frame, opening, keys, then the logo. Geometry and
// labels come from the panel layout, so only colours, bevels and lettering are decided here.
constexpr uint32_t kHousing = 0x3A3E44;
constexpr uint32_t kHousingEdge = 0x24272B;
constexpr uint32_t kScreenFrame = 0x16181A;
constexpr uint32_t kScreenOpening = 0x000000;
constexpr uint32_t kKeyFace = 0xC9CCD1;
constexpr uint32_t kKeyLight = 0xF0F2F4;
constexpr uint32_t kKeyShadow = 0x7A7E85;
constexpr uint32_t kSoftKeyFace = 0x4F6F9A;
constexpr uint32_t kPowerFace = 0xA83232;
constexpr uint32_t kLabel = 0x1A1C1F;
constexpr uint32_t kLabelLight = 0xFFFFFF;
constexpr uint32_t kLogo = 0xD9A441;

struct Glyph {
    char c;
    // Top row first. The drawing loop reads five characters from each row without checking its
    // length, so a new glyph needs seven full rows.
    const char* rows[7];
};

// Columns of '#' are set pixels.
constexpr Glyph kFont[] = {
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}},
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'C', {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'N', {"#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "## ##", "#   #"}},
    {'.', {"     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "}},
    {'+', {"     ", "  #  ", "  #  ", "#####", "  #  ", "  #  ", "     "}},
    {'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
    {'/', {"     ", "    #", "   # ", "  #  ", " #   ", "#    ", "     "}},
    {'!', {"  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "     ", "  #  "}},
    {' ', {"     ", "     ", "     ", "     ", "     ", "     ", "     "}},
};

class Picture {
public:
    // The pixels start out in the housing colour, so no background fill is needed. Widening w
    // first keeps the product out of int arithmetic.
    Picture(int w, int h) : mW(w), mH(h), mPixels(static_cast<std::size_t>(w) * h, kHousing) {}

    // Inclusive corners, clipped.
    void fill(int l, int t, int r, int b, uint32_t c)
    {
        // Clamping the start and testing the end against the picture lets callers pass corners
        // outside it; reversed corners draw nothing.
        for (int y = t < 0 ? 0 : t; y <= b && y < mH; ++y)
            for (int x = l < 0 ? 0 : l; x <= r && x < mW; ++x)
                mPixels[static_cast<std::size_t>(y) * mW + x] = c;
    }

    void key(const panel::KeyArea& k)
    {
        uint32_t face = kKeyFace;
        uint32_t ink = kLabel;
        // Codes up to 2 get the soft-key face and code 20 the power face, both with light
        // lettering to stay readable.
        if (k.code <= 2) {
            face = kSoftKeyFace;
            ink = kLabelLight;
        } else if (k.code == 20) {
            face = kPowerFace;
            ink = kLabelLight;
        }
        fill(k.left - 2, k.top - 2, k.right + 2, k.bottom + 2, kHousingEdge);
        fill(k.left, k.top, k.right, k.bottom, kKeyShadow);
        // The bevel comes from overlap: stopping 3 pixels short leaves shadow at the right and
        // bottom, and the face, inset by 2, leaves light at the left and top.
        fill(k.left, k.top, k.right - 3, k.bottom - 3, kKeyLight);
        fill(k.left + 2, k.top + 2, k.right - 3, k.bottom - 3, face);
        int w = k.right - k.left + 1;
        int h = k.bottom - k.top + 1;
        int len = static_cast<int>(std::strlen(k.label));
        int scale = 5;
        // Takes the largest scale that leaves a margin. For an 80 x 50 key with three letters, 5
        // needs 90 and 4 needs 72 of the 70 pixels allowed, so 3 is used. Scale 1 is accepted even
        // if the label is still too wide.
        while (scale > 1 && (len * 6 * scale > w - 10 || 7 * scale > h - 12))
            --scale;
        // The last letter's blank column is left out so the ink is centred: three letters at scale
        // 3 are 51 wide, not 54.
        int tw = len * 6 * scale - scale;
        text(k.left + (w - tw) / 2, k.top + (h - 7 * scale) / 2, k.label, scale, ink);
    }

    // x and y are the top left corner of the first character. Each cell is six columns wide, five
    // for the glyph and one blank.
    void text(int x, int y, const char* s, int scale, uint32_t c)
    {
        for (; *s != '\0'; ++s, x += 6 * scale) {
            const Glyph* g = nullptr;
            for (const Glyph& candidate : kFont)
                if (candidate.c == *s)
                    g = &candidate;
            // A character without a glyph, such as any lower-case letter, leaves an empty cell,
            // because the loop still advances x.
            if (g == nullptr)
                continue;
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (g->rows[row][col] == '#')
                        fill(x + col * scale, y + row * scale, x + col * scale + scale - 1, y + row * scale + scale - 1,
                             c);
        }
    }

    // Rows run from the top without padding. The pointer is valid only while the Picture lives.
    const uint32_t* data() const { return mPixels.data(); }

private:
    int mW;
    int mH;
    std::vector<uint32_t> mPixels;
};

}  // namespace

// Returns 2 for wrong usage, 1 when the file cannot be written and 0 on success.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.bmp>\n", argv[0]);
        return 2;
    }
    Picture p(panel::kWidth, panel::kHeight);
    p.fill(0, 0, panel::kWidth - 1, 3, kHousingEdge);
    p.fill(0, panel::kHeight - 4, panel::kWidth - 1, panel::kHeight - 1, kHousingEdge);
    p.fill(0, 0, 3, panel::kHeight - 1, kHousingEdge);
    p.fill(panel::kWidth - 4, 0, panel::kWidth - 1, panel::kHeight - 1, kHousingEdge);
    // A recessed frame around the screen opening.
    p.fill(panel::kScreenLeft - 14, panel::kScreenTop - 14, panel::kScreenRight + 13, panel::kScreenBottom + 13,
           kScreenFrame);
    // The screen's right and bottom are exclusive, hence the -1, while key areas include theirs.
    p.fill(panel::kScreenLeft, panel::kScreenTop, panel::kScreenRight - 1, panel::kScreenBottom - 1, kScreenOpening);
    for (const panel::KeyArea& k : panel::kKeys)
        p.key(k);
    p.text(panel::kScreenLeft, panel::kScreenBottom + 40, "TARVO", 8, kLogo);
    if (!writeBmpFile(argv[1], p.data(), panel::kWidth, panel::kHeight)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
