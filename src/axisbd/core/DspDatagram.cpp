/*
 * Moves a datagram to and from its wire bytes with one cursor that each helper advances. Encoding
 * and decoding must visit the fields in the same order, 4 + 4 + 2 + 31 x 2 = 72 bytes.
 */
#include "axisbd/core/DspDatagram.h"

namespace {

void put16(uint8_t*& p, uint16_t v)
{
    *p++ = uint8_t(v);
    *p++ = uint8_t(v >> 8);
}

void put32(uint8_t*& p, uint32_t v)
{
    put16(p, uint16_t(v));
    put16(p, uint16_t(v >> 16));
}

uint16_t get16(const uint8_t*& p)
{
    uint16_t v = uint16_t(p[0] | p[1] << 8);
    p += 2;
    return v;
}

uint32_t get32(const uint8_t*& p)
{
    // The low half is read in its own statement because two get16 calls in one expression have no
    // fixed order.
    uint32_t low = get16(p);
    return low | uint32_t(get16(p)) << 16;
}

}  // namespace

void encodeDatagram(const DspDatagram& d, uint8_t bytes[DspDatagram::kBytes])
{
    uint8_t* p = bytes;
    put32(p, d.status);
    put32(p, d.id);
    put16(p, d.command);
    for (uint16_t w : d.data)
        put16(p, w);
}

void decodeDatagram(const uint8_t bytes[DspDatagram::kBytes], DspDatagram& d)
{
    const uint8_t* p = bytes;
    d.status = get32(p);
    d.id = get32(p);
    d.command = get16(p);
    for (uint16_t& w : d.data)
        w = get16(p);
}
