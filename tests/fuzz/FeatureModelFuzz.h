#pragma once
// The feature model the record harnesses read into: settings in a sandbox, the start-up frames, an
// empty datum and feature list. Made once per process, before the first input.

#include "FuzzSupport.h"
#include "features/core/FeatureList.h"
#include "geometry/core/Datum.h"
#include "geometry/core/RefFrame.h"
#include "geometry/core/SettingsSandbox.h"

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
