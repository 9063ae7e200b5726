// The stored setup settings' accessors and load steps, made at configure time from
// assets/settings/setup.tsv by tools/settingsgen.
#include "misc/AxisKey.h"
#include "misc/SetupSettings.h"
#include "misc/SetupSettingsListener.h"
#include "misc/SystemConfig.h"
#include "storage/SramApi.h"

#include "SetupSettingsTable.inc"
