#pragma once
// Frames with known edges for the video tests, made here independently of the camera: a pixel
// (x, y) covers [x - 0.5, x + 0.5) x [y - 0.5, y + 0.5) and shows the mean of the scene over that
// square, found by dense supersampling.

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

struct GreyFrame {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;

    GreyFrame(int32_t w, int32_t h, uint8_t fill = 0) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
    uint8_t& at(int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Each pixel the area mean of value(x, y) over its square, rounded to 8 bits.
inline GreyFrame renderFrame(int32_t w, int32_t h, const std::function<double(double, double)>& value, int32_t sub = 8)
{
    GreyFrame f(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            double sum = 0.0;
            for (int32_t j = 0; j < sub; ++j)
                for (int32_t i = 0; i < sub; ++i)
                    sum += value(x - 0.5 + (i + 0.5) / sub, y - 0.5 + (j + 0.5) / sub);
            f.at(x, y) = static_cast<uint8_t>(std::lround(sum / (sub * sub)));
        }
    return f;
}

// A straight edge through (px, py) whose normal at angle a points from dark to light, blurred by
// a Gaussian of sigma pixels (0: sharp).
struct StraightEdge {
    double px, py, angle;
    double dark, light, sigma;

    double nx() const { return std::cos(angle); }
    double ny() const { return std::sin(angle); }
    double distance(double x, double y) const { return (x - px) * nx() + (y - py) * ny(); }
    double value(double x, double y) const
    {
        double s = distance(x, y);
        double t = sigma > 0 ? 0.5 * std::erfc(-s / (sigma * std::sqrt(2.0))) : (s >= 0 ? 1.0 : 0.0);
        return dark + (light - dark) * t;
    }
};
