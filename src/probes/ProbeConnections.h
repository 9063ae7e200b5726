#pragma once
// The probes' answers to what the lower modules ask of them: the main screens' probe settings,
// manager flags and probe button, the measurement's touch-probe points, and the geometry's
// current tip, and the Teach Probe window. The program's wiring installs them.

class MainProbeLinks;
class MeasureProbeLinks;
class ProbeLinks;

MainProbeLinks& probesMainLinks();
MeasureProbeLinks& probesMeasureLinks();
ProbeLinks& probesGeometryLinks();

// "Start Tarvo Event": the holder manager, unless an earlier start in this process made it.
void startProbeHolderManager();
