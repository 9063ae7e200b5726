#pragma once
// The layer of the live video window that shows an archived image's markup over the stored
// picture while a video image feature is shown, and turns touches and keys into the creation,
// selection, moving, resizing and deletion of markup objects by the controller's mode. In
// feature-data mode it lists a feature's report values with check marks and makes the checked
// ones a feature-data text box. One viewer exists at a time (gVAViewerWindow).

#include <cstdint>

#include "archive/VAMarkupObject.h"
#include "ui/Window.h"

class Feature;
class ParamList;
class VqfImage;

class VAViewerWindow : public Window {
public:
    static constexpr int32_t kTabs = 5;
    // A stroke ends when no point came for longer than this.
    static constexpr uint32_t kStrokeTimeoutMs = 250;

    struct ValueRow {
        CountPtr<QuickStringPair> choice;
        CountPtr<String> text;
        uint8_t checked = 0;
    };

    explicit VAViewerWindow(const ScrRect& rect);
    ~VAViewerWindow() override;

    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    bool keyPress(int32_t key) override;
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    bool touchMove(const ScrPoint& point, int32_t touchFlag) override;
    void touchRelease(const ScrPoint& point) override;

    void addChoice(int32_t tab, const char* caption, const char* formula);
    static bool formatChoiceValue(const CountPtr<Feature>& feature, const QuickStringPair& choice, String& out);
    void rebuildRows();
    void forgetImage();
    void checkStrokeTimeout();
    void addTextObject(const String& text, const Array<CountPtr<QuickStringPair>>& choices, int32_t featureId);

    // The shape kind of a stroke (0 none, 1 rectangle, 3 line); the shape keeps the raw points.
    static int32_t classifyStroke(const Array<ScrPoint>& stroke, MarkupShape& shape);

    // The drawing area of the markup objects, on the screen.
    ScrRect drawingArea() const;
    ScrRect rowRect(int32_t row) const;
    const Array<CountPtr<VAMarkupObject>>& objects() const { return mObjects; }
    const Array<ValueRow>& rows() const { return mRows; }
    const Array<CountPtr<QuickStringPair>>& choices(int32_t tab) const
    {
        return mChoices[tab < 0 || tab >= kTabs ? 0 : tab];
    }
    bool isStrokeActive() const { return mStrokeActive != 0; }

private:
    // A point of the viewer's own coordinates on the screen.
    ScrPoint screenPoint(const ScrPoint& p) const
    {
        return ScrPoint(static_cast<int16_t>(p.getX() + mOriginX), static_cast<int16_t>(p.getY() + mOriginY));
    }
    bool showsImageFeature() const;
    bool findShownImage(CountPtr<VqfImage>& out) const;
    void loadObjects(const CountPtr<VqfImage>& image);
    void storeSelected();
    void selectAt(const ScrPoint& point);
    void addStrokePoint(const ScrPoint& point);
    void finishStroke();
    void leaveFeatureData(bool make);
    void repaintPanes();

    Array<CountPtr<QuickStringPair>> mChoices[kTabs];
    Array<ValueRow> mRows;
    Array<ScrPoint> mStroke;
    uint8_t mStrokeActive = 0;
    uint32_t mLastPointTime = 0;
    uint16_t mStrokeColor = 0x00F8;
    int32_t mShownImageId = 0;
    Array<CountPtr<VAMarkupObject>> mObjects;
};

extern VAViewerWindow* gVAViewerWindow;

// "VA Add Markup Text" (argument 0: the String of the new text) and "VA Clear Feature Data"; the
// registration also enters the snapshot commands "VideoArchive" and "LoadJpegImage".
int32_t vaAddMarkupTextCommand(ParamList& input, ParamList& output, ParamList& registered);
// The open viewer's feature data rows made again from the feature list; nothing without a viewer.
void rebuildViewerFeatureData();
int32_t vaClearFeatureDataCommand(ParamList& input, ParamList& output, ParamList& registered);
void registerViewerCommands();
