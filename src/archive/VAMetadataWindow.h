#pragma once
// The descriptive texts of the archived image that the current video image feature shows: title,
// keywords, author, file name, archive date and time (read only) and copyright, one labelled
// text box each. An edit is written into the image's text item as soon as the keyboard closes;
// the rows are filled again only when another image feature becomes current.
//
// The rows keep their tops (10, 50, 210, 250, 290, 330) and the title row is one line of 30
// pixels, so that no row covers another within the pane.

#include "containers/CountPtr.h"
#include "string/String.h"
#include "ui/Window.h"

#include <array>

class Feature;
class ParamList;

// One row: the label at the left, the text box right of it.
class VAMetadataItem : public Window {
public:
    VAMetadataItem(const ScrRect& rect, int16_t id, int32_t lines, const String& label, bool readOnly);
    ~VAMetadataItem() override;

    // The box's text, also kept as the item's value.
    const String& getText();
    void setText(const String& text) override;
    const String& getLabel() const { return mLabel; }
    void setLabel(const String& text) { mLabel = text; }
    // Passed to the text box.
    void setFocus(bool focused) override;

    Control* editBox() const { return mEdit.isValid() ? &*mEdit : nullptr; }

private:
    int32_t mLines;
    String mLabel;
    String mValue;
    CountPtr<Control> mLabelField;
    CountPtr<Control> mEdit;
};

class VAMetadataWindow : public Window {
public:
    enum Row { kTitle, kKeywords, kAuthor, kFileName, kDateTime, kCopyright, kRowCount };

    explicit VAMetadataWindow(const ScrRect& rect);
    ~VAMetadataWindow() override;

    // Loads the rows first; the main tab bar is painted over the window after the rows.
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    // Fills the rows when another video image feature has become current.
    void load() override;
    // The row of that item id (1-6) stored in the image: 5 (date and time) and others store nothing.
    virtual void saveItem(int32_t id);

    VAMetadataItem* item(Row row) const
    {
        return mItems[row].isValid() ? static_cast<VAMetadataItem*>(&*mItems[row]) : nullptr;
    }

private:
    std::array<CountPtr<Control>, kRowCount> mItems;
    CountPtr<Feature> mShown;
};

extern VAMetadataWindow* gVAMetadataWindow;

// "VA Metadata Change": short 0 the item id.
int32_t vaMetadataChangeCommand(ParamList& input, ParamList& output, ParamList& registered);
