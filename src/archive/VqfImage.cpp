/*
 * Converts an image between its item list and the flat bytes of a file, and makes, finds and
 * removes items. fault and fromBytes walk the bytes by one shared rule, itemBytes, which gives the
 * step to the next header, or 0 where an item is cut off. fault reports such a cut as an error,
 * while fromBytes stops there and keeps the items it has, so a caller that wants only whole files
 * runs fault first. toBytes writes the layout that fromBytes reads.
 */
#include "archive/VqfImage.h"

#include "archive/VAMarkupObject.h"

#include <cstring>
#include <new>

// The old block goes first, so on failure mData is null while mLength already holds the new
// length.
bool VqfData::allocate(uint32_t length)
{
    delete[] mData;
    mData = nullptr;
    mLength = length;
    // A block rounded up to whole words, as the picture copies expect; never empty.
    const uint32_t cells = length == 0 ? 4 : (length + 3u) & ~3u;
    // Length 5 gets 8 bytes and length 0 gets 4, so even an empty item has data by hasData.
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

// With null bytes the block stays zeroed, which setText relies on to fill it in place.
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

// An item that fails the test is passed over, so a later one of the type can still match. The
// index holds only until the list changes.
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
    // Summed in 64 bits so that large lengths cannot wrap; a 36-byte time item adds 44, a value
    // item 12.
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
    // The appends are not checked one by one; one that fell short leaves the count below the
    // total.
    return out.count() == total;
}

uint32_t VqfImage::itemBytes(int32_t type, uint32_t length, uint32_t left)
{
    if (left < 8)
        return 0;
    if (VqfData::isValueType(type))
        return left < 12 ? 0 : 12;
    // Compared by subtraction, since 8 + length could wrap for a huge length. With 44 bytes left,
    // length 36 takes 44 and length 37 gives 0.
    return length > left - 8 ? 0 : 8 + length;
}

bool VqfImage::isDate(const uint8_t time[kTimeBytes])
{
    int32_t field[9];
    bool zero = true;
    for (uint32_t k = 0; k < 9; ++k) {
        // Read as signed, so a word with its top bit set fails the lower bounds below.
        field[k] = static_cast<int32_t>(vqfWord(time + 4 * k));
        zero = zero && field[k] == 0;
    }
    if (zero)
        return true;
    // The C library's broken-down time: seconds (a leap second too), minutes, hours, day of the
    // month, month 0-11, years since 1900, day of the week and of the year; any daylight flag.
    const int32_t seconds = field[0], minutes = field[1], hours = field[2], day = field[3], month = field[4];
    const int32_t years = field[5], weekDay = field[6], yearDay = field[7];
    if (seconds < 0 || seconds > 60 || minutes < 0 || minutes > 59 || hours < 0 || hours > 23 || month < 0 ||
        month > 11 || years < 0 || years > 8099 || weekDay < 0 || weekDay > 6 || yearDay < 0 || yearDay > 365)
        return false;
    static constexpr int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int32_t year = years + 1900;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month is known to be 0 to 11 by now, so it can index the table. February has 29 days for
    // years = 124 (2024) but 28 for years = 0, as 1900 is no leap year.
    return day >= 1 && day <= kDays[month] + (month == 1 && leap ? 1 : 0);
}

const char* VqfImage::fault(const uint8_t* bytes, uint32_t size)
{
    if (bytes == nullptr && size != 0)
        return kItemPastEnd;
    uint32_t items = 0;
    bool dated = false;
    for (uint32_t at = 0; at < size;) {
        const uint32_t left = size - at;
        const int32_t type = left >= 8 ? static_cast<int32_t>(vqfWord(bytes + at)) : 0;
        const uint32_t length = left >= 8 ? vqfWord(bytes + at + 4) : 0;
        const uint32_t takes = itemBytes(type, length, left);
        // This must come before any read past the header: a non-zero result proves that the item's
        // data lies within the bytes.
        if (takes == 0)
            return kItemPastEnd;
        if (++items > kMaxItems)
            return kTooManyItems;
        // The time the lookups take: the first archive time item of its length.
        if (type == kArchiveTime && length == kTimeBytes && !dated) {
            dated = true;
            if (!isDate(bytes + at + 8))
                return kNoDate;
        }
        // A markup item holds a record that makes an object, or the viewer would drop what the file counts.
        if (const char* markup = VAMarkupObject::recordFault(type, bytes + at + 8, takes - 8))
            return markup;
        at += takes;
    }
    return nullptr;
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
        const uint32_t takes = itemBytes(type, length, left);
        if (takes == 0)
            break;
        CountPtr<VqfData> item;
        if (VqfData::isValueType(type)) {
            item = makeValue(type, vqfWord(bytes + at + 8));
            // The file's own length is kept even when it is not 4, so toBytes writes it back
            // unchanged and isIdItem can refuse the item.
            if (item.isValid())
                item->mLength = length;
        } else {
            item = makeBlock(type, bytes + at + 8, length);
        }
        at += takes;
        if (!item.isValid())
            return false;
        if (image->mItems.count() >= kMaxItems)
            return false;
        if (!image->mItems.append(item))
            return false;
    }
    // Set only here, so each false return above leaves the caller's handle as it was.
    out = image;
    return true;
}
