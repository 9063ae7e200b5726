/*
 * Keeps one current listener that starts as a do-nothing object, so callers can notify it without
 * testing for null.
 */
#include "misc/SetupSettingsListener.h"

namespace {

SetupSettingsListener gSilentListener;
SetupSettingsListener* gListener = &gSilentListener;

}  // namespace

SetupSettingsListener& setupSettingsListener() { return *gListener; }

void setSetupSettingsListener(SetupSettingsListener* listener)
{
    gListener = listener != nullptr ? listener : &gSilentListener;
}
