#include "services/Setup.h"

#include "module/NotConnected.h"

namespace {

Setup gDefaultSetup;
Setup* gSetup = &gDefaultSetup;

}  // namespace

Setup& setupCentre() { return *gSetup; }

void setSetupCentre(Setup* setupCentre) { gSetup = setupCentre != nullptr ? setupCentre : &gDefaultSetup; }
