#pragma once
// The probes' answers to what the lower modules ask of them: the main screens' probe settings,
// manager flags and probe button, the measurement's touch-probe points, and the geometry's
// current tip. The program's wiring installs them; the Teach Probe window's functions of the main
// screens' links are not answered here.

class MainProbeLinks;
class MeasureProbeLinks;
class ProbeLinks;

MainProbeLinks& probesMainLinks();
MeasureProbeLinks& probesMeasureLinks();
ProbeLinks& probesGeometryLinks();

// "Start Tarvo Event": the holder manager, unless an earlier start in this process made it.
void startProbeHolderManager();
