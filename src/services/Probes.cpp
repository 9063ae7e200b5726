#include "services/Probes.h"

#include "module/NotConnected.h"

namespace {

Probes gDefaultProbes;
Probes* gProbes = &gDefaultProbes;

}  // namespace

Probes& probes() { return *gProbes; }

void setProbes(Probes* probes) { gProbes = probes != nullptr ? probes : &gDefaultProbes; }
