/*
 * Request bytes gather in mLine until a CR or LF; the finished answer is then built in memory, and
 * take hands it out one byte per call. Each "A" calls the stage reader once, inside receive, so
 * the axes of an answer come from a single reading. Answers not yet taken are kept, and later ones
 * are appended behind them.
 */
#include "platform/serial/GaugeBox.h"

#include <cmath>
#include <cstdio>

namespace platform {

namespace {

constexpr char kAxisLetters[3] = {'X', 'Y', 'Z'};
constexpr int kMaxDecimals = 6;

}  // namespace

GaugeBox::GaugeBox(StageReader reader, double mmPerUnit)
    : mReader(reader), mMmPerUnit(std::isfinite(mmPerUnit) && mmPerUnit > 0 ? mmPerUnit : 0.0005)
{
}

int GaugeBox::decimalsFor(double mmPerUnit)
{
    // 0.0005 becomes 5 after four steps, giving 4 decimals; the tolerance absorbs binary rounding.
    double scaled = mmPerUnit;
    for (int d = 0; d < kMaxDecimals; ++d) {
        if (std::fabs(scaled - std::round(scaled)) < 1e-6)
            return d;
        scaled *= 10.0;
    }
    return kMaxDecimals;
}

std::string GaugeBox::valueReply(const int32_t units[3], double mmPerUnit)
{
    const int decimals = decimalsFor(mmPerUnit);
    std::string reply;
    for (int axis = 0; axis < 3; ++axis) {
        const double mm = static_cast<double>(units[axis]) * mmPerUnit;
        char field[40];
        // One axis past the limit discards the fields already built: with Y too large the whole
        // reply is "Y F30".
        if (std::fabs(mm) > kOverflowMm) {
            std::snprintf(field, sizeof field, "%c F30", kAxisLetters[axis]);
            return field;
        }
        // The width counts sign, four digits and point: 4 decimals give width 10, as in
        // "+0012.3455".
        std::snprintf(field, sizeof field, "%c:%+0*.*f", kAxisLetters[axis], 6 + decimals, decimals, mm);
        if (!reply.empty())
            reply += ',';
        reply += field;
    }
    return reply;
}

void GaugeBox::receive(uint8_t byte)
{
    if (byte != '\r' && byte != '\n') {
        if (mLine.size() < kLineLimit)
            mLine += static_cast<char>(byte);
        else
            mOverlong = true;
        return;
    }
    // The LF of a CR LF pair finds an empty line and is skipped.
    if (!mLine.empty() && !mOverlong)
        handleLine();
    mLine.clear();
    mOverlong = false;
}

void GaugeBox::handleLine()
{
    std::string reply;
    if (mLine == "A") {
        int32_t units[3] = {0, 0, 0};
        if (mReader == nullptr || !mReader(units))
            return;
        reply = valueReply(units, mMmPerUnit);
    } else if (mLine == "C0") {
        reply = "C0";
    } else {
        return;
    }
    mAnswer += reply;
    mAnswer += "\r\n";
}

bool GaugeBox::take(uint8_t& byte)
{
    if (mAnswerPos >= mAnswer.size())
        return false;
    byte = static_cast<uint8_t>(mAnswer[mAnswerPos++]);
    if (mAnswerPos >= mAnswer.size()) {
        mAnswer.clear();
        mAnswerPos = 0;
    }
    return true;
}

}  // namespace platform
