#pragma once
// The items of a camera image that a feature may hold itself: the id item, the markup objects (a
// drawn shape or a text box, kept as their stored bytes) and the metadata texts. The archive keeps
// the images; this is what a feature carries in its record and hands on.

#include <cstdint>

#include "containers/Array.h"
#include "string/String.h"

class FeatureImage {
public:
    static constexpr int32_t kIdItem = 1;
    static constexpr int32_t kShapeItem = 4;
    static constexpr int32_t kTextBoxItem = 5;
    static constexpr int32_t kFirstExifItem = 9;
    // A record from outside names at most this many items of a kind, each at most this large.
    static constexpr int32_t kMaxItems = 1000;
    static constexpr int32_t kMaxItemSize = 1 << 20;

    struct Item {
        int32_t type = 0;
        String text;          // a metadata text
        Array<uint8_t> data;  // the id or a markup object's stored form
    };

    // 0 when the image has no id item.
    int32_t getImageId() const;
    void setImageId(int32_t id);
    // False for a type below the metadata types.
    bool addExifItem(int32_t type, const String& text);
    // False for a type other than a shape or a text box, or without bytes.
    bool addMarkupItem(int32_t type, const uint8_t* bytes, uint32_t size);
    // Items without data are not counted.
    void countImageItems(int32_t& exifCount, int32_t& markupCount) const;
    // Walk in image order from a position that starts at 0; false after the last.
    bool nextExifItem(uint32_t& position, int32_t& type, String& text) const;
    bool nextMarkupItem(uint32_t& position, int32_t& type, Array<uint8_t>& data) const;
    uint32_t itemCount() const { return mItems.count(); }

private:
    static bool isExif(const Item& item) { return item.type >= kFirstExifItem && item.text.length() != 0; }
    static bool isMarkup(const Item& item)
    {
        return (item.type == kShapeItem || item.type == kTextBoxItem) && item.data.count() != 0;
    }
    Array<Item> mItems;
};
