#pragma once
// What the servo PID page and the CNC test page share: the test home, the live velocity averages,
// the live value readout of one axis, and the random-move test that the board event dispatch
// drives from one move end to the next.

#include <cstdint>

class Control;
class PosVec;

// The mean of the last size - 1 samples: the ring keeps one slot free.
class MovingAverage {
public:
    static constexpr int32_t kMaxSize = 1024;

    MovingAverage() = default;
    explicit MovingAverage(int32_t size) { setSize(size); }

    // Clamped to 2..1024; empties the ring.
    void setSize(int32_t size);
    // Empties the ring; the average keeps its last value.
    void reset();
    void add(double sample);
    int32_t count() const;
    double average() const { return mAverage; }

private:
    double mSamples[kMaxSize] = {};
    int32_t mSize = 2;
    int32_t mHead = 0;
    int32_t mTail = 0;
    double mSum = 0.0;
    double mAverage = 0.0;
};

// X, Y, Z in millimetres of the current coordinate system, Q in radians; set only by the pages'
// SetHome buttons, never stored.
extern double gTestHomePosition[4];
// The live velocities' averages, each over a window of 32 from the start of the program on.
extern MovingAverage gAxisVelocityAverage[4];

// The X, Y, Z counts of a position of the current coordinate system; false, nothing written,
// without a datum or a current coordinate system (a move there would go anywhere).
bool testPositionToCounts(const PosVec& position, double counts[3]);
// The Q counts of an angle; false as above.
bool testAngleToCounts(double angle, double& counts);

// The fields of one axis's live values, in the order shown: position from the test home,
// velocity, average velocity, maximum velocity, following error, maximum following error,
// drive voltage. A null field is skipped.
enum LiveField : int32_t {
    kLivePosition,
    kLiveVelocity,
    kLiveAverage,
    kLiveMaxVelocity,
    kLiveFollowError,
    kLiveMaxFollowError,
    kLiveVoltage,
    kLiveFieldCount
};
// Asks the board (waiting up to its query time); a board that does not answer leaves all but
// the position as they were.
void showLiveValues(int32_t axis, Control* const fields[kLiveFieldCount]);

class RandomMoveTest {
public:
    bool isRunning() const { return mRunning; }
    // The move ranges from the test homes and distances of the shown axes, then the first move.
    // Without a current coordinate system nothing moves and the test stays stopped.
    void start();
    void nextMove();
    // Stops the test and all motion.
    void stop();

    double low(int32_t axis) const { return mLow[axis]; }
    double span(int32_t axis) const { return mSpan[axis]; }

private:
    // 0 to 32767.
    int32_t draw();

    bool mRunning = false;
    double mLow[4] = {};
    double mSpan[4] = {};
    uint32_t mSeed = 1;
};

extern RandomMoveTest gRandomMoveTest;
