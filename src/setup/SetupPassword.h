#pragma once
// The setup password as the settings image stores it: one record (a digest, or the empty text's),
// compared whole to tell whether storing a password changed it. The same text gives the same
// record, so storing it again changes nothing.

#include <cstdint>

struct PasswordRecord {
    static constexpr uint32_t kCapacity = 128;

    uint8_t bytes[kCapacity] = {};
    uint32_t length = 0;
    bool present = false;

    bool operator==(const PasswordRecord& other) const;
};

PasswordRecord storedPasswordRecord();
