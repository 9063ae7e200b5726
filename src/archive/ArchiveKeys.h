#pragma once
// The archive's keys of settings section 14 (beside the video's, which it reads through theirs).

#include "storage/SettingKey.h"

struct ArchiveKeys {
    static constexpr uint16_t kSection = 14;

    // Seven 32-bit properties, little-endian.
    static constexpr BlockKey kProperties{kSection, "VA_Props"};
    static constexpr SettingKey<int16_t> kTextBoxType{kSection, "VA_TextBoxType", 1};
    static constexpr SettingKey<uint16_t> kTextBoxWidth{kSection, "VA_TextBoxWidth", 166};
    static constexpr SettingKey<int32_t> kJpegQuality{kSection, "VA_JpegQuality", 75};
    static constexpr BlockKey kStorageTable{kSection, "VA_StorageTable"};
    static constexpr SettingKey<bool> kArchiveCrosshair{kSection, "VA_ArchiveCrosshair", false};
    static constexpr SettingKey<int32_t> kNextId{kSection, "VA_NextId", 1};
};
