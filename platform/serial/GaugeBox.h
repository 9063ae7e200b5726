#pragma once
// A simulated gauge interface box, the peer of an emulated serial port: it reads the X, Y and Z
// scales of the stage it is given and answers the box's requests, each a line ended by CR or LF:
//   "A"   -> "X:+0012.3455,Y:-0003.1000,Z:+0000.0000" CR LF, the readings in millimetres with as
//            many decimals as the scale's resolution needs; an axis past +-9999 mm reads "<axis> F30"
//            (the box's overflow reply) in place of the values;
//   "C0"  -> clears the box's errors, answered with "C0" CR LF;
// other lines are ignored, as the box does. The answer is there as soon as its request's line end
// has arrived. The box keeps no clock of its own: what it reads is the stage at that moment.
//
// Used by one thread at a time (the port's writer thread once attached).

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// A device at the other end of an emulated port: the bytes the port sends and what it answers.
class SerialPeer {
public:
    virtual ~SerialPeer() = default;
    virtual void receive(uint8_t byte) = 0;
    // The next answer byte; false while there is none.
    virtual bool take(uint8_t& byte) = 0;
};

class GaugeBox : public SerialPeer {
public:
    // The stage's X, Y and Z in its own units; false when it cannot say (the box then answers
    // nothing, as a box without scales).
    using StageReader = bool (*)(int32_t units[3]);

    static constexpr std::size_t kLineLimit = 64;
    static constexpr double kOverflowMm = 9999.0;

    // mmPerUnit: the length of one stage unit, the scales' resolution.
    GaugeBox(StageReader reader, double mmPerUnit);

    void receive(uint8_t byte) override;
    bool take(uint8_t& byte) override;

    // The reply to "A" for the given readings (without the line end).
    static std::string valueReply(const int32_t units[3], double mmPerUnit);
    // Decimals that show one unit of the resolution exactly (at most 6).
    static int decimalsFor(double mmPerUnit);

private:
    void handleLine();

    StageReader mReader;
    double mMmPerUnit;
    std::string mLine;
    bool mOverlong = false;
    std::string mAnswer;
    std::size_t mAnswerPos = 0;
};

}  // namespace platform
