#pragma once
// Where the board's event dispatch sends the part position of each optical-edge point while the
// host has switched the position-on-edge output on, in its own words: one line at a time, the X
// and then the Y value. The serial output answers (port 0); the wiring installs it. Until then
// nothing is attached and the lines go nowhere.

class EdgePositionOutput {
public:
    virtual ~EdgePositionOutput() = default;

    // A zero-terminated line, its end included.
    virtual void sendLine(const char*) {}
};

// The output in use; never null. The object is not owned; null puts the unattached one back.
EdgePositionOutput& edgePositionOutput();
void setEdgePositionOutput(EdgePositionOutput* output);
