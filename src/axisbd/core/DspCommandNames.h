#pragma once
// The DSP command set by name, for the datagram trace only: one row per command code (the
// command word without its count bits), sorted by code, with the types of its data items in
// order. A row without types decodes every word as a word. The table is data
// (assets/dsp/commands.tsv), generated into code at build time.

#include <cstdint>

struct DspCommandName {
    enum ItemType : uint8_t { kWord = 0, kInt32 = 1, kFloat = 3 };

    uint32_t code;
    const char* name;
    uint8_t items[32];
};

constexpr int32_t kDspCommandNameCount = 199;
extern const DspCommandName gDspCommandNames[kDspCommandNameCount];
