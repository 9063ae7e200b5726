/*
 * Keeps, draws, hit-tests and edits the marks laid over an archived image: drawings (rectangle,
 * circle, line, polyline) and text boxes that may have a leader line. Coordinates are held in the
 * pixels of the area the mark was made in, mWindowRect; draw scales them to the target area, while
 * hitTest and drag work on the stored pixels unscaled. A record is a token file in memory, written
 * by save and read by load under the same names, and fromRecord drops an object whose values fail
 * holdsBounds. The mode of gVideoArchive decides whether drag moves (3) or resizes (4), and a text
 * box's hitTest sets mMoveLead, which the drag and draw after it read. Shapes are painted by
 * gMarkupPainter, which fits coordinates to the clip rectangle, through a ClippedContext that
 * drops what still falls outside.
 */
#include "archive/VAMarkupObject.h"

#include "archive/ImageViewer.h"
#include "archive/VideoArchive.h"
#include "archive/VideoArchiveImageStore.h"
#include "features/core/Feature.h"
#include "features/core/FeatureList.h"
#include "features/core/VideoImageFeature.h"
#include "geometry/core/MathFeat.h"
#include "geometry/core/MathVideoImage.h"
#include "geometry/core/RefFrame.h"
#include "graphicsapi/core/DrawPrimitives.h"
#include "graphicsapi/core/ScrContext.h"
#include "programs/core/ProgramManager.h"
#include "storage/File.h"
#include "storage/TokenError.h"
#include "storage/TokenFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// The feature type that computeLeadEnd accepts even when the feature reports no position.
constexpr int32_t kDistanceType = 4;
// In pixels of the stored area, so the margin seen on the screen grows or shrinks with the scale
// of the view.
constexpr int32_t kHitMargin = 25;

// Towards zero, within a range whose sums of a few stay an int32_t: every pixel beyond it is
// off any screen.
int32_t trunc32(double v)
{
    // Converting a double that int32_t can't hold is undefined, so values are held to 2^28 on both
    // sides; the sum of two such values is 2^29, still far from overflow.
    constexpr double kFar = double(1 << 28);
    // Written as a negated comparison so that NaN comes in here too: it becomes 0, while large
    // negative values become -(1 << 28).
    if (!(v > -kFar))
        return v != v ? 0 : -(1 << 28);
    return v < kFar ? static_cast<int32_t>(v) : (1 << 28);
}
// Holds a coordinate to the two bytes it has in a record: 40000 becomes 32767 instead of wrapping
// to a negative number.
int16_t point16(int32_t v) { return static_cast<int16_t>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v)); }

// Raw little-endian members of the record.
void putRect(uint8_t* out, const ScrRect& r)
{
    // Left, top, right, bottom, two bytes each: getRect reads the same order, and both sides count
    // on eight bytes.
    const int16_t v[4] = {static_cast<int16_t>(r.getLeft()), static_cast<int16_t>(r.getTop()),
                          static_cast<int16_t>(r.getRight()), static_cast<int16_t>(r.getBottom())};
    std::memcpy(out, v, sizeof v);
}
ScrRect getRect(const uint8_t* in)
{
    int16_t v[4];
    std::memcpy(v, in, sizeof v);
    return ScrRect(v[0], v[1], v[2], v[3]);
}
bool writePoint(TokenFile& file, const char* name, const ScrPoint& p)
{
    const int16_t v[2] = {p.getX(), p.getY()};
    return file.write(name, v, sizeof v);
}
bool readPoint(TokenFile& file, const char* name, ScrPoint& p)
{
    // Read into a local first, so p keeps its old value when the token is missing.
    int16_t v[2];
    if (!file.read(name, v, sizeof v))
        return false;
    p = ScrPoint(v[0], v[1]);
    return true;
}
bool writeRect(TokenFile& file, const char* name, const ScrRect& r)
{
    uint8_t bytes[8];
    putRect(bytes, r);
    return file.write(name, bytes, sizeof bytes);
}
bool readRect(TokenFile& file, const char* name, ScrRect& r)
{
    uint8_t bytes[8];
    if (!file.read(name, bytes, sizeof bytes))
        return false;
    r = getRect(bytes);
    return true;
}

// Halves drop the fraction towards zero: 10 and 15 give 12. Drawing and dragging both take their
// centres from here, so they round alike.
ScrPoint mid(const ScrPoint& a, const ScrPoint& b)
{
    return ScrPoint((a.getX() + b.getX()) / 2, (a.getY() + b.getY()) / 2);
}
// Each scaled coordinate loses its fraction: 15 at a scale of 0.5 becomes 7.
ScrPoint scaled(const ScrPoint& p, double sx, double sy)
{
    return ScrPoint(trunc32(p.getX() * sx), trunc32(p.getY() * sy));
}
MarkupVec vec(const ScrPoint& p) { return MarkupVec{double(p.getX()), double(p.getY())}; }

// The anchor of a box nearest to a point: corners and edge middles, the first of the nearest.
ScrPoint nearestAnchor(const ScrRect& r, const ScrPoint& p)
{
    // With a box from (0,0) to (100,40) and the point (50,20), the top and bottom middles are both
    // 20 away; the top one comes first in the list and is kept, as a later anchor must be strictly
    // nearer.
    const int mx = (r.getLeft() + r.getRight()) / 2;
    const int my = (r.getTop() + r.getBottom()) / 2;
    const ScrPoint anchors[8] = {
        {r.getLeft(), r.getTop()},     {mx, r.getTop()},    {r.getRight(), r.getTop()},   {r.getRight(), my},
        {r.getRight(), r.getBottom()}, {mx, r.getBottom()}, {r.getLeft(), r.getBottom()}, {r.getLeft(), my}};
    ScrPoint best = anchors[0];
    // -1 marks that no anchor has been measured yet. The squares need 64 bits: a difference of
    // 50000 squares to 2.5 billion, past an int32_t.
    long long bestD = -1;
    for (const ScrPoint& a : anchors) {
        const long long dx = a.getX() - p.getX();
        const long long dy = a.getY() - p.getY();
        const long long d = dx * dx + dy * dy;
        if (bestD < 0 || d < bestD) {
            bestD = d;
            best = a;
        }
    }
    return best;
}

// A touch within 25 pixels of the segment and not beyond its ends by 25.
bool nearSegment(const MarkupVec& start, const MarkupVec& end, const MarkupVec& touch)
{
    const double length = distance2D(start, end);
    // Ends that coincide give no direction and would divide by zero, so such a segment is never
    // hit.
    if (!(length > 0.0))
        return false;
    const MarkupVec d{(start.x - end.x) / length, (start.y - end.y) / length};
    MarkupVec e;
    // The line is described by its point nearest the origin and its unit direction, the form
    // projectOntoLine needs; e becomes the point of the endless line nearest the touch.
    projectOntoLine(footOfPerpendicular(start, d), d, touch, e);
    // Between the ends, the two distances add up to the length; k pixels past an end they add up
    // to length + 2k. With a length of 100, 10 past the end gives 120 and is a hit, 13 past gives
    // 126 and is not, so the reach beyond an end is under 12.5 pixels.
    return distance2D(e, touch) < kHitMargin && distance2D(e, start) + distance2D(e, end) < length + kHitMargin;
}

int32_t clampTo(int32_t v, int32_t low, int32_t high) { return v < low ? low : (v > high ? high : v); }

// Reads a record through a memory token file; a damaged stream ends the load like a missing token.
template <typename Load>
bool loadFrom(const uint8_t* data, uint32_t length, Load load)
{
    // The load callback runs only if the open succeeds, and the file is closed on every path, a
    // thrown TokenError included. Members set before a failure keep their new values.
    TokenFile file;
    bool loaded = false;
    try {
        loaded = file.open("temp", "rb", File::kHeap, data, length) && load(file);
    } catch (const TokenError&) {
        loaded = false;
    }
    file.close();
    return loaded;
}

}  // namespace

MarkupPainter gMarkupPainter;

// Works out the bounding box and the two ends while walking the points once. The points (5,9),
// (2,12), (7,3) give a minimum of (2,3), a maximum of (7,12), the start (5,9) and the end (7,3).
// An empty list leaves the shape's defaults.
MarkupShape MarkupShape::fromPoints(const Array<ScrPoint>& points)
{
    MarkupShape shape;
    shape.points = points;
    for (uint32_t i = 0; i < points.count(); ++i) {
        ScrPoint p;
        points.get(i, p);
        // The first point seeds the box; starting from a default point would pull that point into
        // the minimum or maximum.
        if (i == 0) {
            shape.shapeMin = shape.shapeMax = shape.shapeStart = p;
        } else {
            shape.shapeMin =
                ScrPoint(std::min(shape.shapeMin.getX(), p.getX()), std::min(shape.shapeMin.getY(), p.getY()));
            shape.shapeMax =
                ScrPoint(std::max(shape.shapeMax.getX(), p.getX()), std::max(shape.shapeMax.getY(), p.getY()));
        }
        // Overwritten on each pass, so the last point remains as the end.
        shape.shapeEnd = p;
    }
    return shape;
}

// Geometry of the hit tests.

double distance2D(const MarkupVec& a, const MarkupVec& b)
{
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
}

// The point nearest the origin on the line through p with direction d, which must have length 1.
// For p (3,4) and d (1,0), t is 3 and the foot is (0,4).
MarkupVec footOfPerpendicular(const MarkupVec& p, const MarkupVec& d)
{
    const double t = d.x * p.x + d.y * p.y;
    return MarkupVec{p.x - t * d.x, p.y - t * d.y};
}

// Needs d of length 1 and o from footOfPerpendicular: t is measured from the origin, so another
// point of the line as o would shift the result. With o (0,4), d (1,0) and q (7,9), t is 7 and out
// is (7,4).
double projectOntoLine(const MarkupVec& o, const MarkupVec& d, const MarkupVec& q, MarkupVec& out)
{
    const double t = d.x * q.x + d.y * q.y;
    out = MarkupVec{o.x + t * d.x, o.y + t * d.y};
    return t;
}

// The base object.

VAMarkupObject::VAMarkupObject(const int32_t properties[kMarkupPropertyCount], const ScrRect& windowRect, bool textBox)
    : mWindowRect(windowRect), mIsTextBox(textBox ? 1 : 0)
{
    // The size is taken from the member, since the parameter is a pointer despite its array form;
    // the caller must supply kMarkupPropertyCount values.
    std::memcpy(mProperties, properties, sizeof mProperties);
    mProperties[0] = boundedLineWidth(mProperties[0]);
}

// Zero is allowed because a resize onto the centre gives it. NaN fails each comparison and so is
// out of bounds.
bool VAMarkupObject::isBoundedSize(double size) { return size == 0.0 || (size >= kMinSize && size <= kMaxSize); }

// For sizes made by a drag: zero, negative values and NaN become 0, and the rest are held between
// kMinSize and kMaxSize, so the result passes isBoundedSize.
double VAMarkupObject::boundedSize(double size)
{
    if (!(size > 0.0))
        return 0.0;
    return std::clamp(size, kMinSize, kMaxSize);
}

int32_t VAMarkupObject::boundedLineWidth(int32_t width) { return std::clamp(width, int32_t(0), kMaxLineWidth); }

// For sizes read from a record: a finite size too large, or one from kLeastResizedSize up to
// kMinSize, is brought to the nearer limit. Infinity, NaN, negative and still smaller sizes are
// returned unchanged, so that holdsBounds can refuse them.
double VAMarkupObject::storedSize(double size)
{
    if (std::isfinite(size) && size > kMaxSize)
        return kMaxSize;
    if (size >= kLeastResizedSize && size < kMinSize)
        return kMinSize;
    return size;
}

bool VAMarkupObject::holdsBounds() const
{
    return mProperties[0] == boundedLineWidth(mProperties[0]) && mWindowRect.getWidth() >= kMinArea &&
           mWindowRect.getHeight() >= kMinArea;
}

// Tests a record without keeping an object: nullptr means no fault was found, which is also the
// answer for types other than 4 and 5.
const char* VAMarkupObject::recordFault(int32_t type, const uint8_t* data, uint32_t length)
{
    if (type == 4)
        return VAMarkupDrawObject(data, length).holdsBounds() ? nullptr : kOutOfBounds;
    if (type != 5)
        return nullptr;
    // Read as the record constructor reads, without its rebuild of a running program's values.
    VAMarkupTextObject text(nullptr, 0);
    // The result of the load is not used here: what is judged is whether the values held
    // afterwards are within bounds, as in fromRecord.
    if (data != nullptr && length != 0)
        static_cast<VAMarkupObject&>(text).loadRecord(data, length);
    return text.holdsBounds() ? nullptr : kOutOfBounds;
}

void VAMarkupObject::getProperties(int32_t out[kMarkupPropertyCount]) const
{
    std::memcpy(out, mProperties, sizeof mProperties);
}

bool VAMarkupObject::load(TokenFile& file)
{
    uint8_t rect[8];
    if (!file.read("mId", &mId, 4))
        return false;
    // Earlier builds took the width unbounded from the settings: any width is held, none refused.
    const bool read = file.read("mProperties", mProperties, sizeof mProperties);
    // Done before the result is tested, because the constructors keep an object whose load ended
    // early, and its width must be within range in that case too.
    mProperties[0] = boundedLineWidth(mProperties[0]);
    if (!read || !file.read("mWindowRect", rect, sizeof rect))
        return false;
    mWindowRect = getRect(rect);
    return file.read("mIsTextBox", &mIsTextBox, 1);
}

// Names and sizes must match those in load. The chain stops at the first write that fails.
bool VAMarkupObject::save(TokenFile& file)
{
    return file.write("mId", &mId, 4) && file.write("mProperties", mProperties, sizeof mProperties) &&
           writeRect(file, "mWindowRect", mWindowRect) && file.write("mIsTextBox", &mIsTextBox, 1);
}

bool VAMarkupObject::loadRecord(const uint8_t* data, uint32_t length)
{
    return loadFrom(data, length, [this](TokenFile& file) { return load(file); });
}

// Returns a block from new[] that the caller owns and must release with delete[]. On failure the
// result is nullptr and length is 0.
uint8_t* VAMarkupObject::toRecord(uint32_t& length)
{
    length = 0;
    TokenFile file;
    if (!file.open("temp", "wb", File::kHeap))
        return nullptr;
    const bool saved = save(file);
    // Closed before the size and data are asked for, and also when save failed.
    file.close();
    // The memory back end's result block is shared: copy it out at once.
    const uint32_t size = file.getSize();
    if (!saved || file.getData() == nullptr || size == 0)
        return nullptr;
    uint8_t* bytes = new (std::nothrow) uint8_t[size];
    if (bytes == nullptr)
        return nullptr;
    std::memcpy(bytes, file.getData(), size);
    length = size;
    return bytes;
}

// Type 4 makes a drawing and type 5 a text box; another type, a failed allocation or values out of
// bounds give an empty pointer.
CountPtr<VAMarkupObject> VAMarkupObject::fromRecord(int32_t type, const uint8_t* data, uint32_t length)
{
    VAMarkupObject* object = nullptr;
    if (type == 4)
        object = new (std::nothrow) VAMarkupDrawObject(data, length);
    else if (type == 5)
        object = new (std::nothrow) VAMarkupTextObject(data, length);
    // No CountPtr holds the object yet, so a refused one has to be deleted by hand.
    if (object != nullptr && !object->holdsBounds()) {
        delete object;
        object = nullptr;
    }
    return CountPtr<VAMarkupObject>(object);
}

void VAMarkupObject::setProperties(const int32_t values[kMarkupPropertyCount])
{
    std::memcpy(mProperties, values, sizeof mProperties);
    // The values come from the caller unchecked, so the width is bounded again; holdsBounds relies
    // on it.
    mProperties[0] = boundedLineWidth(mProperties[0]);
    // The image to update is found through the last feature. If that is not a video image feature,
    // just this object changes and the image store is left alone.
    if (!gLastFeature.isValid() || gLastFeature->getType() != kVideoImageFeatureType)
        return;
    CountPtr<VqfImage> image;
    const int32_t imageId = static_cast<VideoImageFeature&>(*gLastFeature).getImageId();
    if (gVideoArchiveImageStore.findImageById(imageId, image))
        gVideoArchiveImageStore.replaceMarkup(image, *this);
}

// Gathers what both draw methods need: the scale from the area the mark was made in to the target,
// the clip rectangle, the colour and the pen code. A mark made in an area 640 wide and drawn 320
// wide gets an sx of 0.5.
VAMarkupObject::Frame VAMarkupObject::frameFor(int32_t x, int32_t y, int32_t width, int32_t height) const
{
    Frame f;
    const CountPtr<VAMarkupObject>& current = gVideoArchive.getCurrentMarkup();
    // Compared by id and not by address, so another copy of the same mark also shows as selected.
    f.selected = current.isValid() && current->getId() == mId;
    f.color = VideoArchive::getColor(1, mProperties[5]);
    // The floor of 1 keeps an empty area from dividing by zero.
    f.sx = double(width) / std::max(mWindowRect.getWidth(), 1);
    f.sy = double(height) / std::max(mWindowRect.getHeight(), 1);
    f.clip = ScrRect(x, y, width, height, ScrRect::kOriginSize);
    // The width code follows the mean of the two scales, rounded to the nearest: code 2 at half
    // scale gives 2 * 1.0 / 2 + 0.5 = 1.5, so code 1; code 1 at 0.4 gives 0.9, so code 0.
    f.widthCode = trunc32(boundedLineWidth(mProperties[0]) * (f.sx + f.sy) / 2 + 0.5);
    return f;
}

// Drawings.

VAMarkupDrawObject::VAMarkupDrawObject(const int32_t properties[kMarkupPropertyCount], const ScrRect& windowRect,
                                       const MarkupShape& shape)
    : VAMarkupObject(properties, windowRect, false), mShape(shape)
{}

// Without data the defaults stay. A load that ends early leaves what it had read by then, and the
// caller finds out through holdsBounds.
VAMarkupDrawObject::VAMarkupDrawObject(const uint8_t* data, uint32_t length) : mOffset(-1, -1)
{
    if (data != nullptr && length != 0)
        loadRecord(data, length);
}

// Adds to the base's rules that both sizes are in range and the box is not reversed. A box with no
// width or height passes.
bool VAMarkupDrawObject::holdsBounds() const
{
    return VAMarkupObject::holdsBounds() && isBoundedSize(mXSize) && isBoundedSize(mYSize) &&
           mShape.shapeMin.getX() <= mShape.shapeMax.getX() && mShape.shapeMin.getY() <= mShape.shapeMax.getY();
}

bool VAMarkupDrawObject::load(TokenFile& file)
{
    if (!VAMarkupObject::load(file) || !readPoint(file, "mOffset", mOffset))
        return false;
    const bool sized = file.read("mXSize", &mXSize, 8) && file.read("mYSize", &mYSize, 8);
    // As with the line width, the sizes are corrected before a failed read returns.
    mXSize = storedSize(mXSize);
    mYSize = storedSize(mYSize);
    if (!sized || !readPoint(file, "shapeMin", mShape.shapeMin) || !readPoint(file, "shapeMax", mShape.shapeMax) ||
        !readPoint(file, "shapeStart", mShape.shapeStart) || !readPoint(file, "shapeEnd", mShape.shapeEnd))
        return false;
    uint32_t count = 0;
    if (!file.read("nShapePts", &count, 4))
        return false;
    // The count only bounds the walk: the points present are what is kept.
    for (uint32_t i = 0; i < count && i < kMaxRecordPoints; ++i) {
        // Seven letters, at most ten digits and the terminator need 18 bytes, so the name fits.
        char name[24];
        std::snprintf(name, sizeof name, "shapePt%u", i);
        ScrPoint p;
        if (!readPoint(file, name, p) || !mShape.points.append(p))
            return false;
    }
    // A list that is too long counts as a failed load, although its first kMaxRecordPoints points
    // have been appended by then.
    return count <= kMaxRecordPoints;
}

bool VAMarkupDrawObject::save(TokenFile& file)
{
    if (!VAMarkupObject::save(file) || !writePoint(file, "mOffset", mOffset) || !file.write("mXSize", &mXSize, 8) ||
        !file.write("mYSize", &mYSize, 8) || !writePoint(file, "shapeMin", mShape.shapeMin) ||
        !writePoint(file, "shapeMax", mShape.shapeMax) || !writePoint(file, "shapeStart", mShape.shapeStart) ||
        !writePoint(file, "shapeEnd", mShape.shapeEnd))
        return false;
    const uint32_t count = mShape.points.count();
    if (!file.write("nShapePts", &count, 4))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "shapePt%u", i);
        ScrPoint p;
        mShape.points.get(i, p);
        if (!writePoint(file, name, p))
            return false;
    }
    return true;
}

// Points go through three steps: scaled to the target area, stretched by mXSize and mYSize about
// the shape's centre, then moved by the scaled offset. hitTest repeats the last two in stored
// pixels, so a change here needs the same change there.
void VAMarkupDrawObject::draw(int32_t x, int32_t y, int32_t width, int32_t height, bool virtualLayer)
{
    const Frame f = frameFor(x, y, width, height);
    ClippedContext dc(f.clip);
    dc.setVirtualLayer(virtualLayer);
    const int32_t ox = x + trunc32(mOffset.getX() * f.sx);
    const int32_t oy = y + trunc32(mOffset.getY() * f.sy);
    MarkupShape s;
    for (uint32_t i = 0; i < mShape.points.count(); ++i) {
        ScrPoint p;
        mShape.points.get(i, p);
        s.points.append(scaled(p, f.sx, f.sy));
    }
    // Scaled from the stored values instead of being worked out from the points again, because
    // dragging a line's end changes shapeStart or shapeEnd and not the point list.
    s.shapeMin = scaled(mShape.shapeMin, f.sx, f.sy);
    s.shapeMax = scaled(mShape.shapeMax, f.sx, f.sy);
    s.shapeStart = scaled(mShape.shapeStart, f.sx, f.sy);
    s.shapeEnd = scaled(mShape.shapeEnd, f.sx, f.sy);
    switch (mProperties[2]) {
    case 1: {
        const ScrPoint c = mid(s.shapeMin, s.shapeMax);
        // With x from 100 to 200 the centre is 150; an mXSize of 1.5 moves the edges 75 to each
        // side, to 75 and 225 before the offset.
        const int32_t x1 = c.getX() + ox + trunc32((s.shapeMin.getX() - c.getX()) * mXSize);
        const int32_t x2 = c.getX() + ox + trunc32((s.shapeMax.getX() - c.getX()) * mXSize);
        const int32_t y1 = c.getY() + oy + trunc32((s.shapeMin.getY() - c.getY()) * mYSize);
        const int32_t y2 = c.getY() + oy + trunc32((s.shapeMax.getY() - c.getY()) * mYSize);
        gMarkupPainter.drawRect(dc, ScrRect(x1, y1, x2, y2), f.clip, f.color, f.widthCode, 1, f.selected);
        break;
    }
    case 2: {
        const ScrPoint c((s.shapeMax.getX() + s.shapeMin.getX()) / 2 + ox,
                         (s.shapeMax.getY() + s.shapeMin.getY()) / 2 + oy);
        // Width plus height over 4 is the radius of the mean diameter, and the sum of both sizes
        // over 2 is the mean size, hence the 8. A box of 100 by 60 at size 1 gives 160 * 2 / 8 =
        // 40.
        const int32_t radius = trunc32((s.shapeMax.getX() + s.shapeMax.getY() - s.shapeMin.getX() - s.shapeMin.getY()) *
                                       (mXSize + mYSize) / 8);
        gMarkupPainter.drawCircle(dc, c, radius, f.clip, f.color, f.widthCode, f.selected);
        break;
    }
    case 3: {
        // A line stretches about the middle of its ends and not of its box, as the box is not
        // updated when an end is dragged.
        const ScrPoint m = mid(s.shapeStart, s.shapeEnd);
        auto map = [&](const ScrPoint& p) {
            return ScrPoint(m.getX() + trunc32((p.getX() - m.getX()) * mXSize) + ox,
                            m.getY() + trunc32((p.getY() - m.getY()) * mYSize) + oy);
        };
        gMarkupPainter.drawLine(dc, map(s.shapeStart), map(s.shapeEnd), f.clip, f.color, f.widthCode, mProperties[1],
                                f.selected);
        break;
    }
    case 4:
        // The painter does the stretching of a polyline itself, so the points are passed on scaled
        // to the area only.
        gMarkupPainter.drawPolyline(dc, s, ScrPoint(ox, oy), f.clip, mXSize, mYSize, f.color, f.widthCode, f.selected);
        break;
    default:
        break;
    }
}

// The touch must be in the pixels of the stored area: no view scale is applied here.
bool VAMarkupDrawObject::hitTest(const ScrPoint& touch)
{
    const ScrPoint c0 = mid(mShape.shapeMin, mShape.shapeMax);
    switch (mProperties[2]) {
    case 2: {
        const double cx = mOffset.getX() + c0.getX();
        const double cy = mOffset.getY() + c0.getY();
        const double r =
            ((mShape.shapeMax.getX() - mShape.shapeMin.getX()) + (mShape.shapeMax.getY() - mShape.shapeMin.getY())) *
            (mXSize + mYSize) / 8;
        const double dx = touch.getX() - cx;
        const double dy = touch.getY() - cy;
        // The whole disc counts, not just its outline. Comparing squares avoids a root; the radius
        // is never negative while holdsBounds holds.
        return (r + kHitMargin) * (r + kHitMargin) > dx * dx + dy * dy;
    }
    case 3: {
        // Halves are kept here, unlike in draw, which makes at most a pixel's difference beside a
        // margin of 25.
        const double mx = (mShape.shapeStart.getX() + mShape.shapeEnd.getX()) / 2.0;
        const double my = (mShape.shapeStart.getY() + mShape.shapeEnd.getY()) / 2.0;
        auto map = [&](const ScrPoint& p) {
            return MarkupVec{mx + (p.getX() - mx) * mXSize + mOffset.getX(),
                             my + (p.getY() - my) * mYSize + mOffset.getY()};
        };
        return nearSegment(map(mShape.shapeStart), map(mShape.shapeEnd), vec(touch));
    }
    case 1:
    // A polyline is hit through its stretched box, so a touch inside the box but away from the
    // strokes counts too.
    case 4: {
        const int32_t x1 = c0.getX() + mOffset.getX() + trunc32((mShape.shapeMin.getX() - c0.getX()) * mXSize);
        const int32_t x2 = c0.getX() + mOffset.getX() + trunc32((mShape.shapeMax.getX() - c0.getX()) * mXSize);
        const int32_t y1 = c0.getY() + mOffset.getY() + trunc32((mShape.shapeMin.getY() - c0.getY()) * mYSize);
        const int32_t y2 = c0.getY() + mOffset.getY() + trunc32((mShape.shapeMax.getY() - c0.getY()) * mYSize);
        return ScrRect(x1 - kHitMargin, y1 - kHitMargin, x2 + kHitMargin, y2 + kHitMargin).containsTouch(touch);
    }
    default:
        return false;
    }
}

// Moving changes the offset and resizing the two sizes; for a line, resizing moves one end
// instead. The last two parameters are not needed for drawings.
void VAMarkupDrawObject::drag(const ScrPoint& p, int32_t, int32_t)
{
    const int32_t mode = gVideoArchive.getMode();
    const bool line = mProperties[2] == 3;
    if (mode == 3) {
        const ScrPoint m = line ? mid(mShape.shapeStart, mShape.shapeEnd) : mid(mShape.shapeMin, mShape.shapeMax);
        // Puts the shape's centre under the touch, whichever part of the shape was touched first.
        mOffset = ScrPoint(p.getX() - m.getX(), p.getY() - m.getY());
        return;
    }
    if (mode != 4)
        return;
    if (line) {
        const ScrPoint m = mid(mShape.shapeStart, mShape.shapeEnd);
        // Where a stored end appears after stretching and offset, so that the touch is compared
        // with what the user sees.
        auto shown = [&](const ScrPoint& q) {
            return ScrPoint(m.getX() + trunc32((q.getX() - m.getX()) * mXSize) + mOffset.getX(),
                            m.getY() + trunc32((q.getY() - m.getY()) * mYSize) + mOffset.getY());
        };
        const ScrPoint start = shown(mShape.shapeStart);
        const ScrPoint end = shown(mShape.shapeEnd);
        auto d2 = [&](const ScrPoint& q) {
            const long long dx = p.getX() - q.getX();
            const long long dy = p.getY() - q.getY();
            return dx * dx + dy * dy;
        };
        // A size of zero has no inverse for the division below, so the line stays as it is.
        if (!(mXSize > 0 && mYSize > 0))
            return;
        // Solves shown() for the stored point, using the middle from before the move. With an
        // offset of 10, a middle of 100 and a size of 2, a touch at 150 gives (150 - 10 - 100) / 2
        // + 100 = 120. The result is held to 16 bits, the width of a point in a record.
        const ScrPoint moved(point16(trunc32((p.getX() - mOffset.getX() - m.getX()) / mXSize + m.getX())),
                             point16(trunc32((p.getY() - mOffset.getY() - m.getY()) / mYSize + m.getY())));
        // The end nearer to the touch follows it; at equal distances it is shapeEnd.
        if (d2(end) > d2(start))
            mShape.shapeStart = moved;
        else
            mShape.shapeEnd = moved;
        return;
    }
    const ScrPoint m = mid(mShape.shapeMin, mShape.shapeMax);
    const int32_t cx = mOffset.getX() + m.getX();
    const int32_t cy = mOffset.getY() + m.getY();
    const int32_t hw = (mShape.shapeMax.getX() - mShape.shapeMin.getX()) / 2;
    const int32_t hh = (mShape.shapeMax.getY() - mShape.shapeMin.getY()) / 2;
    // The size is the touch's distance from the centre over the half width: 75 from the centre
    // with a half width of 50 gives 1.5. The points stay as drawn, so repeated resizing loses no
    // detail. A box without extent has no ratio and gets 1.
    mXSize = hw > 0 ? boundedSize(std::fabs(double(p.getX() - cx)) / hw) : 1.0;
    mYSize = hh > 0 ? boundedSize(std::fabs(double(p.getY() - cy)) / hh) : 1.0;
}

// Text boxes.

VAMarkupTextObject::VAMarkupTextObject(const int32_t properties[kMarkupPropertyCount], const ScrRect& windowRect,
                                       int32_t type, const String& text, int32_t width,
                                       const Array<CountPtr<QuickStringPair>>& choices, int32_t featureId)
    : VAMarkupObject(properties, windowRect, true), mText(text), mType(type)
{
    // A new box starts two lines high, and fitToText, called last because it needs the rectangle
    // and the text, makes it taller if necessary.
    const int32_t lh = lineHeight();
    const int32_t w = mWindowRect.getWidth();
    const int32_t h = mWindowRect.getHeight();
    if (type == 3) {
        // Set before computeLeadEnd, which looks the feature up by this id.
        mFeatureId = featureId;
        computeLeadEnd();
        // The box goes into the half that the leader doesn't point at, so it doesn't cover the
        // feature: in an area 600 wide, a lead end at x 100 puts the left edge at 320, one at x
        // 400 puts it at 20.
        const int32_t x = mLeadEnd.getX() < w / 2 ? w / 2 + 20 : 20;
        const int32_t y = mLeadEnd.getY() < h / 2 ? h / 2 + 20 : 20;
        mRect = ScrRect(x, y, width, 2 * lh, ScrRect::kOriginSize);
        mChoices = choices;
    } else {
        mRect = ScrRect(20, 20, width, 2 * lh, ScrRect::kOriginSize);
        // Other types have no feature to point at, so their leader starts out at the middle of the
        // area.
        mLeadEnd = ScrPoint(w / 2, h / 2);
    }
    fitToText();
}

VAMarkupTextObject::VAMarkupTextObject(const uint8_t* data, uint32_t length)
{
    // Defaults for a record that is empty or ends early; they come before the load so that
    // recorded values replace them.
    mIsTextBox = 1;
    mWindowRect = ScrRect(5, 5, 644, 413);
    if (data != nullptr && length != 0)
        loadRecord(data, length);
    // After the load, since the rebuild needs the recorded choices and feature id. A type 3 box
    // then shows current values instead of the recorded text, while its recorded rectangle stays.
    if (gProgramManager.isRunning() && mType == 3 && gVAViewerWindow != nullptr)
        rebuildText();
}

// Text size 0 gives 14, size 1 gives 20 and every other value 26.
int32_t VAMarkupTextObject::lineHeight() const { return mProperties[3] == 0 ? 14 : (mProperties[3] == 1 ? 20 : 26); }

bool VAMarkupTextObject::load(TokenFile& file)
{
    if (!VAMarkupObject::load(file) || !file.readString("mText", mText) || !file.read("mType", &mType, 4) ||
        !readRect(file, "mRect", mRect) || !readPoint(file, "mLeadEnd", mLeadEnd) ||
        !file.read("mMoveLead", &mMoveLead, 1) || !file.read("mFeatureId", &mFeatureId, 4))
        return false;
    uint32_t count = 0;
    if (!file.read("nReportCmds", &count, 4))
        return false;
    for (uint32_t i = 0; i < count && i < kMaxRecordPoints; ++i) {
        // The longer prefix has ten letters; with ten digits and the terminator it takes 21 of the
        // 24 bytes.
        char name[24];
        char cmd[24];
        std::snprintf(name, sizeof name, "ReportName%u", i);
        std::snprintf(cmd, sizeof cmd, "ReportCmd%u", i);
        String caption;
        String formula;
        if (!file.readString(name, caption) || !file.readString(cmd, formula))
            return false;
        CountPtr<QuickStringPair> pair(new (std::nothrow) QuickStringPair(QuickString(caption), QuickString(formula)));
        if (!pair.isValid() || !mChoices.append(pair))
            return false;
    }
    // As for drawings, too long a list is a failed load, even though the first entries are kept.
    return count <= kMaxRecordPoints;
}

bool VAMarkupTextObject::save(TokenFile& file)
{
    if (!VAMarkupObject::save(file) || !file.writeString("mText", mText) || !file.write("mType", &mType, 4) ||
        !writeRect(file, "mRect", mRect) || !writePoint(file, "mLeadEnd", mLeadEnd) ||
        !file.write("mMoveLead", &mMoveLead, 1) || !file.write("mFeatureId", &mFeatureId, 4))
        return false;
    const uint32_t count = mChoices.count();
    if (!file.write("nReportCmds", &count, 4))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        char name[24];
        char cmd[24];
        std::snprintf(name, sizeof name, "ReportName%u", i);
        std::snprintf(cmd, sizeof cmd, "ReportCmd%u", i);
        CountPtr<QuickStringPair> pair;
        mChoices.get(i, pair);
        // An invalid pair is written as two empty strings: load stops at a missing name, so the
        // numbering must have no gaps.
        const String caption = pair.isValid() ? String(pair->mFirst.c_str()) : String();
        const String formula = pair.isValid() ? String(pair->mSecond.c_str()) : String();
        if (!file.writeString(name, caption) || !file.writeString(cmd, formula))
            return false;
    }
    return true;
}

void VAMarkupTextObject::setProperties(const int32_t values[kMarkupPropertyCount])
{
    VAMarkupObject::setProperties(values);
    // Property 3 sets the line height, so the box may have to grow for the same text.
    fitToText();
}

void VAMarkupTextObject::setText(const String& text)
{
    mText = text;
    fitToText();
    archiveMarkPanes(false, false);
}

void VAMarkupTextObject::setType(int32_t type)
{
    mType = type;
    archiveMarkPanes(false, false);
}

// Adds one line height per pass until the whole text fits or the area allows no more; in the
// latter case the rest of the text stays outside the box. The box never shrinks here, and its left
// and right edges stay.
void VAMarkupTextObject::fitToText()
{
    const int32_t lh = lineHeight();
    const int32_t areaHeight = mWindowRect.getHeight();
    ScrContext dc;
    dc.setFont(0);
    dc.setFontSize(lh);
    const int32_t length = static_cast<int32_t>(mText.length());
    for (;;) {
        const int32_t n =
            drawMultilineText(dc, mText, mRect.getLeft(), mRect.getRight(), mRect.getTop(), mRect.getBottom(), true, 0);
        if (n >= length)
            return;
        const int32_t nh = mRect.getHeight() + lh;
        // This also ends the loop, as each pass that gets further makes the box taller.
        if (areaHeight - 10 < nh)
            return;
        // Grows about the middle: a box 28 high with its middle at 34 and lines of 14 becomes 42
        // high, from 13 to 55.
        const int32_t middle = (mRect.getTop() + mRect.getBottom()) / 2;
        int32_t top = middle - nh / 2;
        int32_t bottom = middle + nh / 2;
        // Shifted and not cut, so the new height is kept: 70 about a middle of 34 would start at
        // -1 and goes from 5 to 75 instead.
        if (top < 5) {
            top = 5;
            bottom = nh + 5;
        }
        // Comes second, so the bottom margin of 10 wins over the top margin of 5 for a box almost
        // as tall as the area.
        if (bottom > areaHeight - 10) {
            bottom = areaHeight - 10;
            top = areaHeight - nh - 10;
        }
        mRect = ScrRect(mRect.getLeft(), top, mRect.getRight(), bottom);
    }
}

// Finds where the feature's centre appears in the image shown: centre, measuring frame to world,
// world to image pixel.
void VAMarkupTextObject::computeLeadEnd()
{
    const int32_t w = mWindowRect.getWidth();
    const int32_t h = mWindowRect.getHeight();
    // Set first, so that each early return below leaves the leader at the middle of the area.
    mLeadEnd = ScrPoint(w / 2, h / 2);
    CountPtr<Feature> feature;
    if (!gFeatureList.isValid() || !gFeatureList->findById(mFeatureId, feature) || !feature.isValid() ||
        !(feature->hasPosition() || feature->getType() == kDistanceType))
        return;
    const CountPtr<MathFeat> result = feature->getMathFeat();
    PosVec centre;
    if (!result.isValid() || !result->getCenter(centre))
        return;
    const CountPtr<RefFrame> frame = result->getMeasureFrame();
    // The image projection takes world coordinates, so a centre given in a measuring frame is
    // converted first.
    if (frame.isValid())
        frame->frameToWorld(centre);
    if (!gLastFeature.isValid())
        return;
    const CountPtr<MathFeat> shown = gLastFeature->getMathFeat();
    // The type test is what makes the unchecked cast below valid.
    if (!shown.isValid() || shown->getType() != kVideoImageFeatureType)
        return;
    Vec3 e;
    if (!static_cast<const MathVideoImage&>(*shown).worldToImagePixel(centre, e))
        return;
    // Rounding needs a finite value within integer range; a projection farther out than a million
    // pixels is treated as having no place in the image.
    if (!std::isfinite(e.x()) || !std::isfinite(e.y()) || std::fabs(e.x()) > 1e6 || std::fabs(e.y()) > 1e6)
        return;
    // Image pixels count from the centre with y upwards, the area from its top left with y
    // downwards. In an area of 640 by 400, (100, 50) lands at (420, 150).
    mLeadEnd = ScrPoint(w / 2 + roundToInt(e.x()), h / 2 - roundToInt(e.y()));
}

// Writes one line per choice from the feature's current values. A choice that can't be formatted
// is left out without a blank line, and if the feature is gone the text ends up empty.
void VAMarkupTextObject::rebuildText()
{
    mText = String();
    for (uint32_t i = 0; i < mChoices.count(); ++i) {
        CountPtr<QuickStringPair> pair;
        if (!mChoices.get(i, pair) || !pair.isValid())
            continue;
        String row;
        CountPtr<Feature> feature;
        if (!gFeatureList.isValid() || !gFeatureList->findById(mFeatureId, feature) ||
            !VAViewerWindow::formatChoiceValue(feature, *pair, row))
            continue;
        // The line break goes before a row and only after earlier text, so there is none at the
        // start or the end.
        if (!mText.isEmpty())
            mText += String::Char(10);
        mText += row;
    }
    // The feature or the image shown may differ from those at the time of recording, so the
    // leader's target is worked out again.
    computeLeadEnd();
}

void VAMarkupTextObject::draw(int32_t x, int32_t y, int32_t width, int32_t height, bool virtualLayer)
{
    const Frame f = frameFor(x, y, width, height);
    ClippedContext dc(f.clip);
    dc.setVirtualLayer(virtualLayer);
    const ScrRect box(x + trunc32(mRect.getLeft() * f.sx), y + trunc32(mRect.getTop() * f.sy),
                      x + trunc32(mRect.getRight() * f.sx), y + trunc32(mRect.getBottom() * f.sy));
    // Type 0 is bare text whose frame appears while it is selected. The dashes mark the part a
    // drag would move: the box here, the leader below.
    if (f.selected || mType > 0)
        gMarkupPainter.drawRect(dc, box, f.clip, f.color, f.widthCode, mProperties[4], f.selected && mMoveLead == 0);
    if (mType > 1) {
        // The anchor is chosen on the scaled box, so the leader meets the frame as it is drawn.
        const ScrPoint s(x + trunc32(mLeadEnd.getX() * f.sx), y + trunc32(mLeadEnd.getY() * f.sy));
        gMarkupPainter.drawLine(dc, nearestAnchor(box, s), s, f.clip, f.color, f.widthCode, mProperties[1],
                                f.selected && mMoveLead != 0);
    }
    dc.setFont(0);
    // Never larger than made: only an area smaller than its target, which no viewer has, would
    // make it so, and each size drawn stays in the font cache.
    dc.setFontSize(trunc32(lineHeight() * std::min({f.sx, f.sy, 1.0})));
    dc.setColor(26);
    dc.setDrawColor(VideoArchive::getColor(2, mProperties[6]));
    drawMultilineText(dc, mText, box.getLeft(), box.getRight(), box.getTop(), box.getBottom(), false, 0);
}

// Besides answering, it records in mMoveLead which part was touched, so it must run before drag.
bool VAMarkupTextObject::hitTest(const ScrPoint& touch)
{
    const ScrRect grown(mRect.getLeft() - kHitMargin, mRect.getTop() - kHitMargin, mRect.getRight() + kHitMargin,
                        mRect.getBottom() + kHitMargin);
    // The box is tested first: a touch near both the box and the leader takes the box.
    if (grown.containsTouch(touch)) {
        mMoveLead = 0;
        return true;
    }
    if (!nearSegment(vec(mLeadEnd), vec(nearestAnchor(mRect, mLeadEnd)), vec(touch)))
        return false;
    // The lead end of type 3 belongs to its feature and is not moved by hand, so touching that
    // leader picks up the box.
    mMoveLead = mType == 3 ? 0 : 1;
    return true;
}

void VAMarkupTextObject::drag(const ScrPoint& p, int32_t dx, int32_t dy)
{
    ScrRect area = mWindowRect;
    // Shifts the area's bounds by (-dx, -dy) so that they can be compared with p.
    area.offset(-dx, -dy);
    const auto cx = [&](int32_t v) { return clampTo(v, area.getLeft(), area.getRight()); };
    const auto cy = [&](int32_t v) { return clampTo(v, area.getTop(), area.getBottom()); };
    const int32_t mode = gVideoArchive.getMode();
    if (mode == 3 && mMoveLead != 0) {
        mLeadEnd = ScrPoint(cx(p.getX()), cy(p.getY()));
    } else if (mode == 3) {
        const int32_t w = mRect.getWidth();
        const int32_t h = mRect.getHeight();
        int32_t left = p.getX() - w / 2;
        int32_t right = p.getX() + w / 2;
        int32_t top = p.getY() - h / 2;
        int32_t bottom = p.getY() + h / 2;
        // The box is pushed back inside at its full size instead of being cut.
        if (left < area.getLeft()) {
            left = area.getLeft();
            right = left + w;
        }
        // The right and bottom edges are checked last, so a box larger than the area lines up with
        // those.
        if (area.getRight() < right) {
            right = area.getRight();
            left = right - w;
        }
        if (top < area.getTop()) {
            top = area.getTop();
            bottom = top + h;
        }
        if (area.getBottom() < bottom) {
            bottom = area.getBottom();
            top = bottom - h;
        }
        mRect = ScrRect(left, top, right, bottom);
    } else if (mode == 4) {
        const int32_t mx = (mRect.getLeft() + mRect.getRight()) / 2;
        const int32_t my = (mRect.getTop() + mRect.getBottom()) / 2;
        // The touch sets half the width and height about a fixed middle. The edges are then
        // clamped one by one, so near the border one side may end up shorter than the other.
        const int32_t hx = std::abs(mx - cx(p.getX()));
        const int32_t hy = std::abs(my - cy(p.getY()));
        mRect = ScrRect(cx(mx - hx), cy(my - hy), cx(mx + hx), cy(my + hy));
        // The width chosen by hand is also kept in gVideoArchive; it is the full 2 * hx, before
        // the edges are clamped.
        if (2 * hx != gVideoArchive.getTextBoxWidth())
            gVideoArchive.setTextBoxWidth(static_cast<uint16_t>(2 * hx));
    }
}

// The painter.

int32_t MarkupPainter::clampX(int32_t x) const { return clampTo(x, mClip.getLeft(), mClip.getRight()); }
int32_t MarkupPainter::clampY(int32_t y) const { return clampTo(y, mClip.getTop(), mClip.getBottom()); }

namespace {

// Codes 0 and 1 give 1 and 3 pixels; every other code gives 5, so a code enlarged by a scale above
// 1 is still valid.
int32_t penWidth(int32_t code) { return code == 0 ? 1 : (code == 1 ? 3 : 5); }

// Lines of the painter: off-screen ends are left to the context's own pixel bounds.
void contextLine(DeviceContext& dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t color, int32_t width,
                 bool dashed)
{
    // A negative coordinate would turn into a huge unsigned one, so the line is left out entirely.
    if (x0 < 0 || y0 < 0 || x1 < 0 || y1 < 0)
        return;
    dc.drawLine(uint32_t(x0), uint32_t(y0), uint32_t(x1), uint32_t(y1), color, width, dashed ? 1 : 0);
}

}  // namespace

void MarkupPainter::drawLine(DeviceContext& dc, ScrPoint first, ScrPoint second, const ScrRect& clip, uint16_t color,
                             int32_t widthCode, int32_t endMarks, bool dashed)
{
    mClip = clip;
    // Kind 2 is the arrow with its direction reversed; kind 1 is a plain line, and the others are
    // an arrow from first to second.
    if (endMarks == 2)
        std::swap(first, second);
    const int32_t pen = penWidth(widthCode);
    if (endMarks == 1) {
        contextLine(dc, clampX(first.getX()), clampY(first.getY()), clampX(second.getX()), clampY(second.getY()), color,
                    pen, dashed);
        return;
    }
    // Arrows exist on ScrContext alone, so another kind of context shows nothing here. Their ends
    // are not clamped, which keeps the arrow's direction.
    auto* screen = dynamic_cast<ScrContext*>(&dc);
    if (screen != nullptr)
        screen->drawArrow(first.getX(), first.getY(), second.getX(), second.getY(), color, pen, dashed ? 1 : 0);
}

void MarkupPainter::drawRect(DeviceContext& dc, const ScrRect& rect, const ScrRect& clip, uint16_t color,
                             int32_t widthCode, int32_t fillIndex, bool dashed)
{
    mClip = clip;
    // Edges outside are moved onto the clip border, so a box reaching past it still shows a closed
    // frame.
    const int32_t left = clampX(rect.getLeft());
    const int32_t right = clampX(rect.getRight());
    const int32_t top = clampY(rect.getTop());
    const int32_t bottom = clampY(rect.getBottom());
    const int32_t pen = penWidth(widthCode);
    // Fill index 1 means no fill: just the frame is drawn and the image stays visible inside.
    if (fillIndex == 1)
        drawFrame(dc, left, right, top, bottom, color, false, 0, 0, pen, dashed ? 1 : 0);
    else
        drawShadedBox(dc, left, right, top, bottom, color, VideoArchive::getColor(0, fillIndex), pen, dashed ? 1 : 0);
}

void MarkupPainter::drawCircle(DeviceContext& dc, ScrPoint centre, int32_t radius, const ScrRect& clip, uint16_t color,
                               int32_t widthCode, bool dashed)
{
    mClip = clip;
    if (radius < 0)
        return;
    const int32_t cx = clampX(centre.getX());
    const int32_t cy = clampY(centre.getY());
    // The circle is made smaller until it fits, not cut: with a clip from 0 to 100 and a centre at
    // 90, a radius of 30 becomes 10. The centre has been clamped, so the radius can't go below
    // zero.
    int32_t r = radius;
    if (cx - r < clip.getLeft())
        r = cx - clip.getLeft();
    if (clip.getRight() < cx + r)
        r = clip.getRight() - cx;
    if (cy - r < clip.getTop())
        r = cy - clip.getTop();
    if (clip.getBottom() < cy + r)
        r = clip.getBottom() - cy;
    // Thickness comes from extra rings outwards, up to 4 pixels past the fitted radius; a
    // ClippedContext drops what crosses the border.
    const int32_t rings = widthCode == 0 ? 1 : (widthCode == 1 ? 3 : 5);
    for (int32_t k = 0; k < rings; ++k)
        drawRoundedOutline(dc, r + k, cx, cy, color, 0, 0, dashed ? 1 : 0);
}

void MarkupPainter::drawPolyline(DeviceContext& dc, const MarkupShape& shape, ScrPoint offset, const ScrRect& clip,
                                 double xScale, double yScale, uint16_t color, int32_t widthCode, bool dashed)
{
    mClip = clip;
    const ScrPoint c = mid(shape.shapeMin, shape.shapeMax);
    const int32_t pen = penWidth(widthCode);
    ScrPoint previous;
    for (uint32_t i = 0; i < shape.points.count(); ++i) {
        ScrPoint p;
        shape.points.get(i, p);
        // The sum is formed as a double and truncated once, so rounding errors don't add up over
        // the steps.
        const ScrPoint q(trunc32((p.getX() - c.getX()) * xScale + c.getX() + offset.getX()),
                         trunc32((p.getY() - c.getY()) * yScale + c.getY() + offset.getY()));
        // The first point has no predecessor and just starts the chain. Ends outside are moved to
        // the border, so such a segment changes its slope.
        if (i != 0)
            contextLine(dc, clampX(previous.getX()), clampY(previous.getY()), clampX(q.getX()), clampY(q.getY()), color,
                        pen, dashed);
        previous = q;
    }
}

// The clipped context.

bool ClippedContext::inside(int64_t x, int64_t y) const
{
    return x >= mClip.getLeft() && x <= mClip.getRight() && y >= mClip.getTop() && y <= mClip.getBottom();
}

bool ClippedContext::setPixel(uint32_t x, uint32_t y, uint16_t color)
{
    // A pixel outside is dropped and reported as drawn.
    return !inside(x, y) || ScrContext::setPixel(x, y, color);
}

bool ClippedContext::drawHLine(uint32_t y, uint32_t x0, uint32_t x1, uint16_t color, int32_t width, int32_t style)
{
    // A dashed line is plotted pixel by pixel through setPixel; a solid one fills rows y to y + width - 1.
    if (style != 0)
        return ScrContext::drawHLine(y, x0, x1, color, width, style);
    // The ends may come in either order. A line wholly to one side leaves from greater than to,
    // which the loop tests before drawing.
    const int64_t from = std::max<int64_t>(std::min(x0, x1), mClip.getLeft());
    const int64_t to = std::min<int64_t>(std::max(x0, x1), mClip.getRight());
    // Each row is tested on its own: at y 99 with a width of 3 and a bottom edge of 100, rows 99
    // and 100 are drawn and 101 is dropped. A width below 1 counts as 1.
    for (int64_t k = 0; k < std::max(width, int32_t(1)); ++k)
        if (from <= to && inside(from, int64_t(y) + k))
            ScrContext::drawHLine(uint32_t(y + k), uint32_t(from), uint32_t(to), color, 1, 0);
    return true;
}

bool ClippedContext::drawVLine(uint32_t x, uint32_t y0, uint32_t y1, uint16_t color, int32_t width, int32_t style)
{
    if (style != 0)
        return ScrContext::drawVLine(x, y0, y1, color, width, style);
    // Like drawHLine with the axes exchanged: the thickness extends to the right, from x to x +
    // width - 1.
    const int64_t from = std::max<int64_t>(std::min(y0, y1), mClip.getTop());
    const int64_t to = std::min<int64_t>(std::max(y0, y1), mClip.getBottom());
    for (int64_t k = 0; k < std::max(width, int32_t(1)); ++k)
        if (from <= to && inside(int64_t(x) + k, from))
            ScrContext::drawVLine(uint32_t(x + k), uint32_t(from), uint32_t(to), color, 1, 0);
    return true;
}

bool ClippedContext::fillRect(uint32_t left, uint32_t right, uint32_t top, uint32_t bottom, uint16_t color)
{
    // Unlike the lines, a fill with reversed corners is refused and not put in order.
    if (left > right || top > bottom)
        return false;
    const int64_t l = std::max<int64_t>(left, mClip.getLeft());
    const int64_t r = std::min<int64_t>(right, mClip.getRight());
    const int64_t t = std::max<int64_t>(top, mClip.getTop());
    const int64_t b = std::min<int64_t>(bottom, mClip.getBottom());
    // A fill wholly outside has nothing to draw and counts as done.
    return l > r || t > b || ScrContext::fillRect(uint32_t(l), uint32_t(r), uint32_t(t), uint32_t(b), color);
}

bool ClippedContext::fillRectKeyed(uint32_t left, uint32_t right, uint32_t top, uint32_t bottom, uint16_t color,
                                   uint16_t key, int32_t keyMode)
{
    // The keyed fill's pattern follows its corners: only a fill inside the rectangle is drawn.
    if (!inside(left, top) || !inside(right, bottom))
        return false;
    return ScrContext::fillRectKeyed(left, right, top, bottom, color, key, keyMode);
}

bool ClippedContext::drawGlyphBitmap(const void* bitmap, bool preColoured, uint32_t rows, uint32_t width, uint32_t x,
                                     uint32_t y)
{
    // A glyph is drawn whole or not at all; one that is empty or crosses the border is skipped and
    // reported as drawn.
    if (rows == 0 || width == 0 || !inside(x, y) || !inside(int64_t(x) + width - 1, int64_t(y) + rows - 1))
        return true;
    return ScrContext::drawGlyphBitmap(bitmap, preColoured, rows, width, x, y);
}

// Bitmaps are not supported while clipping: nothing is drawn and the call reports false.
bool ClippedContext::drawBitmap(ScrBitmap*, uint32_t, uint32_t, bool, bool, uint16_t, bool) { return false; }

bool ClippedContext::writeRect(uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1, const uint16_t* buffer,
                               uint32_t length)
{
    // The buffer is passed on as it is, so the rectangle can't be cut to the clip; one that
    // crosses the border is refused.
    if (!inside(x0, y0) || !inside(x1, y1))
        return false;
    return ScrContext::writeRect(x0, x1, y0, y1, buffer, length);
}

// The undo of a deletion.

void UndoDeleteMarkupObject::undo()
{
    if (!mObject.isValid())
        return;
    CountPtr<VqfImage> image;
    if (!gVideoArchiveImageStore.findImageById(mImageId, image) || !gVideoArchiveImageStore.addMarkup(image, *mObject))
        return;
    // The mark is back in the store by now; the screen needs refreshing only while an image
    // feature is shown.
    if (!gVideoArchive.isShowingImageFeature())
        return;
    if (gVAViewerWindow != nullptr)
        gVAViewerWindow->forgetImage();
    archiveMarkPanes(true, true);
}
