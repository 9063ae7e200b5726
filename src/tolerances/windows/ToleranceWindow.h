#pragma once
// What every tolerance edit window shares. A window holds no tolerance of its own: each load,
// refresh and save takes the current tolerance of the current feature (gLastFeature) and acts
// only when it has the window's type code. An accepted entry goes into the tolerance at once and
// the tolerance is evaluated again; there is no undo and no cancel. Keys and paint are taken only
// in the tolerance view; the first paint after the display unit changed refreshes and raises
// "Tolerances Changed".
//
// Values are stored as given: save changes only what the operator typed. A box that still holds
// what refresh put into it carries the stored value on, and read-only boxes never write back, so
// showing a tolerance in another unit and pressing ENTER changes none of its values.

#include "containers/CountPtr.h"
#include "string/String.h"
#include "tolerances/core/BiDirTol.h"
#include "ui/TolEditBox.h"
#include "ui/Window.h"

#include <cstdint>

class Tol;

// Draws the text with the context's state at (x, y); the advanced pen position is dropped.
void printToContext(DeviceContext& context, String text, int32_t x, int32_t y);
// The prompt to choose a tolerance from the list below, placed from the pane's origin (x, y) in
// twelve-point text; the context's state is kept.
void drawTolSelectPrompt(DeviceContext& context, int16_t x, int16_t y);

// An entry box that remembers what the window last showed in it.
class ToleranceBox : public TolEditBox {
public:
    ToleranceBox(const ScrRect& rect, int32_t editType, int32_t maxLength, bool editable);
    // Shows the value with the pass or fail colour and marks the box dirty.
    void show(double value, bool pass);
    // The text form of show, for boxes that hold their value as text.
    void showText(const QuickString& text, bool pass);
    // What the operator typed since the last show, or stored when the box still shows what it was
    // given (a read-only box always answers stored).
    double typedOr(double stored);
    bool isTyped();

private:
    double mShown = kNoValue;
};

class ToleranceWindow : public Window {
public:
    // 16 and 17: the keys that save.
    static constexpr int32_t kEnterKey = 16;
    static constexpr int32_t kFinishKey = 17;

    ~ToleranceWindow() override;

    // Keys only in the tolerance view; ENTER and FINISH then save and refresh. The answer is
    // whether a box took the key.
    bool keyPress(int32_t key) override;
    // A focused box's entry is taken: save and refresh.
    bool acceptInput() override;
    void load() override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;

    // Fills the boxes from the current tolerance when it has the window's type; with a current
    // feature the window and the panes 1005 and 1023 are then marked for repainting.
    void refresh();
    int32_t acceptedType() const { return mType; }
    bool accepts(int32_t type) const { return type == mType || type == mOtherType; }
    CountPtr<Tol> shownTolerance() const { return mShown; }

    // Adds a box as the next child; x, y in the window's frame.
    CountPtr<Control> addBox(int32_t x, int32_t y, int32_t width, int32_t editType, int32_t maxLength, bool editable);
    static ToleranceBox& box(const CountPtr<Control>& control) { return static_cast<ToleranceBox&>(*control); }

protected:
    ToleranceWindow(const ScrRect& rect, int16_t id, int32_t type, int32_t otherType = -1);

    // The current feature's current tolerance, also kept as the shown one; null without a current
    // feature, and when the tolerance is missing or of another type.
    Tol* currentOfType();
    static bool inToleranceView();
    // The coordinate rows' labels at x, the first at y and the next 30 below, in the order of the
    // current feature's projection (its axis plane for a "3D" result; X, Y, Z without a feature).
    // In X, Y, Z order the Z label is drawn only when the window has a Z row; above "XY" none.
    static void paintRowLabels(DeviceContext& context, int32_t x, int32_t y, bool zRow);

    virtual void fillBoxes(Tol& tolerance) = 0;
    // The texts drawn over the white background; r is the painted rectangle.
    virtual void paintLabels(DeviceContext& context, const ScrRect& r) = 0;

    CountPtr<Tol> mShown;

private:
    int32_t mType;
    // A second type code of the same class (-1 for none).
    int32_t mOtherType;
    // -1 until the first paint, then whether the values were last shown in inch.
    int8_t mUnitShown = -1;
};

// The windows with columns of a bidirectional tolerance: nominal, actual, deviation and the
// lower and upper zone (or, in limits mode, limit). The limits button toggles the mode. A window
// with a size row may have the radius/diameter button, which converts the size: touched, it first
// stores what the focused box holds and saves, as the limits button does, then converts.
class BiDirToleranceWindow : public ToleranceWindow {
public:
    static constexpr int32_t kColumns = 5;

    // In the tolerance view only: the limits button, then the radius/diameter button, else the
    // children (touchChildren).
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    int32_t limitsMode() const { return mLimitsMode; }
    CountPtr<Control> limitsButton() const { return mLimitsButton; }
    // Null in a window without a size row.
    CountPtr<Control> radiusDiameterButton() const { return mRadDiaButton; }

protected:
    BiDirToleranceWindow(const ScrRect& rect, int16_t id, int32_t type, int32_t otherType = -1);
    // The button at (x, y) of the window's frame, added as the next child.
    void addLimitsButton(int32_t x, int32_t y);
    // The radius/diameter button at (x, y), showing key until the first refresh names the size.
    void addRadiusDiameterButton(int32_t x, int32_t y, const char* key);
    void refreshRadiusDiameter(bool isRadius);
    // Converts the saved tolerance's size: a radius to a diameter or back. Refreshed afterwards.
    virtual void convertSize() {}
    // A touch on neither button; the children's answer.
    virtual bool touchChildren(const ScrPoint& point, int32_t touchFlag);
    // The size row's part scaled by f: the actual and the nominal as the boxes hold them, the
    // limits too in limits mode; zones stay as they are. A missing value stays missing.
    BiDirTol convertedSize(const CountPtr<Control>* boxes, const BiDirTol& size, double f) const;
    // One row: the part's values into boxes[0..4] with the row's pass colour.
    void showRow(const CountPtr<Control>* boxes, const BiDirTol& part, bool pass);
    // One row into the part: what was typed, the rest as stored.
    void saveRow(const CountPtr<Control>* boxes, BiDirTol& part);
    // The headings of the columns, with b and c the anchors of the first row.
    void paintHeadings(DeviceContext& context, int32_t b, int32_t c);
    void refreshButton();

    int32_t mLimitsMode = 0;
    CountPtr<Control> mLimitsButton;
    CountPtr<Control> mRadDiaButton;
};
