#pragma once
// The setup's keys that the settings table does not make and that code outside the setup
// settings reads: the stored password record (section 3) and the NIST test switch (section 11).

#include "storage/SettingKey.h"

struct SetupKeys {
    // A digest record, or the text an older image kept.
    static constexpr BlockKey kPassword{3, "Password"};
    // A byte; not 0 runs the test point instead of a measured one.
    static constexpr SettingKey<uint8_t> kNistTest{11, "NistTest", 0};
};
