#pragma once
// The create-feature windows: while a measurement of a type is under way the operator may type
// the feature's nominal values instead of measuring it. FINISH builds the feature from the typed
// values; from then on it is like a measured one: listed, the measured and the last feature,
// recorded while a program is recorded, and undoable. QUIT leaves without creating; with the
// repeat flag (gMeasurement.repeat()) set the window reopens after every creation and after a touch
// outside it, until QUIT ends the series.
//
// Words used here: the remembered values are each window's last typed (or undone) values, kept
// by the setup settings from start-up to shut-down; a window shows them when it opens and its
// build function makes the feature from them. An emptied box holds the unset value, which no
// window accepts.
//
// CreateFeatureWindow is the family's frame: the rows' geometry, the drawing contexts of the
// labels, the keys, the painting, the closing and the repeat. Each member adds its rows, apply
// (FINISH), load (the remembered values into the boxes), a build function and an undo action.

#include "containers/CountPtr.h"
#include "graphicsapi/core/ScrContext.h"
#include "programs/core/UndoAction.h"
#include "ui/ModalWindow.h"

#include <cstdint>
#include <initializer_list>

class Feature;
class String;

class CreateFeatureWindow : public ModalWindow {
public:
    // Rectangles are given as origin and size; the titles are already in the current language.
    CreateFeatureWindow(const ScrRect& rect, const String& title, const String& pluralTitle);
    ~CreateFeatureWindow() override;

    bool keyPress(int32_t key) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;
    // Reads the boxes into the remembered values and builds the feature; clears mOk when none
    // was built.
    virtual void apply() = 0;
    // Clears the measuring and create flags, then closes.
    void close(bool repaint) override;
    // With the repeat flag set the window of the last begun type reopens at the next step.
    int32_t getResult() override;

    bool isOk() const { return mOk; }

protected:
    static constexpr int32_t kAngleBoxLength = 11;
    static constexpr int32_t kLengthBoxLength = 10;
    static constexpr int32_t kSizeBoxLength = 8;

    // The distance of the rows for a window of this height: (height - 1) / k, truncated.
    int32_t rowStep(double k) const;
    CountPtr<Control> addLabel(int32_t left, int32_t top, int32_t width, const char* key, const DeviceContext& context);
    CountPtr<Control> addBox(int32_t left, int32_t top, int32_t editType, int32_t maxLength);
    // The radius/diameter choice in the label column; its value text is 1 for a radius.
    CountPtr<Control> addRadiusButton(int32_t top);
    // False, after the "IncorrectCreateData" box, when a box (left out: empty pointer) holds the
    // unset value of an emptied box.
    bool boxesUsable(std::initializer_list<const CountPtr<Control>*> boxes);
    // The two point columns of the solid windows under their headings: boxes[0..2] X, Y, Z of
    // the first, boxes[3..5] of the second. Gives the top of the row below them.
    int32_t addPointColumns(CountPtr<Control>* boxes, int32_t pitch, const char* firstHeading,
                            const char* secondHeading);

    int32_t mLabelWidth = 50;
    int32_t mRowHeight = 40;
    int32_t mLabelLeft = 25;
    int32_t mLabelTop;
    int32_t mBoxWidth = 205;
    int32_t mBoxLeft = 90;
    int32_t mBoxTop;
    int32_t mBoxFontSize = 28;
    bool mOk = false;
    ScrContext mLabelContext;
    ScrContext mSubLabelContext;
    ScrContext mSymbolContext;
    ScrContext mHeadingContext;
};

// The undo of a created feature: the feature leaves the list and gives its id back, the values
// it was made from become the remembered ones again, the recorded step goes when it is the last
// one and holds this feature, and the window reopens.
class UndoCreateFeature : public UndoAction {
public:
    UndoCreateFeature(const CountPtr<Feature>& feature, int32_t typeCode);
    ~UndoCreateFeature() override;
    void undo() override;

protected:
    virtual void restoreValues() = 0;
    // Raises "Restart Create Feature", which reopens the window once the undo is over.
    virtual void reopen();

    CountPtr<Feature> mFeature;
    int32_t mTypeCode;
};

// The current system projection for a created feature: none becomes "XY", and for a feature
// lying in the projection plane "3D" too.
int32_t createProjectionCode(bool planar);
// The normal of the projection plane of code 1 "YZ", 2 "ZX" or 3 "XY".
void projectionNormal(int32_t code, double& x, double& y, double& z);
// Shows "IncorrectCreateData" and repaints the desktop.
void refuseCreateData();
// Lists a built feature and makes it the measured and the last one; false when the list did not
// take it (full: the list told the operator; a name taken).
bool listCreatedFeature(const CountPtr<Feature>& feature);

// The window of the measured feature's type, run modally; nothing for a type without one.
void openCreateWindow();
// The window of a type its registration marks as created; nothing for any other (an unknown code
// is logged).
void openCreateWindowForType(int32_t typeCode);
// Whether the code has a create window.
bool hasCreateWindow(int32_t typeCode);
