#pragma once
// The point print file: every point a probe, the optical edge, the video crosshair or a device
// record enters is appended to "otprint.txt" on the drive as one record in the format of the
// "SendOnEdge" setting (0 or anything outside 1-11: nothing is written):
//   1       Standard: one line per axis, "X%8.4lf", "Y..." and "Z..." with a Z axis;
//   2, 3    Brannholt: "N", a blank, a four-digit point number and three fields of a sign, the
//           digits and 2 or 3 decimals, 36 characters, in inches while the display is in inches;
//   4 to 7  Vesk: X, Y, Z with a Z axis, a zero Q field with a Q axis, "+0000013";
//   8, 9    P-T: Vesk without the Q field;
//   10, 11  Tolvar: "N9X%xY%x" (and "Z%xI" with a Z axis) of the coordinates times 2000.
// Coordinates are the point's position in millimetres. Every record (every line of a Standard
// record) opens the file for appending and closes it again; the file is never truncated.

#include <cstdint>

class ProbedPt;
class PosVec;

// The point number of the Brannholt records: 0 at start-up, 0 again after 9999.
extern int32_t gPrintPointCounter;

void writePointToPrintFile(const ProbedPt& point);

// The record of a position in a format, without writing it; false for format 0 or one outside
// 1-11, and for a coordinate that is not finite. A Standard record holds its two or three lines.
bool formatPrintRecord(int32_t format, const PosVec& position, char* out, uint32_t size);
