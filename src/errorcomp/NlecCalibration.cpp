// The grid table's calibration from a measured artifact, the station checks of its setup page,
// and the observed value of a linear table's pair: each compares measured points and circles of
// the feature list with where the stations should lie.
#include "containers/CountPtr.h"
#include "errorcomp/AcfGrid.h"
#include "errorcomp/CorrectionEvents.h"
#include "errorcomp/CorrectionMessages.h"
#include "errorcomp/Nlec.h"
#include "errorcomp/Slec.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "geometry/core/MathFeat.h"
#include "geometry/core/RefFrame.h"
#include "module/CommandBus.h"
#include "module/OtLog.h"

#include <cmath>

namespace {

bool isStationFeature(int32_t type) { return type == 7 || type == 1; }

// Without a feature list the count is 0, so the loops below do not run; featureAt relies on that
// and must be called with an index below this count.
int32_t featureCount() { return gFeatureList.isValid() ? gFeatureList->getCount() : 0; }

bool featureAt(int32_t index, CountPtr<Feature>& out) { return gFeatureList->getAt(index, out) && out.isValid(); }

// The centre of the feature's result in the current coordinate system.
bool centreInCurrentFrame(Feature& feature, PosVec& out)
{
    CountPtr<MathFeat> result = feature.getMathFeat();
    CountPtr<MathFeat> clone;
    if (!result.isValid() || !result->cloneInCurrentFrame(clone) || !clone.isValid() || !clone->getCenter(out))
        return false;
    // A NaN or infinite centre is refused here, so the callers can compare and index with the
    // coordinates directly.
    return std::isfinite(out.x()) && std::isfinite(out.y()) && std::isfinite(out.z());
}

// The centre in world coordinates, through the frame its geometry is kept in.
bool centreInWorld(Feature& feature, PosVec& out)
{
    CountPtr<MathFeat> result = feature.getMathFeat();
    if (!result.isValid() || !result->getCenter(out))
        return false;
    CountPtr<RefFrame> frame = result->getMeasureFrame();
    if (frame.isValid())
        frame->frameToWorld(out);
    return true;
}

// The stored artifact grid, moved to its first station and turned about the station of row 0
// and the given column; false when none is stored.
bool storedArtifact(AcfGrid& grid, int32_t& columns, int32_t& rows)
{
    if (!grid.loadFromSram())
        return false;
    // The grid is still as stored at this point: callers compare its size with the table first and
    // then call alignArtifact.
    grid.getSize(columns, rows);
    return true;
}

void alignArtifact(AcfGrid& grid, int32_t column)
{
    // calibrate puts both the reference and the measured grid through these two steps, so that a
    // different position or angle of the plate does not count as a stage error.
    grid.translateToFirstStation();
    grid.removeRotation(column);
}

// The nearest station's index along one axis; false when it lies outside the table.
bool nearestStation(double value, double block, uint32_t count, int32_t& index)
{
    // Adding half a block turns the truncation below into rounding. With a block of 10, 14 gives
    // 1.9 and index 1, 16 gives 2.1 and index 2, and -6 gives -0.1 and is refused. The range is
    // tested before the cast, and a block size of 0 fails the finite test.
    const double at = (value + block / 2.0) / block;
    if (!std::isfinite(at) || at < 0.0 || at >= static_cast<double>(count))
        return false;
    index = static_cast<int32_t>(at);
    return true;
}

}  // namespace

// Derives new station errors from the feature list and asks the operator before taking them over.
// The work is done on the copy in next, so a return of 0 leaves this table as it was. The features
// have to be measured in a frame whose origin is the first station.
int32_t T_nlec::calibrate()
{
    if (!isLoaded()) {
        correctionMessage("LoadNLECFirst", 0);
        return 0;
    }
    correctionEvents().readingTables();
    CountPtr<RefFrame> frame;
    if (!findCurrentRefFrame(frame)) {
        logLine("No current reference frame!");
        return 0;
    }
    PosVec centre;
    // The origin of the current frame, expressed in world coordinates, becomes the origin of the
    // new table.
    frame->frameToWorld(centre);
    const double moved = std::hypot(mOrigin.x() - centre.x(), mOrigin.y() - centre.y());
    if (correctionMessage("GridMovedConfirm", moved, 1, 1) != 2)
        return 0;
    CountPtr<T_nlec> next(new T_nlec(*this));
    next->setOrigin(centre);

    const int32_t rows = static_cast<int32_t>(mRows), columns = static_cast<int32_t>(mColumns);
    const int32_t stations = rows * columns;
    const int32_t count = featureCount();
    if (count > stations) {
        correctionMessage("IncompleteCalData", 0);
        return 0;
    }
    CountPtr<Feature> feature;
    // The whole list is checked before an artifact is loaded: one feature of another type, or
    // without a result, stops the calibration.
    for (int32_t i = count - 1; i >= 0; --i) {
        if (!featureAt(i, feature) || !isStationFeature(feature->getType()) || !feature->getMathFeat().isValid()) {
            correctionMessage("WrongFeatType", 0);
            return 0;
        }
    }

    CountPtr<AcfGrid> reference(new AcfGrid);
    int32_t artifactColumns = 0, artifactRows = 0;
    const bool stored = storedArtifact(*reference, artifactColumns, artifactRows);
    if (stored) {
        if (artifactRows < rows || artifactColumns < columns) {
            correctionMessage("OutOfACFRange", 4);
            return 0;
        }
        correctionMessage("UsingPrevGrid", 4);
        // The last column of the table, not of the artifact, is the far end of the baseline, as it
        // is for the measured grid later.
        alignArtifact(*reference, columns - 1);
    } else {
        correctionMessage("PerfectGrid", 4);
        reference->makePerfect(columns, rows, mBlockX, mBlockY);
    }

    // Starts as the reference, so a station that no feature covers keeps its reference position.
    CountPtr<AcfGrid> measured(new AcfGrid(*reference));
    bool first = false, last = false;
    for (int32_t i = count - 1; i >= 0; --i) {
        PosVec p;
        if (!featureAt(i, feature) || !centreInCurrentFrame(*feature, p))
            return 0;
        int32_t column = 0, row = 0;
        const bool inside =
            nearestStation(p.x(), mBlockX, mColumns, column) && nearestStation(p.y(), mBlockY, mRows, row);
        // AcfGrid takes the column before the row, while the stations of T_nlec take the row
        // first.
        const PosVec station =
            inside ? measured->getPosition(column, row)
                   : PosVec(std::round(p.x() / mBlockX) * mBlockX, std::round(p.y() / mBlockY) * mBlockY, 0.0);
        const double dx = p.x() - station.x(), dy = p.y() - station.y();
        const bool xFails = !(std::fabs(dx) <= mBlockX / 10.0), yFails = !(std::fabs(dy) <= mBlockY / 10.0);
        // A station outside the table has no position to compare with: refused like a large error.
        if (!inside || xFails || yFails) {
            // Shows dy when Y alone is too large, and dx in the other cases, including a station
            // outside the table.
            correctionMessage("ErrorTooLarge", xFails || !yFails ? dx : dy, 0);
            return 0;
        }
        // Both ends of row 0 must be measured, since alignArtifact shifts by the first and turns
        // by the last.
        first = first || (row == 0 && column == 0);
        last = last || (row == 0 && column == columns - 1);
        measured->setPosition(column, row, p);
    }
    if (!first || !last) {
        correctionMessage("IncompleteCalData", 0);
        return 0;
    }
    if (count < stations && correctionMessage("PartialCalibration", 1, 1) != 2)
        return 0;

    alignArtifact(*measured, columns - 1);
    CountPtr<AcfGrid> deviation(new AcfGrid(*measured));
    if (stored)
        deviation->setDeviation(*measured, *reference);
    double largest = 0.0;
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < columns; ++c) {
            const PosVec at = deviation->getPosition(c, r);
            // In both cases the nominal position is taken off: with a block of 25, x 75.012 in
            // column 3 leaves an error of 0.012.
            const double mx = at.x() - c * mBlockX, my = at.y() - r * mBlockY;
            largest = std::fmax(largest, mx * mx + my * my);
            // With the table enabled, the measured error is taken as what the correction left over
            // and is added: 0.010 stored and 0.002 left give 0.012. With it off, the measured
            // error replaces the old one. setStation applies its limit to the sum as well.
            if (mEnabled) {
                gOtLog << "incremental change...  error X: " << mx << ", Y: " << my << '\n';
                double dx = 0.0, dy = 0.0;
                next->getStation(r, c, dx, dy);
                next->setStation(r, c, dx + mx, dy + my);
            } else {
                gOtLog << "absolute change...  error X: " << mx << ", Y: " << my << '\n';
                next->setStation(r, c, mx, my);
            }
        }
    }
    if (correctionMessage("nlecmaxerrwas", std::sqrt(largest), 1, 1) != 2) {
        correctionMessage("nlecnochange", 0);
        return 0;
    }
    *this = *next;
    // The block is written under the main table's key, so this method belongs to gNlec, on which
    // calibrateNlecCommand calls it.
    saveToSram();
    correctionMessage("nlecsaved", 0);
    correctionEvents().tablesChanged();
    return 1;
}

bool nlecCheckStation(int32_t row, int32_t column, double& x, double& y, const T_nlec* table)
{
    if (table == nullptr)
        return false;
    double blockX = 0.0, blockY = 0.0;
    uint32_t rows = 0, columns = 0;
    table->getBlockSize(blockX, blockY);
    table->getGridSize(rows, columns);
    // The nominal position is filled in before the checks, so the caller has a value even when the
    // station is out of range.
    x = column * blockX;
    y = row * blockY;
    if (rows == 0 || columns == 0 || blockX == 0.0 || blockY == 0.0)
        return false;
    if (row >= static_cast<int32_t>(rows) || column >= static_cast<int32_t>(columns)) {
        correctionMessage("StationOutOfRange", 0);
        return false;
    }
    if (row < 0 || column < 0) {
        correctionMessage("StationOutOfRange", 0);
        if (column < 1)
            x = 0.0;
        if (row < 1)
            y = 0.0;
        return false;
    }
    CountPtr<AcfGrid> grid(new AcfGrid);
    int32_t gridColumns = 0, gridRows = 0;
    if (storedArtifact(*grid, gridColumns, gridRows)) {
        if (gridColumns < static_cast<int32_t>(columns) || gridRows < static_cast<int32_t>(rows)) {
            correctionMessage("OutOfACFRange", 0);
            return false;
        }
        alignArtifact(*grid, gridColumns - 1);
        const PosVec at = grid->getPosition(column, row);
        x = at.x();
        y = at.y();
    }
    return true;
}

bool nlecCheckCalibration(double nominalX, double nominalY, double blockX, double blockY, double& x, double& y,
                          const T_nlec* table)
{
    CountPtr<RefFrame> frame;
    if (table == nullptr || !findCurrentRefFrame(frame))
        return false;
    if (!frame->hasXYOrigin()) {
        correctionMessage("NoDatum", 0);
        return false;
    }
    // A position that has already been corrected no longer shows the stage error, so an active
    // correction is refused here, and below also a feature that was measured under one.
    if (table->canCorrect()) {
        correctionMessage("CalwithNlecOff", 0);
        return false;
    }
    CountPtr<Feature> feature;
    for (int32_t i = featureCount() - 1; i >= 0; --i) {
        if (!featureAt(i, feature) || !isStationFeature(feature->getType()))
            continue;
        if (feature->flags().wasNlecActive()) {
            correctionMessage("CalwithNlecOff", 0);
            return false;
        }
        PosVec p;
        if (!centreInCurrentFrame(*feature, p))
            return false;
        if (std::fabs(p.x() - nominalX) >= blockX / 10.0 || std::fabs(p.y() - nominalY) >= blockY / 10.0)
            continue;
        x = p.x();
        y = p.y();
        // The first station, on which the grid was zeroed, is kept where the machine saw it.
        PosVec world, origin;
        frame->frameToWorld(origin);
        // The comparison is exact: a feature whose world centre differs at all from the frame's
        // origin keeps its coordinates in the current frame.
        if (nominalX == 0.0 && nominalY == 0.0 && centreInWorld(*feature, world) && world.x() == origin.x() &&
            world.y() == origin.y()) {
            x = world.x();
            y = world.y();
        }
        return true;
    }
    correctionMessage("NoQualifiedFeature", 0);
    return false;
}

bool nlecCheckFeatures(double& x, double& y, double& z)
{
    CountPtr<RefFrame> frame;
    if (!findCurrentRefFrame(frame))
        return false;
    if (!frame->hasXYOrigin()) {
        correctionMessage("NoDatum", 0);
        return false;
    }
    CountPtr<Feature> feature;
    for (int32_t i = featureCount() - 1; i >= 0; --i) {
        if (!featureAt(i, feature) || !isStationFeature(feature->getType()))
            continue;
        PosVec p, world;
        if (!centreInCurrentFrame(*feature, p))
            return false;
        // Computed centres are seldom exactly 0, so a millionth is allowed on either side in X and
        // Y; Z is not tested.
        if (std::fabs(p.x()) < 1e-6 && std::fabs(p.y()) < 1e-6 && centreInWorld(*feature, world)) {
            x = world.x();
            y = world.y();
            z = world.z();
            return true;
        }
    }
    correctionMessage("NoQualifiedFeature", 0);
    return false;
}

// Looks for a measured feature near the standard of pair n and returns its coordinate along the
// axis. With two or more pairs it must lie within a tenth of the distance to the nearer neighbour;
// with fewer there is no distance, and the closest feature is taken.
bool SlecSet::calibrate(int32_t axisIndex, int32_t n, double& value)
{
    if (axisIndex < 0 || axisIndex > 2)
        return false;
    const Slec& table = axis(axisIndex);
    const int32_t count = table.getCount();
    if (n >= count && count > 0)
        n = count - 1;
    CountPtr<RefFrame> frame;
    if (!findCurrentRefFrame(frame))
        return false;
    if (table.isEnabled()) {
        correctionMessage("CalwithSlecOff", 0);
        return false;
    }
    double s[3] = {0.0, 0.0, 0.0};  // standards of n - 1, n and n + 1
    double observed = 0.0;
    const bool fewPairs = count < 2;
    if (!fewPairs && (n < 0 || table.getPair(n, s[1], observed) < 0))
        return false;
    double width = 0.0;
    if (fewPairs) {
        // Without a pair s[1] stays 0, so the feature closest to 0 is the one found.
        if (count == 1)
            table.getPair(0, s[1], observed);
    } else if (n == 0) {
        table.getPair(1, s[2], observed);
        width = std::fabs(s[2] - s[1]);
    } else if (n == count - 1) {
        table.getPair(n - 1, s[0], observed);
        width = std::fabs(s[1] - s[0]);
    } else {
        table.getPair(n - 1, s[0], observed);
        table.getPair(n + 1, s[2], observed);
        // The smaller gap decides: standards 0, 10 and 30 give a width of 10 for the middle one,
        // so values from 9 to 11 qualify.
        width = std::fmin(std::fabs(s[1] - s[0]), std::fabs(s[2] - s[1]));
    }
    bool found = false;
    double nearest = 0.0;
    CountPtr<Feature> feature;
    for (int32_t i = featureCount() - 1; i >= 0; --i) {
        if (!featureAt(i, feature))
            continue;
        const int32_t type = feature->getType();
        if (!isStationFeature(type) && type != 9)
            continue;
        PosVec p;
        if (!centreInCurrentFrame(*feature, p))
            return false;
        const double v = p.getComponent(axisIndex);
        if (fewPairs) {
            if (!found || std::fabs(v - s[1]) < std::fabs(nearest - s[1]))
                nearest = v;
            found = true;
        } else if (v >= s[1] - width / 10.0 && v <= s[1] + width / 10.0) {
            // The search ends at the first match from the end of the list, even if another feature
            // lies closer.
            value = v;
            return true;
        }
    }
    if (found) {
        value = nearest;
        return true;
    }
    correctionMessage("NoQualifiedFeature", 0);
    return false;
}

int32_t calibrateNlecCommand(ParamList&, ParamList&, ParamList&) { return gNlec.calibrate(); }
