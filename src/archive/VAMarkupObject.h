#pragma once
// An annotation on an archived image: a drawn shape (rectangle, circle, line, free-hand stroke) or
// a text box, which may carry a lead line to a point of the image and show a feature's values.
// Each object is kept in its image as one item whose data is the object's token record, and is
// rebuilt from it whenever the image is drawn. Positions are pixels of the drawing area the object
// was made in (mWindowRect); drawing into another rectangle scales them.

#include <cstdint>

#include "containers/Array.h"
#include "containers/CountPtr.h"
#include "graphicsapi/core/ScrContext.h"
#include "graphicsapi/core/ScrPoint.h"
#include "graphicsapi/core/ScrRect.h"
#include "programs/core/UndoAction.h"
#include "string/QuickStringPair.h"
#include "string/String.h"

class DeviceContext;
class TokenFile;

// Line width, end marks, shape kind, text size, fill, line and text colour indexes.
constexpr int kMarkupPropertyCount = 7;

struct MarkupShape {
    Array<ScrPoint> points;
    ScrPoint shapeMin{-1, -1};
    ScrPoint shapeMax{-1, -1};
    ScrPoint shapeStart{-1, -1};
    ScrPoint shapeEnd{-1, -1};

    // A stroke's points with their corners.
    static MarkupShape fromPoints(const Array<ScrPoint>& points);
};

class VAMarkupObject {
public:
    // A record stops at a point list longer than this: no stroke of the viewer comes near it.
    static constexpr uint32_t kMaxRecordPoints = 1u << 16;
    // The bounds of an object, held by the resize drag, by the properties given and by the
    // record reader: a line width of 0 to kMaxLineWidth; a drawing area of at least kMinArea
    // pixels each way (the viewer's is 640 x 409); for a drawing, size factors of 0 (a resize
    // onto the centre) or kMinSize to kMaxSize, and no shapeMin beyond shapeMax. The reader
    // brings what earlier builds wrote beyond them to the bounds (storedSize, boundedLineWidth);
    // a record still beyond them makes no object.
    static constexpr double kMaxSize = 64.0;
    static constexpr double kMinSize = 1.0 / 64.0;
    // Well below the smallest size an unbounded resize gave (a touch one pixel from the centre
    // of a shape spanning the 800-pixel panel: 1/399): a smaller size is no resize's.
    static constexpr double kLeastResizedSize = 1.0 / 1024.0;
    static constexpr int32_t kMaxLineWidth = 2;
    static constexpr int32_t kMinArea = 64;
    static bool isBoundedSize(double size);
    // A size a resize gives, brought within the bounds.
    static double boundedSize(double size);
    // A size as read from a record: a finite one above kMaxSize, or one from kLeastResizedSize
    // to below kMinSize, at the bound; any other as it stands.
    static double storedSize(double size);
    static int32_t boundedLineWidth(int32_t width);
    // Why the record of an item of type 4 or 5 makes no object; null when it makes one.
    static constexpr const char* kOutOfBounds = "a markup item holds a record beyond a markup's bounds";
    static const char* recordFault(int32_t type, const uint8_t* data, uint32_t length);

    VAMarkupObject() = default;
    VAMarkupObject(const int32_t properties[kMarkupPropertyCount], const ScrRect& windowRect, bool textBox);
    virtual ~VAMarkupObject() = default;

    virtual bool load(TokenFile& file);
    virtual bool save(TokenFile& file);
    virtual void draw(int32_t x, int32_t y, int32_t width, int32_t height, bool virtualLayer) {}
    virtual void drag(const ScrPoint& touch, int32_t dx, int32_t dy) {}
    virtual bool hitTest(const ScrPoint& touch) { return false; }
    virtual void setProperties(const int32_t values[kMarkupPropertyCount]);
    virtual String getText() { return String(); }
    virtual void setText(const String& text) {}
    virtual void setType(int32_t type) {}
    virtual int32_t getType() { return 0; }
    // Whether the object keeps the bounds above.
    virtual bool holdsBounds() const;

    int32_t getId() const { return mId; }
    void setId(int32_t id) { mId = id; }
    bool isTextBox() const { return mIsTextBox != 0; }
    void getProperties(int32_t out[kMarkupPropertyCount]) const;
    const ScrRect& getWindowRect() const { return mWindowRect; }
    // The record's bytes, owned by the caller (delete[]); null when it cannot be written.
    uint8_t* toRecord(uint32_t& length);
    // The object of an item of type 4 (drawing) or 5 (text box); empty when the record cannot
    // make one.
    static CountPtr<VAMarkupObject> fromRecord(int32_t type, const uint8_t* data, uint32_t length);

protected:
    // Reads the record into this object; false where it stopped.
    bool loadRecord(const uint8_t* data, uint32_t length);
    // sx, sy, clip rectangle, colour, width code and selection of a drawing into (x, y, w, h).
    struct Frame {
        double sx = 1.0;
        double sy = 1.0;
        ScrRect clip;
        uint16_t color = 0;
        int32_t widthCode = 0;
        bool selected = false;
    };
    Frame frameFor(int32_t x, int32_t y, int32_t width, int32_t height) const;

    int32_t mProperties[kMarkupPropertyCount] = {};
    ScrRect mWindowRect;
    uint8_t mIsTextBox = 0;
    int32_t mId = 0;
};

class VAMarkupDrawObject : public VAMarkupObject {
public:
    VAMarkupDrawObject(const int32_t properties[kMarkupPropertyCount], const ScrRect& windowRect,
                       const MarkupShape& shape);
    VAMarkupDrawObject(const uint8_t* data, uint32_t length);

    bool load(TokenFile& file) override;
    bool save(TokenFile& file) override;
    void draw(int32_t x, int32_t y, int32_t width, int32_t height, bool virtualLayer) override;
    void drag(const ScrPoint& touch, int32_t dx, int32_t dy) override;
    bool hitTest(const ScrPoint& touch) override;

    const MarkupShape& getShape() const { return mShape; }
    ScrPoint getOffset() const { return mOffset; }
    double getXSize() const { return mXSize; }
    double getYSize() const { return mYSize; }
    bool holdsBounds() const override;

private:
    MarkupShape mShape;
    ScrPoint mOffset{0, 0};
    double mXSize = 1.0;
    double mYSize = 1.0;
};

class VAMarkupTextObject : public VAMarkupObject {
public:
    VAMarkupTextObject(const int32_t properties[kMarkupPropertyCount], const ScrRect& windowRect, int32_t type,
                       const String& text, int32_t width, const Array<CountPtr<QuickStringPair>>& choices,
                       int32_t featureId);
    VAMarkupTextObject(const uint8_t* data, uint32_t length);

    bool load(TokenFile& file) override;
    bool save(TokenFile& file) override;
    void draw(int32_t x, int32_t y, int32_t width, int32_t height, bool virtualLayer) override;
    void drag(const ScrPoint& touch, int32_t dx, int32_t dy) override;
    bool hitTest(const ScrPoint& touch) override;
    void setProperties(const int32_t values[kMarkupPropertyCount]) override;
    String getText() override { return mText; }
    void setText(const String& text) override;
    void setType(int32_t type) override;
    int32_t getType() override { return mType; }

    const ScrRect& getRect() const { return mRect; }
    ScrPoint getLeadEnd() const { return mLeadEnd; }
    bool isMovingLead() const { return mMoveLead != 0; }
    int32_t getFeatureId() const { return mFeatureId; }
    const Array<CountPtr<QuickStringPair>>& getChoices() const { return mChoices; }

private:
    int32_t lineHeight() const;
    void fitToText();
    void computeLeadEnd();
    void rebuildText();

    String mText;
    int32_t mType = 0;
    ScrRect mRect;
    ScrPoint mLeadEnd{-1, -1};
    uint8_t mMoveLead = 0;
    int32_t mFeatureId = 0;
    Array<CountPtr<QuickStringPair>> mChoices;
};

// A screen context whose pixels stay inside a rectangle, for the markups' drawing: their pens,
// arrow heads, rings and texts reach past the clamped points they are drawn from. A glyph that
// does not fit whole is left out.
class ClippedContext : public ScrContext {
public:
    explicit ClippedContext(const ScrRect& clip) : mClip(clip) {}

    bool setPixel(uint32_t x, uint32_t y, uint16_t color) override;
    bool drawHLine(uint32_t y, uint32_t x0, uint32_t x1, uint16_t color, int32_t width, int32_t style) override;
    bool drawVLine(uint32_t x, uint32_t y0, uint32_t y1, uint16_t color, int32_t width, int32_t style) override;
    bool fillRect(uint32_t left, uint32_t right, uint32_t top, uint32_t bottom, uint16_t color) override;
    bool fillRectKeyed(uint32_t left, uint32_t right, uint32_t top, uint32_t bottom, uint16_t color, uint16_t key,
                       int32_t keyMode) override;
    bool drawGlyphBitmap(const void* bitmap, bool preColoured, uint32_t rows, uint32_t width, uint32_t x,
                         uint32_t y) override;
    bool drawBitmap(ScrBitmap* bitmap, uint32_t x, uint32_t y, bool centred, bool transparent, uint16_t padColor,
                    bool noCache) override;
    bool writeRect(uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1, const uint16_t* buffer,
                   uint32_t length) override;

private:
    bool inside(int64_t x, int64_t y) const;

    ScrRect mClip;
};

// Draws the primitives of markup objects clipped to a rectangle.
class MarkupPainter {
public:
    int32_t clampX(int32_t x) const;
    int32_t clampY(int32_t y) const;
    void drawLine(DeviceContext& dc, ScrPoint first, ScrPoint second, const ScrRect& clip, uint16_t color,
                  int32_t widthCode, int32_t endMarks, bool dashed);
    void drawRect(DeviceContext& dc, const ScrRect& rect, const ScrRect& clip, uint16_t color, int32_t widthCode,
                  int32_t fillIndex, bool dashed);
    void drawCircle(DeviceContext& dc, ScrPoint centre, int32_t radius, const ScrRect& clip, uint16_t color,
                    int32_t widthCode, bool dashed);
    void drawPolyline(DeviceContext& dc, const MarkupShape& shape, ScrPoint offset, const ScrRect& clip, double xScale,
                      double yScale, uint16_t color, int32_t widthCode, bool dashed);

private:
    ScrRect mClip;
};

extern MarkupPainter gMarkupPainter;

// Points as doubles for the hit tests.
struct MarkupVec {
    double x = 0.0;
    double y = 0.0;
};
double distance2D(const MarkupVec& a, const MarkupVec& b);
MarkupVec footOfPerpendicular(const MarkupVec& p, const MarkupVec& d);
double projectOntoLine(const MarkupVec& o, const MarkupVec& d, const MarkupVec& q, MarkupVec& out);

// The undo of a deleted markup object: adds it back to its image under a new number.
class UndoDeleteMarkupObject : public UndoAction {
public:
    UndoDeleteMarkupObject(int32_t imageId, const CountPtr<VAMarkupObject>& object) : mImageId(imageId), mObject(object)
    {}
    void undo() override;

private:
    int32_t mImageId;
    CountPtr<VAMarkupObject> mObject;
};
