#pragma once
// The simulated stage's scene: what the demonstration pictures show and what the simulated
// camera sees. Its geometry is fixed and known, so that edge detection, circle fits and focus
// can be checked against exact answers.
//
// Coordinates are picture pixels of the 1000 x 800 demonstration picture, x to the right, y
// downwards; pixel (i, j) shows the scene at its centre (i + 0.5, j + 0.5). The scene goes on
// past the picture's border with its background.
//
// Flat scene (demo.bmp, the video machine): a dark plate on the bright back light, with three
// bright holes and a 45-degree chamfer, a dark disc beside it, and a focus star.
// Three-dimensional scene (demo3d.bmp): a bright block seen from above on a dark table, with
// three dark bores and a grey step, and the same focus star.

#include <cstdint>

namespace demoscene {

constexpr int kPictureWidth = 1000;
constexpr int kPictureHeight = 800;

enum Scene : int32_t { kFlat = 0, kFull3d = 1 };

struct Circle {
    double cx;
    double cy;
    double r;
};

struct Box {
    double left;  // inclusive
    double top;
    double right;  // exclusive
    double bottom;
};

// Flat scene.
constexpr uint32_t kBackLight = 0xF0F0F0;
constexpr uint32_t kPartColor = 0x202020;
constexpr Box kPlate = {200, 150, 800, 650};
// Points with x + y at or above this value are cut off the plate.
constexpr double kChamferSum = 1300;
constexpr Circle kHoles[3] = {{350, 300, 60}, {650, 300, 40}, {500, 480, 100}};
constexpr Circle kDisc = {100, 650, 50};

// Three-dimensional scene.
constexpr uint32_t kTableColor = 0x303030;
constexpr uint32_t kBlockColor = 0xC8C8C8;
constexpr uint32_t kStepColor = 0x808080;
constexpr uint32_t kBoreColor = 0x101010;
constexpr Box kBlock = {150, 100, 850, 700};
constexpr Box kStep = {600, 560, 850, 700};
constexpr Circle kBores[3] = {{300, 250, 80}, {700, 250, 50}, {450, 480, 120}};

// The focus star, in both scenes: kStarSpokes dark wedges on white inside the circle.
constexpr Circle kStar = {890, 140, 80};
constexpr int kStarSpokes = 16;
constexpr uint32_t kStarLight = 0xFFFFFF;
constexpr uint32_t kStarDark = 0x000000;

// The scene's colour (0x00RRGGBB) at a point.
uint32_t sceneColor(Scene scene, double x, double y);

// Pixel (i, j) of the picture, sampled at its centre.
inline uint32_t picturePixel(Scene scene, int i, int j) { return sceneColor(scene, i + 0.5, j + 0.5); }

// The largest blur renderView applies, in pixels.
constexpr int kMaxBlur = 64;

// A view of width x height pixels whose top-left pixel shows the scene at (x0 + 0.5, y0 + 0.5):
// the defocused view, every pixel the mean of the (2 r + 1) x (2 r + 1) sharp pixels around it,
// r the blur rounded to whole pixels (0 is sharp, at most kMaxBlur). Rows top-down into out.
void renderView(Scene scene, double x0, double y0, int width, int height, double blur, uint32_t* out);

}  // namespace demoscene
