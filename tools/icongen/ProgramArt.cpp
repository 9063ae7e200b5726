// The row icons of the send steps: a value line leaving along an arrow (the send step, 31 x 16)
// and the same arrow under a question mark (the send prompt step, 25 x 25). The key colour 0xFFFF
// lets the row show through.
#include "IconArt.h"

namespace icongen {

void addProgramIcons(IconTable& icons)
{
    const IconTable own = {
        {"gSendStepBitmap",
         31,
         16,
         0xFFFF,
         nullptr,
         {
             "...............................",
             "...............................",
             "..########.................b...",
             "..#oooooo#.................bb..",
             "..#wwwwww#.................bbb.",
             "..#oooooo#..bbbbbbbbbbbbbbbbbbb",
             "..#wwwwww#..bbbbbbbbbbbbbbbbbbb",
             "..#oooooo#.................bbb.",
             "..#wwwwww#.................bb..",
             "..#oooooo#.................b...",
             "..########.....................",
             "...............................",
             "..ssssssss..s.s.s.s.s.s.s.s....",
             "...............................",
             "...............................",
             "...............................",
         }},
        {"gSendPromptStepBitmap",
         25,
         25,
         0xFFFF,
         nullptr,
         {
             ".........................", ".........######..........", "........##....##.........",
             ".......##......##........", ".......##......##........", "..............##.........",
             ".............##..........", "............##...........", "...........##............",
             "...........##............", ".........................", "...........##............",
             "...........##............", ".........................", ".........................",
             "....................b....", "....................bb...", "....................bbb..",
             "..bbbbbbbbbbbbbbbbbbbbbb.", "..bbbbbbbbbbbbbbbbbbbbbb.", "....................bbb..",
             "....................bb...", "....................b....", ".........................",
             ".........................",
         }},
    };
    icons.insert(icons.end(), own.begin(), own.end());
}

}  // namespace icongen
