#pragma once
// The archive screen's centre pane: ten rows of the image list of the drive shown (file name,
// date and time, title), column headers that sort the list, check marks for working on several
// images, and a preview of the selected image instead of the second and third columns. The
// selected image is the one at the selected row plus the top index of the shown list.

#include "containers/CountPtr.h"
#include "string/QuickString.h"
#include "string/String.h"
#include "ui/ButtonFace.h"
#include "ui/Window.h"

#include <array>

class ParamList;

// A column header: its text from a command, a sort arrow (0 none, 1 first, 2 second).
class HeaderBoxControl : public Control {
public:
    HeaderBoxControl(const ScrRect& rect, int16_t id, int32_t indicator, const char* textCommand,
                     const char* pressCommand);
    ~HeaderBoxControl() override;

    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;

    void setIndicator(int32_t indicator) { mIndicator = indicator; }
    int32_t getIndicator() const { return mIndicator; }

private:
    int32_t mIndicator;
    QuickString mTextCommand;
    QuickString mPressCommand;
};

// One row of the list, narrow (one column) beside the preview or wide (three columns).
class FileListEntryControl : public DynamicButtonIcon {
public:
    FileListEntryControl(const ScrRect& narrow, const ScrRect& wide, int32_t narrowColumns, int32_t wideColumns,
                         bool isWide, int16_t id, const char* pressCommand, const char* textCommand);
    ~FileListEntryControl() override;

    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    void setWide(bool wide);
    bool isWide() const { return mIsWide; }

private:
    ScrRect mNarrowRect;
    ScrRect mWideRect;
    QuickString mTextCommand;
    int32_t mNarrowColumns;
    int32_t mWideColumns;
    bool mIsWide;
};

class VAFolderViewWindow : public Window {
public:
    static constexpr int32_t kRows = 10;

    VAFolderViewWindow();
    ~VAFolderViewWindow() override;

    // The drive's list rebuilt, the checks cleared, the current image feature's image selected.
    void load() override;
    bool keyPress(int32_t key) override;
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;

    bool isPreviewMode() const { return mPreviewMode != 0; }
    void setPreviewMode(bool on);
    int32_t getSelectedRow() const { return mSelectedRow; }
    int32_t getTopIndex() const { return mTopIndex; }
    int32_t getSelectedIndex() const { return mSelectedRow + mTopIndex; }
    int32_t getSortColumn() const { return mSortColumn; }
    int32_t getSortDirection() const { return mSortDirection; }

    void pressHeader(int32_t column);
    void pressRow(int32_t row);
    // 0 up, 1 down, 2 page up, 3 page down.
    void scroll(int32_t direction);
    // After a deletion: the nearest image at or above the old selection.
    void reselect();

    Control* header(int32_t column) const { return mHeaders[column].isValid() ? &*mHeaders[column] : nullptr; }
    Control* entry(int32_t row) const { return mEntries[row].isValid() ? &*mEntries[row] : nullptr; }

private:
    void selectPosition(int32_t position);
    void repaintView();
    void repaintSeparators();
    void deleteImages();
    void moveFocus(int32_t oldRow, int32_t newRow);

    uint8_t mPreviewMode = 0;
    int32_t mSortDirection = 0;
    int32_t mSortColumn = 0;
    int32_t mSelectedRow = -1;
    int32_t mTopIndex = 0;
    ScrRect mPreviewRect;
    CountPtr<Control> mPreviewArea;
    std::array<CountPtr<Control>, 3> mHeaders;
    std::array<CountPtr<Control>, 3> mSeparators;
    std::array<CountPtr<Control>, kRows> mEntries;
};

extern VAFolderViewWindow* gFolderViewWindow;

// "VA Check Item", "VA Handle Folder Press", "Get VA Folder View Bitmap", "VA Get Column Name",
// "VA Get File Name", "VA Get Current File Name".
// What the folder view says under its list of a USB drive whose listing is cut ("ImageListCut",
// how many files are not listed); empty when the listing holds the whole drive.
void listCutText(String& out);
// The label of the image feature of the folder view's selected image into title; title is left
// as it is without a folder view, a listed selection or such a feature.
void selectedImageTitle(String& title);
int32_t vaCheckItemCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t vaHandleFolderPressCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t getVaFolderViewBitmapCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t vaGetColumnNameCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t vaGetFileNameCommand(ParamList& input, ParamList& output, ParamList& registered);
int32_t vaGetCurrentFileNameCommand(ParamList& input, ParamList& output, ParamList& registered);
