#pragma once
// The transfer protocol's frames as a host builds and reads them.
#include "serial/Rs232ProgrammingDevice.h"

#include <cstdint>
#include <string>

struct TransferReply {
    int32_t code = -1;
    uint16_t sequence = 0;
    std::string payload;
    bool sound = false;  // the checksum holds
};

// checksum < 0: the right one. A length-0 frame carries a pad byte, counted in the checksum.
inline std::string transferFrame(uint16_t command, uint16_t sequence, const std::string& payload,
                                 int32_t checksum = -1)
{
    const uint16_t length = uint16_t(payload.size());
    const uint16_t sum = checksum >= 0 ? uint16_t(checksum)
                                       : Rs232ProgrammingDevice::checksum(
                                             length, command, sequence,
                                             reinterpret_cast<const uint8_t*>(payload.data()), int32_t(length));
    std::string out = {'~',
                       '~',
                       char(sum & 0xFF),
                       char(sum >> 8),
                       char(length & 0xFF),
                       char(length >> 8),
                       char(command & 0xFF),
                       char(command >> 8),
                       char(sequence & 0xFF),
                       char(sequence >> 8)};
    return out + (payload.empty() ? std::string(1, '\0') : payload);
}

inline uint16_t transferField(const std::string& bytes, std::size_t at)
{
    return uint16_t(uint8_t(bytes[at]) | (uint8_t(bytes[at + 1]) << 8));
}

// Takes one whole reply from the front of the bytes; false (bytes kept) while it is incomplete.
inline bool takeTransferReply(std::string& bytes, TransferReply& out)
{
    if (bytes.size() < 10 || transferField(bytes, 4) > bytes.size() - 10)
        return false;
    const uint16_t length = transferField(bytes, 4);
    out.code = transferField(bytes, 6);
    out.sequence = transferField(bytes, 8);
    out.payload = bytes.substr(10, length);
    out.sound = transferField(bytes, 2) ==
                Rs232ProgrammingDevice::checksum(length, uint16_t(out.code), out.sequence,
                                                 reinterpret_cast<const uint8_t*>(out.payload.data()), int32_t(length));
    bytes.erase(0, 10 + length);
    return true;
}
