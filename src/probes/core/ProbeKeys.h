/*
 * Ties each stored probe value to its section, name and the default read when nothing is stored,
 * so that reading and writing share one definition. The names identify the stored values: renaming
 * one leaves the saved value unread and brings the default back.
 */
#pragma once
// The probes' keys of settings section 7: the touch probe's settings, the stored holder and its
// tip count.

#include "storage/SettingKey.h"

struct ProbeKeys {
    static constexpr uint16_t kSection = 7;

    static constexpr SettingKey<double> kDebounceTime{kSection, "mDebounceTime", 0.02};
    static constexpr SettingKey<double> kDelayTime{kSection, "mDelayTime", 0.1};
    static constexpr SettingKey<double> kDirectionThreshold{kSection, "mDirectionThreshold", 0.1};
    static constexpr SettingKey<bool> kActiveLevel{kSection, "mActiveLevel", true};
    static constexpr SettingKey<int32_t> kProbeHolder{kSection, "mProbeHolder", 0};
    static constexpr SettingKey<double> kQualificationSphereDiameter{kSection, "mQualificationSphereDiameter", 0.0};
    static constexpr SettingKey<bool> kQualifyAtStartup{kSection, "mQualifyAtStartup", false};
    static constexpr SettingKey<bool> kProbeAutoSensing{kSection, "mProbeAutoSensing", true};
    static constexpr SettingKey<double> kProbeAutoSensingDistance{kSection, "mProbeAutoSensingDistance", 1.0};
    static constexpr SettingKey<bool> kFindQualSphereAtStartup{kSection, "mFindQualSphereAtStartup", false};
    // ProbeHolderManager::qualify() takes three zeros as a position not yet known and fills them
    // from the first tip it qualifies, so the three belong together.
    static constexpr SettingKey<double> kQualSphereX{kSection, "mQualSphereX", 0.0};
    static constexpr SettingKey<double> kQualSphereY{kSection, "mQualSphereY", 0.0};
    static constexpr SettingKey<double> kQualSphereZ{kSection, "mQualSphereZ", 0.0};
    static constexpr SettingKey<bool> kHardProbe{kSection, "mHardProbe", false};
    static constexpr SettingKey<double> kStackLength{kSection, "mStackLength", 0.0};
    // The limit itself already counts as too much: at 0.01 a form of 0.01 brings the message,
    // 0.009 does not.
    static constexpr SettingKey<double> kMaxFormError{kSection, "mMaxFormError", 0.01};

    // Guards the holder record: load() stops here before it reads the tag, and save() writes it
    // first.
    static constexpr SettingKey<bool> kSectionValid{kSection, "ProbeSectionValid", false};
    static constexpr StringKey kHolderTag{kSection, "ProbeHolderTag", ""};
    // Per holder: "PrbNumTips0".
    static constexpr SettingKey<int32_t> kTipCount{kSection, "PrbNumTips", 0};
};
