#pragma once
// A links object lets a lower module ask a higher one; its defaults stand in until the program
// installs the product's implementation. In the running program a default that is reached says
// so once, "<Links>::<function> not connected", so a missing connection shows in the log instead
// of passing silently. Outside the running program (unit tests of one module) the defaults stay
// quiet.

// Logs "<function> not connected" the first time the name is seen while notices are on. The
// name is kept by pointer: pass a string literal.
void logNotConnected(const char* function);

// The program turns the notices on when it wires its modules and off when it restores the
// defaults; turning them on forgets the names already logged.
void setNotConnectedNotices(bool on);
bool notConnectedNotices();
