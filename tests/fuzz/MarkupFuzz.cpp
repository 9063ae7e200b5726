// The markup items of an archived image file, as the viewer, the previews and the JPEG export
// rebuild them: the file check passes an item exactly when its record makes an object; an
// object made holds the bounds (the reader brings earlier builds' widths and sizes to them), and
// its record reads back to an object writing the same bytes; its drawing stays inside the
// rectangle it is drawn into, on the virtual layer and on the screen; hit tests and drags keep
// it within its bounds, so that what a drag leaves still reads back.
#include "FuzzSupport.h"

#include "archive/VAMarkupObject.h"
#include "archive/VideoArchive.h"
#include "archive/VqfImage.h"
#include "graphicsapi/core/FontManager.h"
#include "graphicsapi/core/FrameBuffer.h"
#include "storage/File.h"
#include "storage/SramApi.h"
#include "storage/TokenFile.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

[[noreturn]] void finding(const char* what)
{
    std::fprintf(stderr, "markup: %s\n", what);
    std::abort();
}

constexpr uint16_t kUntouched = 0x1234;

void prepare()
{
    static const bool ready = [] {
        fuzz::home();
        initializeSramApi();
        static std::vector<uint32_t> lcd(std::size_t(kScreenWidth) * kScreenHeight);
        gFrameBuffer.attachLcdWindow(nullptr, nullptr, 66, 168, 866, 768, lcd.data());
        gFrameBuffer.initializeGraphics();
        createFontManager();
        return true;
    }();
    (void)ready;
}

// The layer's storage of the columns x0 to x1 of row y, which lie side by side (in either order).
const uint16_t* rowPart(const uint16_t* layer, bool virtualLayer, int y, int x0, int x1)
{
    if (virtualLayer)
        return layer + FrameBuffer::virtualIndex(x0, y);
    return layer + std::min(gFrameBuffer.frameIndex(x0, y), gFrameBuffer.frameIndex(x1, y));
}

// Draws the object into the rectangle over a layer of one colour; no pixel outside it changes.
// Whole rows are compared at once: this runs for every input.
void drawInside(VAMarkupObject& object, const ScrRect& area, bool virtualLayer)
{
    static const std::vector<uint16_t> untouched(std::size_t(kScreenWidth) * kScreenHeight, kUntouched);
    uint16_t* layer = virtualLayer ? gFrameBuffer.virtualLayer() : gFrameBuffer.frameLayer();
    if (layer == nullptr)
        return;
    std::memcpy(layer, untouched.data(), untouched.size() * sizeof(uint16_t));
    object.draw(area.getLeft(), area.getTop(), area.getWidth(), area.getHeight(), virtualLayer);
    const auto same = [&](int y, int x0, int x1) {
        return x0 > x1 || std::memcmp(rowPart(layer, virtualLayer, y, x0, x1), untouched.data(),
                                      std::size_t(x1 - x0 + 1) * sizeof(uint16_t)) == 0;
    };
    for (int y = 0; y < kScreenHeight; ++y) {
        const bool crossed = y >= area.getTop() && y <= area.getBottom();
        if (crossed ? !same(y, 0, area.getLeft() - 1) || !same(y, area.getRight() + 1, kScreenWidth - 1)
                    : !same(y, 0, kScreenWidth - 1))
            finding("a markup is drawn outside the rectangle it is drawn into");
    }
}

std::vector<uint8_t> recordOf(VAMarkupObject& object)
{
    uint32_t length = 0;
    uint8_t* bytes = object.toRecord(length);
    std::vector<uint8_t> out(bytes, bytes + length);
    delete[] bytes;
    return out;
}

// The object's record reads back to an object that writes the same bytes.
void readsBack(int32_t type, VAMarkupObject& object)
{
    const std::vector<uint8_t> first = recordOf(object);
    if (first.empty())
        finding("an object writes no record");
    const CountPtr<VAMarkupObject> again = VAMarkupObject::fromRecord(type, first.data(), uint32_t(first.size()));
    if (!again.isValid())
        finding("a record an object wrote makes no object");
    if (VAMarkupObject::recordFault(type, first.data(), uint32_t(first.size())) != nullptr)
        finding("the file check refuses a record an object wrote");
    if (recordOf(*again) != first)
        finding("a record read back writes different bytes");
}

void markupItem(int32_t type, const uint8_t* data, uint32_t length)
{
    const CountPtr<VAMarkupObject> object = VAMarkupObject::fromRecord(type, data, length);
    if (object.isValid() != (VAMarkupObject::recordFault(type, data, length) == nullptr))
        finding("the file check and the record reader disagree");
    if (!object.isValid())
        return;
    int32_t props[kMarkupPropertyCount];
    object->getProperties(props);
    if (props[0] != VAMarkupObject::boundedLineWidth(props[0]))
        finding("an object is made with a line width beyond the bounds");
    if (type == VqfImage::kDrawingMarkup) {
        const auto& drawing = static_cast<const VAMarkupDrawObject&>(*object);
        if (!VAMarkupObject::isBoundedSize(drawing.getXSize()) || !VAMarkupObject::isBoundedSize(drawing.getYSize()))
            finding("a drawing is made with a size beyond the bounds");
    }
    readsBack(type, *object);
    // The JPEG export's picture, and a preview on the screen drawn as the selected object.
    drawInside(*object, ScrRect(0, 0, VqfImage::kPictureWidth, VqfImage::kPictureHeight, ScrRect::kOriginSize), true);
    gVideoArchive.setMode(2);
    gVideoArchive.setCurrentMarkup(object);
    drawInside(*object, ScrRect(150, 120, 495, 316, ScrRect::kOriginSize), false);
    const ScrRect& area = object->getWindowRect();
    const ScrPoint touches[] = {{300, 300},
                                {int16_t(area.getLeft()), int16_t(area.getTop())},
                                {int16_t((area.getLeft() + area.getRight()) / 2), int16_t(area.getBottom())},
                                {-32768, 32767},
                                {32767, -32768}};
    for (const ScrPoint& touch : touches)
        object->hitTest(touch);
    for (const int32_t mode : {3, 4}) {
        gVideoArchive.setMode(mode);
        for (const ScrPoint& touch : touches) {
            object->drag(touch, 5, 5);
            readsBack(type, *object);
        }
    }
    gVideoArchive.setMode(0);
    drawInside(*object, ScrRect(0, 0, VqfImage::kPictureWidth, VqfImage::kPictureHeight, ScrRect::kOriginSize), true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    prepare();
    if (size > VqfImage::kMaxFileBytes)
        return 0;
    CountPtr<VqfImage> image;
    if (!VqfImage::fromBytes(data, uint32_t(size), image))
        return 0;
    bool refused = false;
    for (uint32_t i = 0; i < image->mItems.count(); ++i) {
        CountPtr<VqfData> item;
        if (!image->mItems.get(i, item) || !item.isValid() ||
            (item->mType != VqfImage::kDrawingMarkup && item->mType != VqfImage::kTextMarkup))
            continue;
        refused = refused || VAMarkupObject::recordFault(item->mType, item->mData, item->mLength) != nullptr;
        markupItem(item->mType, item->mData, item->mLength);
    }
    if (refused && VqfImage::fault(data, uint32_t(size)) == nullptr)
        finding("a file whose markup makes no object passes the file check");
    return 0;
}

namespace {

void addMarkup(VqfImage& image, VAMarkupObject& object)
{
    const std::vector<uint8_t> record = recordOf(object);
    const CountPtr<VqfData> item = VqfImage::makeBlock(
        object.isTextBox() ? VqfImage::kTextMarkup : VqfImage::kDrawingMarkup, record.data(), uint32_t(record.size()));
    if (item.isValid())
        image.mItems.append(item);
}

void writeImage(const VqfImage& image, const std::string& path)
{
    Array<uint8_t> bytes;
    if (image.toBytes(bytes))
        fuzz::writeFile(path, bytes.firstPos(), bytes.count());
}

}  // namespace

void fuzzSeeds(const char* folder)
{
    prepare();
    const ScrRect viewer(5, 5, 644, 413);
    VqfImage image;
    image.mItems.append(VqfImage::makeValue(VqfImage::kImageId, 12));
    // A shape of each kind, each line width, a text box of each type.
    Array<ScrPoint> stroke;
    for (const ScrPoint& p : {ScrPoint(40, 50), ScrPoint(90, 20), ScrPoint(120, 80), ScrPoint(60, 110)})
        stroke.append(p);
    for (int32_t kind = 1; kind <= 4; ++kind) {
        const int32_t props[kMarkupPropertyCount] = {kind % 3, kind % 3, kind, 1, 3, 4, 0};
        VAMarkupDrawObject drawing(props, viewer, MarkupShape::fromPoints(stroke));
        drawing.setId(kind);
        addMarkup(image, drawing);
    }
    for (int32_t type = 0; type <= 3; ++type) {
        const int32_t props[kMarkupPropertyCount] = {type % 3, type % 3, 1, type % 3, 3, 4, 0};
        VAMarkupTextObject text(props, viewer, type, "Bore 1\nX 12.000", 166, {}, 0);
        text.setId(5 + type);
        addMarkup(image, text);
    }
    image.mItems.append(VqfImage::makeValue(VqfImage::kMarkupCounter, 9));
    writeImage(image, std::string(folder) + "/markups.vqf");
}
