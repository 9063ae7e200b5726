#pragma once
// A DSP board's side of the datagram exchange: a command or query goes out whole or not at all,
// and the guards every command group applies before it sends (the board's capability kinds, the
// PCI-only commands, the per-axis codes and the axis form; see CncBd.h). The link asks the board
// it serves what the board is, so it holds the board and the board's log.

#include "axisbd/core/DspComm.h"

#include <initializer_list>

class AxBdLog;
class CncBd;
class DspWords;

// Like commands (the axes, lines, lamps, channels of one setting) have codes 0x20 apart from the
// first one's, the table's step between command codes.
constexpr uint16_t dspNthCode(uint16_t first, int32_t n) { return uint16_t(first + 0x20 * n); }

// Bit i of the word is the i-th flag.
constexpr uint16_t dspFlags(std::initializer_list<bool> bits)
{
    uint16_t w = 0;
    int i = 0;
    for (bool b : bits)
        w = uint16_t(w | (b ? 1u << i : 0u)), ++i;
    return w;
}

class DspLink {
public:
    constexpr DspLink(CncBd& board, AxBdLog& log) : mBoard(board), mLog(log) {}
    DspLink(const DspLink&) = delete;
    DspLink& operator=(const DspLink&) = delete;

    DspComm& comm() { return mDsp; }
    AxBdLog& log() { return mLog; }

    // The words go out as given; a spoiled set is logged and not sent.
    bool command(uint16_t code, const DspWords& words);
    // The reply's words in reply (room for 31) and their number in count.
    bool query(uint16_t code, const DspWords& words, uint16_t* reply, int32_t& count);

    bool allowed(int32_t kind);
    bool isPciBoard();
    bool motionOrZoom() { return allowed(0) || allowed(2); }
    bool axisAllowed(int32_t axis) { return (axis >= 0 && axis <= 3 && allowed(0)) || (axis == 4 && allowed(2)); }
    bool pciOnly(const char* operation);
    // The code of the axis form; on a PCI board the axis goes first into words.
    uint16_t axisForm(uint16_t base, int32_t axis, DspWords& words);
    bool perAxis(int32_t axis, const char* operation);
    // A float of a reply into lastGood when it is finite; otherwise logged and lastGood kept.
    // Answers lastGood.
    double replyFloat(const uint16_t* words, double& lastGood, const char* what);
    // Waits at least ms milliseconds.
    void delay(uint32_t ms);

private:
    CncBd& mBoard;
    AxBdLog& mLog;
    DspComm mDsp;
};
