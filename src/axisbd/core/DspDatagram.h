#pragma once
// The 72-byte datagram the CNC boards' drivers carry: a 32-bit status, a 32-bit id, the command
// word (command code in the upper eleven bits, word count 0-31 in the lower five) and 31 data
// words. On the wire every field is little-endian, written and read one by one.

#include <cstdint>

struct DspDatagram {
    static constexpr int kDataWords = 31;
    static constexpr int kBytes = 72;

    uint32_t status = 0;
    uint32_t id = 0;
    uint16_t command = 0;
    uint16_t data[kDataWords] = {};

    uint16_t code() const { return uint16_t(command & 0xFFE0); }
    int32_t wordCount() const { return command & 0x1F; }
};

void encodeDatagram(const DspDatagram& datagram, uint8_t bytes[DspDatagram::kBytes]);
void decodeDatagram(const uint8_t bytes[DspDatagram::kBytes], DspDatagram& datagram);
