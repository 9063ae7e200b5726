#pragma once
// What a tolerance shows: its values as a record, filled by its class in one pass. A value no class
// of its kind gives is kTolMissing, a reference no kind names "DNA". Lengths in millimetres,
// angles in radians, rounded to the display as the windows, reports and outputs show them.

constexpr double kTolMissing = 99999999.0;

// A plus-minus quantity: nominal, actual, actual minus nominal and the limits (not the zones).
struct TolFigures {
    double nominal = kTolMissing;
    double actual = kTolMissing;
    double deviation = kTolMissing;
    double upper = kTolMissing;
    double lower = kTolMissing;
};

// A single-zone quantity: its actual, its zone and the reference feature's name.
struct TolZone {
    double actual = kTolMissing;
    double zone = kTolMissing;
    const char* reference = "DNA";
};

struct TolValues {
    TolFigures x, y, z;
    TolFigures xDist, yDist, zDist, lDist;
    TolFigures angle, radius, diameter, length, width;
    TolZone truePosition, form, runout, parallelism, perpendicularity, angularity, concentricity;
    // The true position's limits and the bonus a material condition allows.
    double truePositionUpper = kTolMissing;
    double truePositionLower = kTolMissing;
    double bonus = kTolMissing;
    double angularityNominal = kTolMissing;
};
