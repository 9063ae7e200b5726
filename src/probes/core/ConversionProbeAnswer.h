#pragma once
// The probe tip as the position conversion reads it: the holder manager's current tip. The wiring
// installs it.

class ConversionProbe;

ConversionProbe& holderConversionProbe();
