#pragma once
// The modal dialog of the seven markup properties: four attribute buttons cycle line width, end
// marks, shape kind and text size; three target buttons choose which colour the nine swatches set
// (fill, line, text). ENTER, FINISH or a touch outside hands the edited copy to the controller;
// QUIT closes it unchanged.

#include <cstdint>

#include "archive/VAMarkupObject.h"
#include "ui/ModalWindow.h"

class ParamList;

class VideoArchiveProperties : public ModalWindow {
public:
    static constexpr int16_t kId = 1005;

    explicit VideoArchiveProperties(const int32_t properties[kMarkupPropertyCount]);
    ~VideoArchiveProperties() override;

    void handleButton(int32_t id);
    void drawAttribute(int32_t id, const ScrRect& rect);
    bool keyPress(int32_t key) override;
    bool touchPress(const ScrPoint& point, int32_t touchFlag) override;
    void paint(DeviceContext& context, int16_t x, int16_t y, int32_t mode) override;

    const int32_t* properties() const { return mProperties; }
    int32_t colourTarget() const { return mTarget; }
    // The swatch of a colour index 0-8.
    const CountPtr<Control>& swatch(int32_t index) const { return mSwatches[index < 0 || index > 8 ? 0 : index]; }

private:
    // The property index of the target's colour: 4 fill, 5 line, 6 text.
    int32_t& targetIndex() { return mProperties[4 + mTarget]; }
    void resizeSwatch(int32_t index, int16_t size);
    void recolourNoneSwatch();

    uint32_t mSubscription = 0;
    int32_t mProperties[kMarkupPropertyCount] = {};
    int32_t mTarget = 0;
    CountPtr<Control> mAttributes[4];
    CountPtr<Control> mTargets[3];
    CountPtr<Control> mSwatches[9];
};

// "VA Prop Button" (argument 0: the button's id): raises "Video Archive Prop Event" with it.
int32_t vaPropButtonCommand(ParamList& input, ParamList& output, ParamList& registered);
// "VA Draw Attribute" (argument 0: the button's id, 1: its screen rectangle): the open dialog's
// custom paint of that button.
int32_t vaDrawAttributeCommand(ParamList& input, ParamList& output, ParamList& registered);
