#pragma once
// The panel window: a picture of the unit's front bezel with the 800 x 600 screen set into it
// and the hard keys around it. Both the host and the bezel picture generator take the places
// from here, so the picture and the key areas cannot drift apart.

#include <cstdint>

namespace panel {

constexpr int kWidth = 1274;
constexpr int kHeight = 911;

// Window pixels; a point is on the screen when left <= x < right and top <= y < bottom.
constexpr int kScreenLeft = 66;
constexpr int kScreenTop = 168;
constexpr int kScreenRight = kScreenLeft + 800;
constexpr int kScreenBottom = kScreenTop + 600;

// A key area includes all four edges.
struct KeyArea {
    int32_t code;
    const char* name;   // the key's name in the host PC command protocol
    const char* label;  // what the bezel picture shows
    int left, top, right, bottom;
};

// Key codes 21 to 34 (the remote keys) have no place on the bezel.
constexpr KeyArea kKeys[] = {
    {1, "W1", "WIDE 1", 63, 43, 454, 90},      {2, "W2", "WIDE 2", 478, 43, 870, 90},
    {3, "P", "PRINT", 1160, 42, 1247, 90},     {4, "0", "0", 1116, 417, 1175, 476},
    {5, "1", "1", 1047, 348, 1105, 406},       {6, "2", "2", 1116, 348, 1175, 406},
    {7, "3", "3", 1185, 348, 1244, 406},       {8, "4", "4", 1047, 279, 1105, 336},
    {9, "5", "5", 1116, 279, 1175, 336},       {10, "6", "6", 1185, 279, 1244, 336},
    {11, "7", "7", 1047, 211, 1105, 269},      {12, "8", "8", 1116, 211, 1175, 269},
    {13, "9", "9", 1185, 211, 1244, 269},      {14, ".", ".", 1047, 417, 1105, 476},
    {15, "+", "+/-", 1185, 417, 1244, 476},    {16, "E", "ENTER", 982, 577, 1108, 648},
    {17, "F", "FINISH", 1120, 577, 1245, 648}, {18, "C", "CANCEL", 982, 665, 1108, 712},
    {19, "Q", "QUIT", 1120, 665, 1245, 712},   {20, "!", "PWR", 1154, 765, 1211, 820},
};
constexpr int kKeyCount = static_cast<int>(sizeof kKeys / sizeof kKeys[0]);

constexpr bool onScreen(int x, int y)
{
    return x >= kScreenLeft && x < kScreenRight && y >= kScreenTop && y < kScreenBottom;
}

// The code of the first key area holding the point, 0 for none.
constexpr int32_t keyAt(int x, int y)
{
    for (const KeyArea& k : kKeys)
        if (x >= k.left && x <= k.right && y >= k.top && y <= k.bottom)
            return k.code;
    return 0;
}

}  // namespace panel
