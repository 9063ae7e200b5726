#pragma once
// The camera as the position conversion reads it: the current magnification, the stored skew and
// crosshair offset, and the edge tool's find at the crosshair. The wiring installs it.

class ConversionCamera;

ConversionCamera& videoConversionCamera();
