#include "archive/VqfImage.h"

#include <cstring>
#include <new>

namespace {}  // namespace

bool VqfData::allocate(uint32_t length)
{
    delete[] mData;
    mData = nullptr;
    mLength = length;
    // A block rounded up to whole words, as the picture copies expect; never empty.
    const uint32_t cells = length == 0 ? 4 : (length + 3u) & ~3u;
    mData = new (std::nothrow) uint8_t[cells];
    if (mData == nullptr)
        return false;
    std::memset(mData, 0, cells);
    return true;
}

CountPtr<VqfData> VqfImage::makeValue(int32_t type, uint32_t value)
{
    CountPtr<VqfData> item(new (std::nothrow) VqfData);
    if (item.isValid()) {
        item->mType = type;
        item->mLength = 4;
        item->mValue = value;
    }
    return item;
}

CountPtr<VqfData> VqfImage::makeBlock(int32_t type, const void* bytes, uint32_t length)
{
    CountPtr<VqfData> item(new (std::nothrow) VqfData);
    if (!item.isValid())
        return item;
    item->mType = type;
    // No file that a reader takes holds a larger item.
    if (length > kMaxFileBytes || !item->allocate(length))
        return CountPtr<VqfData>();
    if (bytes != nullptr && length != 0)
        std::memcpy(item->mData, bytes, length);
    return item;
}

int32_t VqfImage::findIndex(int32_t type, bool (*accept)(const VqfData&)) const
{
    for (uint32_t i = 0; i < mItems.count(); ++i) {
        CountPtr<VqfData> item;
        if (mItems.get(i, item) && item.isValid() && item->mType == type && (accept == nullptr || accept(*item)))
            return static_cast<int32_t>(i);
    }
    return -1;
}

CountPtr<VqfData> VqfImage::find(int32_t type, bool (*accept)(const VqfData&)) const
{
    CountPtr<VqfData> item;
    const int32_t at = findIndex(type, accept);
    if (at >= 0)
        mItems.get(static_cast<uint32_t>(at), item);
    return item;
}

bool VqfImage::removeFirst(int32_t type)
{
    const int32_t at = findIndex(type);
    return at >= 0 && mItems.removeAt(static_cast<uint32_t>(at));
}

bool VqfImage::toBytes(Array<uint8_t>& out) const
{
    out.removeAll();
    if (mSummary)
        return false;
    uint64_t total = 0;
    for (uint32_t i = 0; i < mItems.count(); ++i) {
        CountPtr<VqfData> item;
        if (mItems.get(i, item) && item.isValid())
            total += 8 + (VqfData::isValueType(item->mType) ? 4 : uint64_t(item->mLength));
    }
    if (total > 0xFFFFFFF0u)
        return false;
    out.reserve(static_cast<uint32_t>(total));
    if (out.capacity() < total)
        return false;
    for (uint32_t i = 0; i < mItems.count(); ++i) {
        CountPtr<VqfData> item;
        if (!mItems.get(i, item) || !item.isValid())
            continue;
        uint8_t head[12];
        vqfPutWord(head, static_cast<uint32_t>(item->mType));
        vqfPutWord(head + 4, item->mLength);
        if (VqfData::isValueType(item->mType)) {
            vqfPutWord(head + 8, item->mValue);
            out.appendFrom(head, 12);
            continue;
        }
        out.appendFrom(head, 8);
        if (item->mLength == 0)
            continue;
        if (item->hasData()) {
            out.appendFrom(item->mData, item->mLength);
        } else {
            // An item that claims bytes it lacks is written as zeros, keeping the layout whole.
            for (uint32_t k = 0; k < item->mLength; ++k)
                out.append(0);
        }
    }
    return out.count() == total;
}

bool VqfImage::fromBytes(const uint8_t* bytes, uint32_t size, CountPtr<VqfImage>& out)
{
    CountPtr<VqfImage> image(new (std::nothrow) VqfImage);
    if (!image.isValid() || (bytes == nullptr && size != 0))
        return false;
    uint32_t at = 0;
    while (at < size) {
        const uint32_t left = size - at;
        if (left < 8)
            break;
        const int32_t type = static_cast<int32_t>(vqfWord(bytes + at));
        const uint32_t length = vqfWord(bytes + at + 4);
        CountPtr<VqfData> item;
        if (VqfData::isValueType(type)) {
            if (left < 12)
                break;
            item = makeValue(type, vqfWord(bytes + at + 8));
            if (item.isValid())
                item->mLength = length;
            at += 12;
        } else {
            if (length > left - 8)
                break;
            item = makeBlock(type, bytes + at + 8, length);
            at += 8 + length;
        }
        if (!item.isValid())
            return false;
        if (image->mItems.count() >= kMaxItems)
            return false;
        if (!image->mItems.append(item))
            return false;
    }
    out = image;
    return true;
}
