#pragma once
// The pixel size of the current magnification by a straight edge (video tool mode 5): an edge
// taken between two guide lines on one side of the picture, the stage moved along the axis until
// the same edge lies between the guide lines on the other side; the size is the stage travel over
// the edge's travel in the picture. The first position teaches the edge's whole-pixel signature
// and direction; every later row or column must match it.

#include "video/core/EdgeFinder.h"

#include <cstdint>

// Whole-pixel signatures along a row (g_k = I(x + k, y) - I(x - k, y)) or a column.
EdgeGradient rowSignature(int32_t x, int32_t y);
EdgeGradient columnSignature(int32_t x, int32_t y);
int32_t signatureDistance(const EdgeGradient& a, const EdgeGradient& b);

// A search along a row (alongRow: columns start..end at row `line`) or a column.
struct LineEdge {
    double position[2] = {0.0, 0.0};
    double direction[2] = {0.0, 0.0};
    int32_t gradient = 0;
    EdgeGradient signature;
};
// The strongest gradient of the range, when it reaches the threshold from the range's mean;
// gradient holds the strongest value even when the search fails.
bool strongestEdgeAlong(bool alongRow, int32_t start, int32_t end, int32_t line, LineEdge& edge);
// The best match of the taught signature; refused at the range's first pixel or beyond 254.
bool matchEdgeAlong(bool alongRow, int32_t start, int32_t end, int32_t line, const EdgeGradient& taught,
                    const double (&direction)[2], double (&position)[2]);
// The largest signature distance a match may have.
constexpr int32_t kLineMatchMaxDistance = 254;

class LineCalibration {
public:
    enum State : int32_t { kIdle = 0, kYFirst = 1, kYSecond = 2, kXFirst = 3, kXSecond = 4 };

    void startX();
    void startY();
    void tick(int32_t& quality);
    // True when the calibration has finished.
    bool enter();
    bool findLineEdge(double& x, double& y, int32_t& gradient);
    bool finishX();
    bool finishY();
    void reset();
    // Ended by a change of tool mode: as reset, the setup centre not shown again.
    void abandon();
    void drawMarks(bool found, int32_t x, int32_t y);
    void eraseMarks();

    int32_t state() const { return mState; }
    // The picture band searched in the current state: the range and the fixed line.
    bool band(int32_t& start, int32_t& end, int32_t& line) const;

private:
    void start(int32_t state);
    bool finish(int32_t first, int32_t second, int16_t axis, const char* log);
    void drawGuides(uint16_t colour) const;
    bool searchSecond(bool alongRow, int32_t start, int32_t end, int32_t line, double (&mean)[2]);

    int32_t mState = kIdle;
    int32_t mMarkX = 320;
    int32_t mMarkY = 240;
    double mImage[5][2] = {};
    double mWorld[5][3] = {};
    double mDirection[2] = {0.0, 0.0};
    EdgeGradient mTaught;
};
