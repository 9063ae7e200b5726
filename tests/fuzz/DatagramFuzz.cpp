// The CNC boards' 72-byte datagrams and the values of their replies: a datagram read from the
// driver writes back to the same bytes, and the reply's floats are refused unless finite.
#include "FuzzSupport.h"

#include "axisbd/core/DspDatagram.h"
#include "axisbd/core/DspWords.h"

#include <cmath>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < DspDatagram::kBytes)
        return 0;
    DspDatagram datagram;
    decodeDatagram(data, datagram);
    uint8_t again[DspDatagram::kBytes];
    encodeDatagram(datagram, again);
    if (std::memcmp(again, data, DspDatagram::kBytes) != 0) {
        std::fprintf(stderr, "round trip broken: a datagram writes back to other bytes\n");
        std::abort();
    }
    // Every float of the reply, as a command value: a finite one goes out as read, no other.
    for (int32_t word = 0; word + 1 < DspDatagram::kDataWords; ++word) {
        const double value = dspFloat(datagram.data + word);
        DspWords words;
        words.real(value);
        if (words.isValid() != std::isfinite(value) ||
            (words.isValid() && std::memcmp(words.words(), datagram.data + word, 4) != 0)) {
            std::fprintf(stderr, "round trip broken: a reply float does not go out as read\n");
            std::abort();
        }
    }
    return 0;
}

void fuzzSeeds(const char* folder)
{
    DspDatagram datagram;
    datagram.status = 1;
    datagram.id = 0x12345678;
    datagram.command = 0xED60 | 8;
    DspWords words;
    words.real(1.5).real(-2.25).real(1e30).real(0.0);
    std::memcpy(datagram.data, words.words(), sizeof(uint16_t) * words.count());
    uint8_t bytes[DspDatagram::kBytes];
    encodeDatagram(datagram, bytes);
    fuzz::writeFile(std::string(folder) + "/joystick_reply.bin", bytes, sizeof bytes);
    datagram.data[1] = 0x7FC0;  // NaN
    encodeDatagram(datagram, bytes);
    fuzz::writeFile(std::string(folder) + "/nan_reply.bin", bytes, sizeof bytes);
}
