#pragma once
// The transfer protocol's frames as a host builds and reads them.
#include "errorcomp/Nlec.h"
#include "serial/Rs232ProgrammingDevice.h"

#include <cstdint>
#include <string>
#include <vector>

struct TransferReply {
    int32_t code = -1;
    uint16_t sequence = 0;
    std::string payload;
    bool sound = false;  // the checksum holds
};

// checksum < 0: the right one. A length-0 frame carries a pad byte, counted in the checksum.
inline std::string transferFrame(uint16_t command, uint16_t sequence, const std::string& payload, int32_t checksum = -1)
{
    const uint16_t length = uint16_t(payload.size());
    const uint16_t sum =
        checksum >= 0
            ? uint16_t(checksum)
            : Rs232ProgrammingDevice::checksum(length, command, sequence,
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

// The data file of a small grid table (2 x 2 stations, 10 mm blocks) as a service program holds
// it, line by line; empty when the table could not be written.
inline std::vector<std::string> sampleGridFile()
{
    T_nlec source;
    source.reset();
    source.setLoaded();
    source.setGridSize(2, 2);
    source.setBlockSize(10, 10);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            source.setStation(r, c, 0.001 * (c + 1), -0.002 * (r + 1));
    std::vector<std::string> lines;
    if (source.beginFileSend() == 0)
        return lines;
    char line[1024];
    for (int32_t result = 1; result == 1;) {
        const char* error = nullptr;
        result = source.writeFile(line, sizeof line, error);
        if (result == 0)
            return {};
        lines.emplace_back(line);
    }
    return lines;
}

// The running sum a download of the lines gives, unsigned bytes.
inline uint16_t byteSum(const std::vector<std::string>& lines)
{
    uint16_t sum = 0;
    for (const std::string& text : lines)
        for (char c : text)
            sum = uint16_t(sum + uint8_t(c));
    return sum;
}
