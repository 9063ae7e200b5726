#pragma once
// The feature model the record harnesses read into: settings in a sandbox, the start-up frames, an
// empty datum and feature list. Made once per process, before the first input.

#include "FuzzSupport.h"
#include "features/FeatureList.h"
#include "geometry/Datum.h"
#include "geometry/RefFrame.h"
#include "geometry/SettingsSandbox.h"

namespace fuzz {

inline void setUpFeatureModel()
{
    home();
    static SettingsSandbox* settings = new SettingsSandbox;
    (void)settings;
    installStartupRefFrames();
    gDatum = new Datum;
    gFeatureList = new FeatureList;
}

}  // namespace fuzz
