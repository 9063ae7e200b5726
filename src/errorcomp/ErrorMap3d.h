#pragma once
// The three-dimensional error map: for each linear axis a table of the six errors of its carriage
// (translations TX, TY, TZ in mm, rotations RX, RY, RZ in radians) over the axis travel, and the
// squareness of the three axis pairs. When the user switches it on it is the machine's only
// correction. Positions outside a table take the values held at its ends.
//
// Kept key by key in section 23 of the settings image, and exchanged as "kvlemap.txt" in
// micrometres and micrometres per metre.

#include <cstdint>

#include "posvec/PosVec.h"
#include "posvec/Vec3.h"

class ErrorMap3d {
public:
    static constexpr int32_t kRows = 101;
    static constexpr int32_t kColumns = 6;  // TX TY TZ RX RY RZ
    static constexpr uint32_t kDataBytes = kRows * kColumns * 8;
    static constexpr uint16_t kSection = 23;

    struct Table {
        double start = 0.0;
        double end = 1000.0;
        double increment = 10.0;
        double data[kRows][kColumns] = {};
    };

    ErrorMap3d() = default;

    // Reads section 23 (a stored table that breaks the limits, or a value that is not finite, is
    // refused with a log line), then registers the import and export commands.
    void loadFromSram();
    void saveToSram() const;

    bool isEnabled() const { return mUserEnabled; }
    void setEnabled(bool enabled) { mUserEnabled = enabled; }
    // Enabled and X, Y and Z referenced: only then does the map correct.
    bool isActive() const;
    void getOffsets(double& x, double& y, double& z) const;
    void setOffsets(double x, double y, double z);
    int32_t getStackingOrder() const { return mStackingOrder; }
    void setStackingOrder(int32_t order) { mStackingOrder = order; }
    // Pairs 0 XY, 1 YZ, 2 ZX.
    double getSquareness(int32_t pair) const { return mSquareness[pair < 0 || pair > 2 ? 0 : pair]; }
    void setSquareness(int32_t pair, double value);
    // Axes 0 X, 1 Y, 2 Z; any other index is Z.
    Table& table(int32_t axis) { return mTables[axis < 0 || axis > 2 ? 2 : axis]; }
    const Table& table(int32_t axis) const { return mTables[axis < 0 || axis > 2 ? 2 : axis]; }

    double interpolate(int32_t axis, int32_t column, double position) const;
    bool correct(const PosVec& raw, PosVec& out, const Vec3& leverArm) const;
    bool correctVec(const PosVec& position, PosVec& target, const Vec3& leverArm) const;

    // "kvlemap.txt" on the USB drive. The import reads into a copy and takes it only when the
    // whole file was read; a refused file changes nothing. cut: refused as it ends early (inside
    // its last line or before a line it needs).
    bool importText();
    bool importText(bool& cut);
    bool exportText() const;

    // The numbers of the file: the next number of the line, which then loses it; 0 and the line
    // unchanged when it holds no digit.
    static double takeNumber(char* line);
    static double takeMicrometres(char* line) { return takeNumber(line) * 0.001; }
    static double takePerMillion(char* line) { return takeNumber(line) * 1e-6; }
    static char firstNonBlank(const char* line);
    // The number of steps of a table, or -1 when it is not a whole number of increments (within
    // 1e-6) or breaks the table's limits; logs why.
    static int32_t tableSteps(char letter, double start, double end, double increment);

private:
    bool mUserEnabled = false;
    int32_t mStackingOrder = 0;
    double mOffset[3] = {};
    double mSquareness[3] = {};  // XY, YZ, ZX
    Table mTables[3];
};

extern ErrorMap3d gErrorMap3d;

// The commands "Import 3D Error Comp" and "Export 3D Error Comp".
void registerErrorMapCommands();
