#include "services/PartPrograms.h"

#include "module/NotConnected.h"

namespace {

PartPrograms gDefaultPartPrograms;
PartPrograms* gPartPrograms = &gDefaultPartPrograms;

}  // namespace

PartPrograms& partPrograms() { return *gPartPrograms; }

void setPartPrograms(PartPrograms* partPrograms) { gPartPrograms = partPrograms != nullptr ? partPrograms : &gDefaultPartPrograms; }
