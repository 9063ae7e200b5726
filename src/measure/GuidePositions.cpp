#include "measure/GuidePositions.h"

#include "clientex/UsbDrive.h"
#include "geometry/core/CoordinateConverter.h"
#include "measure/Finish.h"
#include "measure/MainKeys.h"
#include "measure/MeasureState.h"
#include "measure/Measurement.h"
#include "measure/MeasurementListener.h"
#include "misc/DisplaySettings.h"
#include "module/OtLog.h"
#include "storage/File.h"
#include "storage/TokenFile.h"

#include <cmath>
#include <cstdio>

GuidePositions gGuidePositions;

namespace {

constexpr uint32_t kLineSize = 256;
constexpr int32_t kPointType = 7;

// Lines ended by LF (a CR before it dropped). Unlike File::readLine, an empty line is a line of
// its own, so that it can end the list. A line longer than the buffer comes back as a mark that
// no position line has, so that it ends the list too.
class LineReader {
public:
    explicit LineReader(File& file) : mFile(file) {}
    // False at the end of the file with nothing left.
    bool next(char (&line)[kLineSize])
    {
        uint32_t length = 0;
        bool any = false;
        for (;;) {
            if (mPos == mFill) {
                mFill = mFile.read(mBuffer, 1, sizeof mBuffer);
                mPos = 0;
                if (mFill == 0)
                    break;
            }
            const char c = mBuffer[mPos++];
            any = true;
            if (c == '\n')
                break;
            if (length + 1 >= kLineSize) {
                // Too long for a position: the list ends here, the rest is not read.
                line[0] = '!';
                line[1] = '\0';
                return true;
            }
            line[length++] = c;
        }
        if (length > 0 && line[length - 1] == '\r')
            --length;
        line[length] = '\0';
        return any;
    }

private:
    File& mFile;
    char mBuffer[512];
    uint32_t mPos = 0;
    uint32_t mFill = 0;
};

// One line of the file; false for a line that does not give three reachable numbers.
bool parseLine(const char* line, double scale, PosVec& out)
{
    double x = 0.0, y = 0.0, z = 0.0;
    if (std::sscanf(line, "X\t%lf \tY\t%lf \tZ\t%lf ", &x, &y, &z) != 3)
        return false;
    const double values[3] = {x * scale, y * scale, z * scale};
    for (double value : values) {
        if (!std::isfinite(value) || std::fabs(value) > TokenFile::kMaxCoordinate)
            return false;
    }
    out = PosVec(values[0], values[1], values[2]);
    return true;
}

}  // namespace

double GuidePositions::distance(const PosVec& a, const PosVec& b)
{
    const double dx = a.x() - b.x(), dy = a.y() - b.y(), dz = a.z() - b.z();
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool GuidePositions::selectNearest()
{
    if (!mActive || mCurrent < 0)
        return false;
    PosVec stage;
    gCoordinateConverter.getPartPosition(stage);
    int32_t nearest = -1;
    double best = 0.0;
    for (uint32_t i = 0; i < mRemaining.count(); ++i) {
        CountPtr<PosVec> position;
        if (!mRemaining.get(i, position) || !position.isValid())
            continue;
        const double d = distance(*position, stage);
        // The first of equals wins: a later one must be strictly nearer.
        if (nearest < 0 || d < best) {
            nearest = int32_t(i);
            best = d;
        }
    }
    if (nearest < 0)
        return false;
    CountPtr<PosVec> chosen;
    mRemaining.get(uint32_t(nearest), chosen);
    mTarget = *chosen;
    mRemaining.removeAt(uint32_t(nearest));
    return true;
}

void GuidePositions::next()
{
    if (mCurrent >= 0)
        storeGuideTarget(mTarget);
    ++mCurrent;
    if (selectNearest())
        beginMeasurement(kPointType, false);
    else
        stop();
}

void GuidePositions::load()
{
    File file;
    if (file.open(kFileName, "r", File::kUsb)) {
        const double scale = gDisplaySettings.isValid() && gDisplaySettings->isInch() ? 25.4 : 1.0;
        LineReader reader(file);
        char line[kLineSize];
        for (uint32_t number = 1; reader.next(line); ++number) {
            // The end of the file or an empty line ends the list quietly.
            if (line[0] == '\0')
                break;
            PosVec position;
            if (!parseLine(line, scale, position)) {
                gOtLog << "GuidePositions: line " << number << " is not a position; reading ends" << '\n';
                break;
            }
            if (mRemaining.count() >= kMaxPositions) {
                gOtLog << "GuidePositions: more than " << kMaxPositions << " positions, the rest ignored" << '\n';
                break;
            }
            mRemaining.append(CountPtr<PosVec>(new PosVec(position)));
        }
        file.close();
    }
    if (mRemaining.count() == 0)
        return;
    mActive = true;
    mCurrent = -1;
    mTotal = int32_t(mRemaining.count());
    next();
}

void GuidePositions::restart()
{
    if (mActive)
        stop();
    if (gUsbDriveInstalled != 0)
        load();
}

void GuidePositions::stop()
{
    if (mActive && isMeasuring()) {
        mActive = false;
        // The panes hear of it first, as they heard QUIT before the measurement did; none of
        // them keeps the measurement from its quit.
        measurementListener().guidanceQuitsMeasurement();
        if (isMeasuring())
            quitMeasurement();
    }
    clear();
}

void GuidePositions::clear()
{
    mActive = false;
    mRemaining.removeAll();
    mTotal = 0;
    mCurrent = 0;
}
