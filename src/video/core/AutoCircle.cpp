/*
 * Finds a circle in the camera picture from one start pixel inside it. GetEstimatedCircle() scans
 * four rays for gradient peaks, picks the combination that best forms a circle and fits it.
 * AutoCircle() then refines the first ray edge, takes its gradients as the pattern to look for,
 * and walks round the estimate in equal angles, refitting after each edge so that the next guess
 * starts from a better circle. Found edges are either entered in the measurement as they come or
 * fitted at the end into the caller's centre and radius.
 */
#include "video/core/AutoCircle.h"

#include "devices/Sound.h"
#include "features/core/MeasuredFeature.h"
#include "misc/SystemConfig.h"
#include "module/OtLog.h"
#include "services/Measure.h"
#include "video/core/EdgeFinder.h"
#include "video/core/VideoCoreListener.h"
#include "video/core/VideoDraw.h"
#include "video/core/VideoGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kFitTolerance = 1e-10;
constexpr int32_t kNoisyProduct = 100;
constexpr int32_t kSearchHalfRange = 10;

// The gradients along one ray by distance from the start pixel, with the peaks found in them.
struct Ray {
    int32_t entries[kCircleRayLength] = {};
    int32_t threshold = 0;
    // Nearest first; the farthest peak is the list's head.
    std::vector<int32_t> peaks;
};

// Rays 0 to 3 run along +x, -x, +y and -y; the combination search and the estimate rely on this
// order.
int32_t rayGradient(int32_t ray, int32_t x, int32_t y, int32_t i)
{
    switch (ray) {
    case 0:
        return gradientX(x + i, y);
    case 1:
        return gradientX(x - i, y);
    case 2:
        return gradientY(x, y + i);
    default:
        return gradientY(x, y - i);
    }
}

void scanRay(Ray& ray, int32_t which, int32_t x, int32_t y, int32_t maxR)
{
    int64_t sum = 0;
    int32_t largest = 0;
    for (int32_t i = 1; i < maxR; ++i)
        ray.entries[i] = rayGradient(which, x, y, i);
    // Entry 0 copies entry 1 because the scan starts one pixel out; the two being equal, distance
    // 1 can never pass the rising test below.
    ray.entries[0] = ray.entries[1];
    for (int32_t i = 0; i < maxR; ++i) {
        sum += ray.entries[i];
        if (i == 0 || ray.entries[i] > largest)
            largest = ray.entries[i];
    }
    const int32_t mean = static_cast<int32_t>(sum / maxR);
    // The threshold lies about 3 percent of the way from the ray's mean up to full scale, so it
    // follows the brightness changes of each ray.
    ray.threshold = kFullScaleGradient - static_cast<int32_t>(0.97 * (kFullScaleGradient - mean));
    // When even the largest gradient is below the threshold, it drops to one under that gradient,
    // so that the strict test can still pass it.
    if (ray.threshold > largest)
        ray.threshold = largest - 1;
    // The last distance tested is maxR - 2, as the test reads one entry further and the scan
    // filled only up to maxR - 1.
    for (int32_t i = 1; i <= maxR - 2; ++i) {
        const int32_t* e = ray.entries;
        // Strict on the near side and not on the far side, so a flat top counts once, at its
        // nearest pixel: 10, 40, 40, 20 gives only the first 40.
        if (e[i] > ray.threshold && e[i - 1] < e[i] && e[i] >= e[i + 1])
            ray.peaks.push_back(i);
    }
}

void logCounts(const char* text, const Ray (&rays)[4])
{
    int64_t product = 1;
    gOtLog << text;
    for (const Ray& r : rays) {
        gOtLog << static_cast<int32_t>(r.peaks.size()) << ", ";
        product *= static_cast<int64_t>(r.peaks.size());
    }
    gOtLog << static_cast<int32_t>(product) << '\n';
}

// Rounds to the nearest pixel for positions that are not negative, since the cast cuts towards
// zero.
int32_t roundPixel(double v) { return static_cast<int32_t>(v + 0.5); }

bool circleEdgesAtDiagonals(const double (&centre)[2], double radius, int32_t threshold)
{
    // The offset along x and y of a point at 45 degrees: a radius of 50 gives 35. A true circle
    // must show an edge at all four such points, which the rays never looked at.
    const int32_t d = static_cast<int32_t>(radius * 0.7071 + 0.5);
    const int32_t cx = roundPixel(centre[0]);
    const int32_t cy = roundPixel(centre[1]);
    return gradientDiagonal(cx + d, cy + d) > threshold && gradientDiagonal(cx - d, cy - d) > threshold &&
           gradientAntiDiagonal(cx - d, cy + d) > threshold && gradientAntiDiagonal(cx + d, cy - d) > threshold;
}

// The combination search: a depth-first walk from the farthest peaks, stepping one list at a
// time; a combination already walked from adds nothing, so each is walked from once.
class CombinationSearch {
public:
    CombinationSearch(const Ray (&rays)[4], int32_t x, int32_t y, int32_t maxR) : mRays(rays), mX(x), mY(y), mMaxR(maxR)
    {
        // One flag for each combination. The lists must all hold a peak before run() is called,
        // since the walk marks its first combination without a check; GetEstimatedCircle() sees to
        // that.
        size_t total = 1;
        for (const Ray& r : rays)
            total *= r.peaks.size();
        mVisited.assign(total, false);
    }
    void run()
    {
        int32_t at[4] = {0, 0, 0, 0};
        walk(at);
    }
    bool found() const { return mFound; }
    const int32_t* best() const { return mBest; }

private:
    // Walk position k of a list is its k-th peak from the head, the farthest.
    int32_t peak(int32_t ray, int32_t k) const
    {
        const std::vector<int32_t>& p = mRays[ray].peaks;
        return p[p.size() - 1 - static_cast<size_t>(k)];
    }
    void walk(int32_t (&at)[4])
    {
        // Numbers the combination with the list sizes as digits: sizes 2, 3, 1, 2 and positions 1,
        // 2, 0, 1 give 11, the last of 12.
        size_t index = 0;
        for (int32_t r = 0; r < 4; ++r)
            index = index * mRays[r].peaks.size() + static_cast<size_t>(at[r]);
        if (mVisited[index])
            return;
        mVisited[index] = true;
        evaluate(at);
        for (int32_t r = 0; r < 4; ++r) {
            if (static_cast<size_t>(at[r]) + 1 >= mRays[r].peaks.size())
                continue;
            ++at[r];
            walk(at);
            // Undoes the step, so that each list is advanced from the same combination.
            --at[r];
        }
    }
    void evaluate(const int32_t (&at)[4])
    {
        const int32_t p = peak(0, at[0]), q = peak(1, at[1]), r = peak(2, at[2]), s = peak(3, at[3]);
        // Three of the edges define the circle, and the fourth, on the -y ray, judges it. From
        // start (100,100) with p, q and r all 30, the circle has centre (100,100) and radius 30,
        // so s = 32 gives an error of 2.
        const double e1[2] = {static_cast<double>(mX + p), static_cast<double>(mY)};
        const double e2[2] = {static_cast<double>(mX - q), static_cast<double>(mY)};
        const double e3[2] = {static_cast<double>(mX), static_cast<double>(mY + r)};
        double centre[2];
        double radius = 0.0;
        if (!circleThroughThreePoints(e1, e2, e3, radius, centre) || !circleInSearchArea(mX, mY, mMaxR, centre, radius))
            return;
        const double error = std::fabs(std::hypot(mX - centre[0], (mY - s) - centre[1]) - radius);
        if (!circleEdgesAtDiagonals(centre, radius, mRays[3].threshold))
            return;
        // On equal errors the combination met first stays, and the walk begins at the farthest
        // peaks.
        if (mFound && !(error < mError))
            return;
        mFound = true;
        mError = error;
        mBest[0] = p, mBest[1] = q, mBest[2] = r, mBest[3] = s;
    }

    const Ray (&mRays)[4];
    int32_t mX, mY, mMaxR;
    std::vector<bool> mVisited;
    bool mFound = false;
    double mError = 0.0;
    int32_t mBest[4] = {0, 0, 0, 0};
};

// Gives +1 when the edge direction points along the axis (ax, ay) that leads away from the start,
// and -1 when it points back; a right angle counts as +1.
int32_t vote(double x, double y, double ax, double ay)
{
    double dir[2] = {0.0, 0.0};
    edgeDirection(x, y, dir);
    return dir[0] * ax + dir[1] * ay >= 0.0 ? 1 : -1;
}

bool fitRecords(const EdgeRecordArray& records, CircleFitData& fit, bool estimate, int32_t& status)
{
    FitEngineTix_Fast engine(records);
    status = engine.fit(fit, estimate, kFitTolerance);
    return status == 0;
}

// The edge goes into both lists, but the running fit uses all, which also holds the four ray
// edges. The result tells whether that refit worked.
bool addEdgeAndRefit(const VideoEdgePoint& edge, bool post, EdgeRecordArray& all, EdgeRecordArray& found,
                     CircleFitData& fit)
{
    if (post)
        enterImageEdge(edge, false);
    all.append(edge);
    found.append(edge);
    int32_t status = 0;
    return fitRecords(all, fit, false, status);
}

// The four edges of the last estimate, marked on the overlay while debugging: the next estimate
// takes them away before it marks its own.
struct EstimateMarks {
    bool shown = false;
    int32_t u[4] = {};
    int32_t v[4] = {};
} gEstimateMarks;

void markEstimate(const double (&positions)[4][2])
{
    if (!gSystemConfig.isDebugEnabled())
        return;
    // The old marks must go before their stored offsets are overwritten, or they could no longer
    // be erased.
    eraseEstimateMarks();
    for (int32_t i = 0; i < 4; ++i) {
        vedGetOverlayOffset(gVideoGeometry, positions[i][0], positions[i][1], gEstimateMarks.u[i], gEstimateMarks.v[i]);
        gVideoDraw.drawEdgeMarker(gEstimateMarks.u[i], gEstimateMarks.v[i], gVideoDraw.colour(VideoDraw::kRed));
    }
    gEstimateMarks.shown = true;
}

}  // namespace

// Uses the stored offsets rather than converting again, so the marks are erased where they were
// drawn, and the shown flag lets this work even after the debug switch was turned off.
void eraseEstimateMarks()
{
    if (gEstimateMarks.shown)
        for (int32_t i = 0; i < 4; ++i)
            gVideoDraw.drawEdgeMarker(gEstimateMarks.u[i], gEstimateMarks.v[i], VideoDraw::kEraseColour);
    gEstimateMarks.shown = false;
}

bool enterImageEdge(const VideoEdgePoint& edge, bool repaint)
{
    const double pos[2] = {edge.position[0], edge.position[1]};
    const double dir[2] = {edge.direction[0], edge.direction[1]};
    PosVec part;
    UnitVec partDir;
    vedEdgeToPart(gVideoGeometry, pos, dir, part, partDir);
    DevicePoint point;
    point.position[0] = part.x(), point.position[1] = part.y(), point.position[2] = part.z();
    point.direction[0] = partDir.x(), point.direction[1] = partDir.y(), point.direction[2] = partDir.z();
    point.gradient = edge.gradient;
    point.id = edge.id;
    point.repaint = repaint;
    return measure().enterDevicePoint(point) != 0;
}

// The four tests run in turn on the radius as already reduced. With an image from 0 to 640, x =
// 600 and radius 100 give 40. A start outside the image gives a negative radius, which
// GetEstimatedCircle() meets by scanning nothing.
void clampSearchRadius(int32_t x, int32_t y, int32_t& radius)
{
    const double cx = gVideoGeometry.mBaseX;
    const double cy = gVideoGeometry.mBaseY;
    const double w = gVideoGeometry.mWidth;
    const double h = gVideoGeometry.mHeight;
    if (x - radius < cx - w / 2)
        radius = x - static_cast<int32_t>(cx - w / 2);
    if (x + radius > cx + w / 2)
        radius = static_cast<int32_t>(cx + w / 2) - x;
    if (y - radius < cy - h / 2)
        radius = y - static_cast<int32_t>(cy - h / 2);
    if (y + radius > cy + h / 2)
        radius = static_cast<int32_t>(cy + h / 2) - y;
}

bool circleInSearchArea(int32_t x, int32_t y, int32_t searchRadius, const double (&centre)[2], double radius)
{
    // A circle of radius 30 whose centre is 10 from the start needs a search radius of at least
    // 40; a start exactly on the circle is refused.
    const double dist = std::hypot(x - centre[0], y - centre[1]);
    return searchRadius >= dist + radius && dist < radius;
}

bool GetEstimatedCircle(int32_t x, int32_t y, int32_t searchRadius, CircleFitData& fit, int32_t& sense,
                        EdgeRecordArray& edges)
{
    // A start on the image border leaves no ray to scan; the rays hold kCircleRayLength entries.
    const int32_t maxR = std::min(searchRadius, kCircleRayLength - 1);
    Ray rays[4];
    // Below 2 there is nothing to scan; the peak lists stay empty, the product becomes 0 and the
    // search is skipped.
    if (maxR >= 2)
        for (int32_t i = 0; i < 4; ++i)
            scanRay(rays[i], i, x, y, maxR);
    int64_t product = 1;
    for (const Ray& r : rays)
        product *= static_cast<int64_t>(r.peaks.size());
    // Limits the number of combinations to walk. Three peaks on each ray make 81 and are kept;
    // four make 256, and each list is cut to its nearest peak. A product this large means no list
    // is empty, so the resize only shortens, and the old product still serves the test for more
    // than zero.
    if (product > kNoisyProduct) {
        logCounts("Noisy EdgeCounts: ", rays);
        for (Ray& r : rays)
            r.peaks.resize(1);
        logCounts("New EdgeCounts: ", rays);
    }
    bool found = false;
    int32_t best[4] = {0, 0, 0, 0};
    if (product > 0) {
        CombinationSearch search(rays, x, y, maxR);
        search.run();
        found = search.found();
        if (found)
            std::copy(search.best(), search.best() + 4, best);
    }
    if (!found) {
        gOtLog << "GetEstimatedCircle failed scan: ";
        for (const Ray& r : rays)
            gOtLog << static_cast<int32_t>(r.peaks.size()) << ",";
        gOtLog << '\n';
        return false;
    }
    const int32_t p = best[0], q = best[1], r = best[2], s = best[3];
    // Three votes cannot tie, so the sum is always odd and sense is settled by the majority; the
    // -y edge has no vote.
    const int32_t votes = vote(x + p, y, p, 0) + vote(x - q, y, -q, 0) + vote(x, y + r, 0, r);
    sense = votes > 0 ? 1 : -1;
    const double positions[4][2] = {{static_cast<double>(x + p), static_cast<double>(y)},
                                    {static_cast<double>(x - q), static_cast<double>(y)},
                                    {static_cast<double>(x), static_cast<double>(y + r)},
                                    {static_cast<double>(x), static_cast<double>(y - s)}};
    markEstimate(positions);
    for (const auto& pos : positions) {
        VideoEdgePoint edge;
        edge.position[0] = pos[0];
        edge.position[1] = pos[1];
        edges.append(edge);
    }
    int32_t status = 0;
    fitRecords(edges, fit, true, status);
    const double centre[2] = {fit.center[0], fit.center[1]};
    // The fit through all four edges can differ from the three-point circle of the search, so its
    // place is tested again.
    if (status == 0 && circleInSearchArea(x, y, maxR, centre, fit.radius))
        return true;
    gOtLog << "GetEstimatedCircle failed fit: " << status << '\n';
    return false;
}

bool AutoCircle(int32_t x, int32_t y, int32_t n, int32_t searchRadius, double (&centre)[2], double& radius, bool post,
                bool stopOnMiss)
{
    clampSearchRadius(x, y, searchRadius);
    // The same reduction as in GetEstimatedCircle(), so that the checks in the loop below use the
    // disc that was really scanned.
    searchRadius = std::min(searchRadius, kCircleRayLength - 1);
    // Keeps the angle step below from dividing by zero.
    n = std::max(n, 1);
    CircleFitData fit;
    // Room for the four ray edges and up to n refined ones; found takes only the refined ones.
    EdgeRecordArray all(n + 4);
    EdgeRecordArray found(n);
    int32_t sense = 1;
    if (!GetEstimatedCircle(x, y, searchRadius, fit, sense, all)) {
        gOtLog << "AutoCircle Error: circle estimate\n";
        return false;
    }
    // The first ray edge lies on +x from the start, so its search direction is the x axis, signed
    // by sense.
    VideoEdgePoint first;
    first.position[0] = all[0].position[0];
    first.position[1] = all[0].position[1];
    const double firstDir[2] = {static_cast<double>(sense), 0.0};
    first.direction[0] = firstDir[0];
    first.direction[1] = 0.0;
    if (!refineEdge(all[0].position[0], all[0].position[1], firstDir, first)) {
        gOtLog << "AutoCircle Error: first edge\n";
        return false;
    }
    int32_t processed = addEdgeAndRefit(first, post, all, found, fit) ? 1 : 0;
    // This copy is the pattern for every later FindEdge() call, so the first edge must be refined
    // before the loop.
    EdgeGradient taught;
    std::copy(std::begin(first.gradient), std::end(first.gradient), taught.g);
    EdgeSearchBuffer line(kSearchHalfRange);
    const double step = 2.0 * std::numbers::pi / n;
    // Starts at 1 because the first edge stands for angle 0: n = 4 leaves 90, 180 and 270 degrees.
    for (int32_t i = 1; i < n; ++i) {
        const double theta = i * step;
        double u[2] = {std::cos(theta), std::sin(theta)};
        const double running[2] = {fit.center[0], fit.center[1]};
        const double gx = running[0] + fit.radius * u[0];
        const double gy = running[1] + fit.radius * u[1];
        // The guess above needs the outward direction, so the turn to the edge's own direction has
        // to come after it.
        if (sense == -1)
            u[0] = -u[0], u[1] = -u[1];
        // A poor edge can pull the running fit away, so the circle is checked before each search.
        // Leaving here or on a miss does not take back points already entered.
        if (!circleInSearchArea(x, y, searchRadius, running, fit.radius)) {
            gOtLog << "AutoCircle Error: extents\n";
            return false;
        }
        VideoEdgePoint edge;
        // The refit runs only if an edge was found, and a refit that fails counts as a miss too.
        bool counted = FindEdge(gx, gy, u, taught, edge, line) && addEdgeAndRefit(edge, post, all, found, fit);
        if (counted)
            ++processed;
        if (stopOnMiss && !counted) {
            gOtLog << "AutoCircle Error: cannot find " << i << '\n';
            videoCoreListener().pointCountChanged();
            return false;
        }
    }
    gOtLog << "AutoCircle processed=" << processed << " post=" << (post ? 1 : 0) << '\n';
    if (post) {
        videoCoreListener().pointCountChanged();
        if (isMeasuring())
            playSound(3);
        return true;
    }
    CircleFitData result;
    int32_t status = 0;
    // Fits the refined edges alone, leaving out the coarse ray positions that steered the search.
    fitRecords(found, result, true, status);
    // The outputs are written whatever the status, so a caller must check the return value before
    // using them.
    centre[0] = result.center[0];
    centre[1] = result.center[1];
    radius = result.radius;
    return status == 0;
}
